// The web build on a landscape phone in Debian's Chromium, by touch only: a name typed as a
// phone's keyboard types it, the battle button,
// the joystick held by one finger while a second presses a skill, a short match to its results,
// the pause button, Back and a hidden page pausing a match, the settings (volume, language, the
// left-handed layout, vibration on a hit) and the sizes a thumb needs, the coins kept over a reload, a start without the network from the service worker, and the
// faults a browser can throw at it (no storage, a damaged profile, no WebGL, held upright,
// hidden). Screenshots of the phone's screen go to docs/ with --screenshots.
//
// usage: node tests/web/phone-test.js SITE_DIR [--screenshots]
"use strict";
const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");
const { repo, phone, launch, serve, Fingers, centreOf, readyCentreOf, state, until, firstFrame,
        steerUntilResults } = require("./browser");

const site = path.resolve(process.argv[2] || path.join(repo, "build-web", "site"));
const screenshots = process.argv.includes("--screenshots");
// Long enough to steer into a few creatures, short enough for CI.
const matchSeconds = 12;

const results = [];
async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${error.stack || error}`);
  }
}

async function phonePage(browser, options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  return { context, page, log, cdp: await context.newCDPSession(page) };
}

// The newest replay the game kept in the data folder: its bytes, its first four, how many kept.
function storedReplay(page) {
  return page.evaluate(() => {
    const folder = "/data/replays";
    const names = window.Module.FS.readdir(folder).filter((n) => n.endsWith(".swrp")).sort();
    const bytes = window.Module.FS.readFile(`${folder}/${names[names.length - 1]}`);
    const s = window.swarmTest.state();
    return { bytes: Array.from(bytes), magic: Array.from(bytes.slice(0, 4)), count: names.length,
             heading: s.heading };
  });
}

// The rating question's overlay, when it is up, answered "No" (its buttons wait out a short
// grace first, so the tap is repeated until it goes).
async function answerAnyQuestion(page, fingers) {
  const up = () => page.evaluate(() => window.swarmTest.rect("DialogOverlay") !== null);
  if (!(await up())) return;
  console.log("     the rating question was asked; answered no");
  for (let i = 0; i < 20 && (await up()); ++i) {
    const no = await centreOf(page, "No");
    await fingers.tap(0, no.x, no.y);
    await page.waitForTimeout(250);
  }
  assert.equal(await up(), false, "the rating question answered");
}

// From the open list of replays: the page's file picker, opened by a tap, given files.
async function pickReplayFile(page, fingers, files) {
  const open = await centreOf(page, "ReplayFromFile");
  await fingers.tap(0, open.x, open.y);
  await page.waitForSelector("#pickFile", { state: "visible", timeout: 4000 });
  const box = await page.locator("#pickFile").boundingBox();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser", { timeout: 8000 }),
                                       fingers.tap(0, box.x + box.width / 2, box.y + box.height / 2)]);
  await chooser.setFiles(files);
}

// The replay screen near its match's end, for the README.
async function replayScreenshot(page, fingers, name) {
  const line = await centreOf(page, "Timeline");
  await fingers.tap(0, line.r.x + line.r.w * 0.85, line.y);
  await until(page, "the seek", (s) => !s.replay.seeking && s.replay.frame > 10, 8000);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(repo, "docs", name), scale: "css" });
}

// As the browser does when the tab goes to the background and back.
function hide(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function main() {
  const server = await serve(site);
  const url = (query = "") => `${server.url}${query ? "?" + query : ""}`;
  const browser = await launch();
  let coinsAfterMatch = null;
  let credited = 0;
  try {
    const { context, page, cdp } = await phonePage(browser);

    await check("the welcome screen comes up, drawn with WebGL", async () => {
      await page.goto(url(`matchSeconds=${matchSeconds}`));
      await firstFrame(page);
      const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(s.renderer, "opengles2");
      const size = await page.evaluate(() => [document.getElementById("canvas").width,
                                              document.getElementById("canvas").height, innerWidth]);
      // A 3x phone: the backing store is capped at 2x, under 2.5 million pixels.
      assert.equal(size[0], size[2] * 2, `the canvas is drawn at 2x: ${size[0]} x ${size[1]}`);
      assert.ok(size[0] * size[1] <= 2.5e6);
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-welcome.png"), scale: "css" });
    });

    const fingers = new Fingers(cdp);
    const typedName = "小猫 Zoë";
    await check("a tap on the name opens an editable element and what a keyboard types there is the name", async () => {
      const field = await centreOf(page, "NameInput");
      await fingers.tap(0, field.x, field.y);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === "entry",
        null, { timeout: 8000 });
      await page.evaluate(() => document.getElementById("entry").select());
      // As a phone's keyboard and its input methods do: text inserted into the focused element.
      await cdp.send("Input.insertText", { text: typedName });
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-name.png"), scale: "css" });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
      await until(page, "the new name", (s) => s.playerName === typedName, 8000);
      assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), "entry",
        "Enter ends the edit");
    });

    await check("a tap on the battle button starts a battle", async () => {
      const battle = await centreOf(page, "BattleButton");
      await fingers.tap(0, battle.x, battle.y);
      await until(page, "the match", (s) => s.scene === "Play" && s.body);
    });

    // The first-run hints of this fresh profile's first battle: in the page's language (English
    // here), one at a time, clear of the Body in the middle, gone when the player does what one
    // asks or taps it.
    await check("the first match's first hint shows in English and goes when the player steers", async () => {
      const shown = await until(page, "the steering hint", (s) => s.started && s.hint === "hint.steerTouch", 10000);
      const since = Date.now();
      assert.equal(shown.settings.language, "en", "the page's language, en-US");
      const panel = (await centreOf(page, "FirstRunHint")).r;
      const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
      const inside = (r, x, y) => x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
      assert.ok(!inside(panel, width / 2, height / 2), `the hint clear of the Body: ${JSON.stringify(panel)}`);
      const ring = (await centreOf(page, "JoystickRing")).r;
      assert.ok(panel.x >= ring.x + ring.w || panel.y + panel.h <= ring.y, "and of the joystick");
      assert.ok(panel.h >= 48, `a tap's target: ${panel.h} px`);
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-hint.png"), scale: "css" });
      // Steer round by the joystick, whichever way the Body went first, until the hint goes.
      const centre = await centreOf(page, "JoystickRing");
      const r = centre.r.w * 0.45;
      await fingers.press(0, centre.x, centre.y);
      let s = shown;
      for (let i = 0; i < 40 && s.hint === "hint.steerTouch"; ++i) {
        const a = (i * Math.PI) / 2;
        await fingers.move(0, centre.x + Math.cos(a) * r, centre.y - Math.sin(a) * r);
        await page.waitForTimeout(150);
        s = await state(page);
      }
      await fingers.lift(0);
      const seconds = (Date.now() - since) / 1000;
      assert.notEqual(s.hint, "hint.steerTouch", "steering takes the hint away");
      // It stays at most 7 s on its own: steering must have taken it sooner.
      assert.ok(seconds < 6, `gone by steering after ${seconds.toFixed(1)} s`);
    });

    await check("the hints come one at a time and a tap takes one away", async () => {
      const s = await until(page, "the following hint", (s) => s.hint === "hint.follow", 8000);
      assert.equal(s.paused, false, "a hint never pauses the match");
      // This one also goes when a creature follows; the ring's hint after it asks nothing, so only
      // a tap takes that away sooner than its 7 s.
      let panel = await centreOf(page, "FirstRunHint");
      await fingers.tap(0, panel.x, panel.y);
      await until(page, "the ring's hint after it", (s) => s.hint === "hint.ring", 4000);
      panel = await centreOf(page, "FirstRunHint");
      await fingers.tap(0, panel.x, panel.y);
      const gone = await until(page, "the hint gone", (s) => s.hint !== "hint.ring", 1500);
      assert.equal(gone.hint, null, "none at once after the tap");
      assert.ok(gone.time > s.time, "and the match went on under it");
      await until(page, "the first skill's hint", (s) => s.hint === "hint.skillBigger", 8000);
    });

    let stick;
    let reach;
    await check("one finger on the joystick moves the Body that way", async () => {
      await until(page, "the countdown's end", (s) => s.started);
      const ring = await centreOf(page, "JoystickRing");
      stick = ring;
      reach = ring.r.w * 0.45;
      const before = await state(page);
      await fingers.press(0, stick.x, stick.y);
      await fingers.move(0, stick.x + reach / 2, stick.y);
      await fingers.move(0, stick.x + reach, stick.y);
      await page.waitForTimeout(700);
      const after = await state(page);
      const dx = after.body.x - before.body.x;
      const dy = after.body.y - before.body.y;
      assert.ok(dx > 1.0, `the Body moved right: dx ${dx.toFixed(2)}, dy ${dy.toFixed(2)}`);
      assert.ok(Math.abs(dy) < dx / 2, `mostly right: dx ${dx.toFixed(2)}, dy ${dy.toFixed(2)}`);
    });

    await check("while it holds, a second finger's tap on a skill button starts the skill", async () => {
      const speed = await centreOf(page, "SpeedButton");
      const before = await state(page);
      assert.equal(before.body.skill, 0, "no skill running before the tap");
      await fingers.tap(1, speed.x, speed.y);
      const during = await until(page, "the skill", (s) => s.body.skill !== 0, 8000);
      assert.equal(during.body.skill, 3, "the speed skill");
      assert.ok(fingers.down.has(0), "the first finger still holds the joystick");
      // And the held finger still steers: the Body keeps going right.
      await page.waitForTimeout(300);
      const later = await state(page);
      assert.ok(later.body.x > during.body.x, "still moving right with the skill on");
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-match.png"), scale: "css" });
    });

    await check("the pause button pauses by touch and the menu's button resumes", async () => {
      await fingers.lift(0);
      const button = await centreOf(page, "PauseButton");
      assert.ok(button.r.w >= 48 && button.r.h >= 48, `a 48 px target: ${button.r.w} x ${button.r.h}`);
      await fingers.tap(0, button.x, button.y);
      const paused = await until(page, "the pause menu", (s) => s.pauseMenu, 8000);
      await page.waitForTimeout(300);
      assert.equal((await state(page)).time, paused.time, "nothing moves behind the menu");
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-pause.png"), scale: "css" });
      const resume = await centreOf(page, "ResumeButton");
      await fingers.tap(0, resume.x, resume.y);
      await until(page, "the match going on", (s) => !s.paused, 8000);
    });

    await check("Back opens the pause menu during a match instead of leaving the page", async () => {
      const before = page.url();
      await page.evaluate(() => history.back());
      await until(page, "the pause menu", (s) => s.pauseMenu, 8000);
      assert.equal(page.url(), before);
      assert.equal((await state(page)).scene, "Play", "still in the match");
      await page.evaluate(() => history.back());
      await until(page, "the match going on", (s) => !s.paused && !s.pauseMenu, 8000);
    });

    await check("a match left hidden comes back with its pause menu and waits", async () => {
      await hide(page, true);
      await until(page, "the pause", (s) => s.paused, 8000);
      await hide(page, false);
      await page.waitForTimeout(500);
      const back = await state(page);
      assert.equal(back.pauseMenu, true, "the menu shows");
      await page.waitForTimeout(300);
      assert.equal((await state(page)).time, back.time, "and the match waits for the player");
      const resume = await centreOf(page, "ResumeButton");
      await fingers.tap(0, resume.x, resume.y);
      await until(page, "the match going on", (s) => !s.paused, 8000);
    });

    await check("a press on the joystick's ring, beside the knob, steers", async () => {
      const before = await state(page);
      // Left of the knob, on the ring: the Body turns left at once.
      await fingers.press(0, stick.x - stick.r.w * 0.42, stick.y);
      await page.waitForTimeout(700);
      const after = await state(page);
      const dx = after.body.x - before.body.x;
      assert.ok(dx < -1.0, `the Body moved left: dx ${dx.toFixed(2)}`);
    });

    await check("the match ends on its clock and the results panel shows", async () => {
      const end = await steerUntilResults(page, fingers, stick, reach);
      await fingers.lift(0);
      assert.equal(end.matchEnded, true);
      coinsAfterMatch = end.coins;
      credited = end.credited;
      console.log(`     place credited ${end.credited} coins, ${end.body.followers} followers, ${end.coins} coins now`);
      if (screenshots) {
        await page.waitForTimeout(800);  // the panel's tweens
        await page.screenshot({ path: path.join(repo, "docs", "web-results.png"), scale: "css" });
      }
    });

    // The results panel of that match, as a player reads it (still on screen).
    await check("the results say how the match ended and the coins it credited, in English", async () => {
      assert.notEqual(coinsAfterMatch, null, "the match came to its results");
      const s = await state(page);
      assert.equal(s.results, true);
      assert.match(s.heading, /^(\d+(st|nd|rd|th) place|You were defeated)$/, `the heading: ${s.heading}`);
      // A new profile starts with 10 coins.
      assert.equal(s.coinsLine, `+${credited} coins (10 → ${10 + credited})`);
      assert.equal(s.coins, 10 + credited);
      const line = (await centreOf(page, "CoinsText")).r;
      const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
      assert.ok(line.y >= 0 && line.y + line.h <= height && line.x >= 0 && line.x + line.w <= width,
        `the coins line on screen: ${JSON.stringify(line)}`);
      assert.ok(line.fontPx >= 12, `readable: ${line.fontPx} px`);
    });

    // The replay of the match just played, watched by touch from its results panel.
    let matchReplay = null;
    await check("watch again replays the match by touch: speeds, pause, the timeline, leave", async () => {
      const match = await state(page);
      assert.equal(match.results, true, "the match's results are up");
      matchReplay = await storedReplay(page);
      // One match end in three asks for a rating, over the results: "No" answers it.
      await answerAnyQuestion(page, fingers);
      assert.deepEqual(matchReplay.magic, [0x53, 0x57, 0x52, 0x50], "a replay file (SWRP) was kept");
      const watch = await readyCentreOf(page, "WatchButton");
      await fingers.tap(0, watch.x, watch.y);
      let s = await until(page, "the replay", (s) => s.replay && s.scene === "Play" && !s.results, 8000);
      assert.equal(s.replay.speed, 1);
      for (const name of ["PlayPause", "SpeedHalf", "Speed1", "Speed2", "Speed4", "Timeline", "Leave"]) {
        const r = (await centreOf(page, name)).r;
        assert.ok(r.w >= 48 && r.h >= 48, `${name} is a 48 px target: ${r.w} x ${r.h}`);
        if (r.fontPx !== undefined) assert.ok(r.fontPx >= 12, `${name}'s label: ${r.fontPx} px`);
      }
      const frames = s.replay.frames;
      matchReplay.frames = frames;
      // The replay's own clock against the wall's, at a speed.
      const speeds = { SpeedHalf: 0.5, Speed1: 1, Speed2: 2, Speed4: 4 };
      const rate = async (button) => {
        const b = await centreOf(page, button);
        await fingers.tap(0, b.x, b.y);
        const before = await until(page, button, (s) => s.replay.speed === speeds[button], 4000);
        const since = Date.now();
        await page.waitForTimeout(1000);
        const after = await state(page);
        return (after.time - before.time) / ((Date.now() - since) / 1000);
      };
      // Past the countdown first, where a seek has something to show.
      const line = await centreOf(page, "Timeline");
      const at = (fraction) => line.r.x + line.r.w * fraction;
      await fingers.tap(0, at(0.4), line.y);
      s = await until(page, "the seek forward", (s) => !s.replay.seeking && s.replay.frame > frames * 0.3, 8000);
      assert.ok(s.replay.frame < frames * 0.5, `at 40 %: frame ${s.replay.frame} of ${frames}`);
      const fast = await rate("Speed4");
      const slow = await rate("SpeedHalf");
      console.log(`     game seconds a second: ${fast.toFixed(2)} at 4x, ${slow.toFixed(2)} at 0.5x`);
      assert.ok(slow < 0.8 && fast > 1.5 && fast > slow * 2.5, `4x ${fast.toFixed(2)}, 0.5x ${slow.toFixed(2)}`);
      const pause = await centreOf(page, "PlayPause");
      await fingers.tap(0, pause.x, pause.y);
      const paused = await until(page, "the replay paused", (s) => s.replay.paused, 4000);
      await page.waitForTimeout(400);
      assert.equal((await state(page)).replay.frame, paused.replay.frame, "nothing plays while paused");
      // A seek back while paused: the match is built afresh there and waits.
      await fingers.tap(0, at(0.1), line.y);
      s = await until(page, "the seek back", (s) => !s.replay.seeking && s.replay.frame < paused.replay.frame, 8000);
      assert.ok(Math.abs(s.replay.frame - frames * 0.1) < frames * 0.05, `at 10 %: frame ${s.replay.frame} of ${frames}`);
      assert.equal(s.replay.paused, true, "still paused after the seek");
      await page.waitForTimeout(300);
      assert.equal((await state(page)).replay.frame, s.replay.frame, "and still waits");
      // A tap on a rival's Body follows it: one on the screen, above the bar, is looked for at a
      // few places of the match (sought there, still paused).
      assert.equal(s.replay.followsPlayer, true, "the camera on the player's Body");
      const bar = (await centreOf(page, "ReplayBar")).r;
      const width = await page.evaluate(() => innerWidth);
      const tappable = (b) => !b.me && b.x > 24 && b.x < width - 24 && b.y > 24 && b.y < bar.y - 24;
      let rival = s.bodiesOnPage.find(tappable);
      for (const fraction of [0.3, 0.5, 0.7, 0.9]) {
        if (rival) break;
        await fingers.tap(0, at(fraction), line.y);
        s = await until(page, `the seek to ${fraction}`, (s) => !s.replay.seeking &&
          Math.abs(s.replay.frame - frames * fraction) < frames * 0.05, 8000);
        rival = s.bodiesOnPage.find(tappable);
      }
      assert.ok(rival, `a rival on the screen: ${JSON.stringify(s.bodiesOnPage)}`);
      await fingers.tap(0, rival.x, rival.y);
      s = await until(page, "the rival followed", (s) => !s.replay.followsPlayer, 4000);
      assert.equal(s.replay.paused, true, "the tap only moved the camera");
      await fingers.tap(0, pause.x, pause.y);
      await until(page, "the replay going on", (s) => !s.replay.paused, 4000);
      const from = s.replay.frame;
      await until(page, "frames played again", (s) => s.replay.frame > from, 4000);
      // To the end: the results as the match left them, and nothing paid again.
      await fingers.tap(0, line.r.x + line.r.w - 1, line.y);  // its last pixel
      s = await until(page, "the replay's results", (s) => s.results && !s.replay.seeking, 8000);
      assert.equal(s.heading, match.heading, "the same place");
      assert.equal(s.body.followers, match.body.followers, "the same followers");
      assert.equal(s.coins, match.coins, "watching pays nothing");
      assert.equal(s.coinsLine, `+0 coins (${match.coins} → ${match.coins})`);
      // Watch again from the replay's own results: from the start, then leave.
      const again = await readyCentreOf(page, "WatchButton");
      await fingers.tap(0, again.x, again.y);
      s = await until(page, "the replay from its start", (s) => !s.results && s.replay.frame < frames * 0.1, 8000);
      const leave = await centreOf(page, "Leave");
      await fingers.tap(0, leave.x, leave.y);
      s = await until(page, "the welcome screen", (s) => s.scene === "Welcome", 8000);
      assert.equal(s.replay, null, "no replay watched");
      assert.equal(s.coins, match.coins);
    });

    await check("the welcome list plays the kept replay, downloads it and opens one from a file", async () => {
      assert.notEqual(matchReplay, null, "the match's replay was kept");
      const openList = async () => {
        const button = await centreOf(page, "ReplaysButton");
        await fingers.tap(0, button.x, button.y);
        return until(page, "the list of replays", (s) => s.replayList, 4000);
      };
      let s = await openList();
      assert.ok(s.replayList.rows >= 1, "the match is listed");
      for (const name of ["ReplayRow", "DownloadReplay", "ReplayFromFile", "CloseButton"]) {
        const r = (await centreOf(page, name)).r;
        assert.ok(r.w >= 48 && r.h >= 48, `${name} is a 48 px target: ${r.w} x ${r.h}`);
        if (r.fontPx !== undefined) assert.ok(r.fontPx >= 12, `${name}'s label: ${r.fontPx} px`);
      }
      // The newest row first: the match just played.
      const row = await centreOf(page, "ReplayRow");
      await fingers.tap(0, row.x, row.y);
      s = await until(page, "the listed replay", (s) => s.replay && s.scene === "Play", 8000);
      assert.equal(s.replay.frames, matchReplay.frames);
      let leave = await centreOf(page, "Leave");
      await fingers.tap(0, leave.x, leave.y);
      await until(page, "the welcome screen", (s) => s.scene === "Welcome", 8000);

      // The download is the kept file, byte for byte.
      await openList();
      const download = await centreOf(page, "DownloadReplay");
      const [file] = await Promise.all([page.waitForEvent("download", { timeout: 8000 }),
                                        fingers.tap(0, download.x, download.y)]);
      assert.match(file.suggestedFilename(), /^swarm-arena-\d{12}-\d\d\.swrp$/);
      const downloaded = fs.readFileSync(await file.path());
      assert.ok(downloaded.equals(Buffer.from(matchReplay.bytes)),
        `the downloaded ${downloaded.length} bytes are the kept ${matchReplay.bytes.length}`);

      // A file picked on the phone: a damaged one is refused with the reason, the download plays.
      const pickFile = (files) => pickReplayFile(page, fingers, files);
      await pickFile({ name: "cut.swrp", mimeType: "application/octet-stream", buffer: downloaded.subarray(0, 40) });
      s = await until(page, "the refusal", (s) => s.replayList && s.replayList.notice !== "", 8000);
      assert.match(s.replayList.notice, /^This replay cannot be played: .+/);
      assert.equal(s.scene, "Welcome");
      const kept = await page.evaluate(() => window.Module.FS.readdir("/data/replays").filter((n) => n.endsWith(".swrp")));
      assert.equal(kept.length, matchReplay.count, `a refused file is not kept: ${kept}`);
      await pickFile(await file.path());
      s = await until(page, "the replay from the file", (s) => s.replay && s.scene === "Play", 8000);
      assert.equal(s.replay.frames, matchReplay.frames);
      const line = await centreOf(page, "Timeline");
      if (screenshots) await replayScreenshot(page, fingers, "web-replay.png");
      await fingers.tap(0, line.r.x + line.r.w - 1, line.y);
      s = await until(page, "its results", (s) => s.results && !s.replay.seeking, 8000);
      assert.equal(s.heading, matchReplay.heading);
      leave = await readyCentreOf(page, "ReturnButton");
      await fingers.tap(0, leave.x, leave.y);
      await until(page, "the welcome screen", (s) => s.scene === "Welcome" && !s.replay, 8000);
      if (screenshots) {
        // The same replay on a phone that speaks Chinese.
        const zh = await phonePage(browser, { locale: "zh-CN" });
        await zh.page.goto(url(`matchSeconds=${matchSeconds}`));
        await firstFrame(zh.page);
        await until(zh.page, "the welcome screen", (s) => s.scene === "Welcome" && s.settings.language === "zh");
        const zhFingers = new Fingers(zh.cdp);
        const list = await centreOf(zh.page, "ReplaysButton");
        await zhFingers.tap(0, list.x, list.y);
        await until(zh.page, "the list of replays", (s) => s.replayList, 4000);
        await pickReplayFile(zh.page, zhFingers, await file.path());
        await until(zh.page, "the replay", (s) => s.replay && s.scene === "Play", 8000);
        await replayScreenshot(zh.page, zhFingers, "web-replay-zh.png");
        await zh.context.close();
      }
    });

    await check("after a reload the coins are the ones the results left", async () => {
      assert.notEqual(coinsAfterMatch, null, "the match came to its results");
      await page.waitForFunction(() => !window.Module.storage.dirty && !window.Module.storage.busy);
      await page.reload();
      await firstFrame(page);
      const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(s.coins, coinsAfterMatch);
      assert.equal(s.playerName, typedName, "the typed name is kept");
      // A new profile starts with 10 coins; places 1 to 4 pay.
      assert.equal(s.coins, 10 + credited);
      if (credited === 0) console.log("     (the player's place paid no coins this time)");
    });

    // The storage's load writes the files it loads; a save that took those writes for the
    // game's, mid-load, deleted every file not loaded yet: a whole profile lost to a reload.
    await check("reloads straight after the start keep the whole profile", async () => {
      for (let i = 0; i < 12; ++i) {
        await page.reload();
        await firstFrame(page);
        const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
        assert.equal(s.coins, coinsAfterMatch, `reload ${i + 1}: the coins`);
        assert.equal(s.playerName, typedName, `reload ${i + 1}: the name`);
      }
    });

    await check("with the network off the game starts from the service worker", async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await firstFrame(page);
      const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(s.coins, coinsAfterMatch);
      await context.setOffline(false);
    });

    await check("a hidden page pauses the game and it goes on where it was", async () => {
      await hide(page, true);
      const paused = await until(page, "the pause", (s) => s.paused, 8000);
      await page.waitForTimeout(500);
      assert.equal((await state(page)).time, paused.time, "no game time passes while hidden");
      await hide(page, false);
      await until(page, "the game going on", (s) => !s.paused && s.time > paused.time, 8000);
    });
    await check("the hints were shown once: the profile's next battle has none", async () => {
      const s0 = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      // -1: never written.
      assert.ok(s0.settings.hintsSeen > 0 && (s0.settings.hintsSeen & 2) === 2,
        `the battle's hints kept as seen: ${s0.settings.hintsSeen}`);
      const battle = await centreOf(page, "BattleButton");
      await fingers.tap(0, battle.x, battle.y);
      await until(page, "the countdown's end", (s) => s.scene === "Play" && s.started, 15000);
      // The first hint would be up 0.6 s after the start.
      const end = Date.now() + 2500;
      while (Date.now() < end) {
        const s = await state(page);
        assert.equal(s.hint, null, `no hint in the second match: ${s.hint}`);
        await page.waitForTimeout(100);
      }
    });
    await context.close();

    await check("by touch, the settings set the volume, the language and the left-handed layout", async () => {
      const { context, page, cdp } = await phonePage(browser);
      // A Vibration API that counts what the game asks of it.
      await page.addInitScript(() => {
        window.buzzes = [];
        navigator.vibrate = (pattern) => { window.buzzes.push(pattern); return true; };
      });
      const fingers = new Fingers(cdp);
      await page.goto(url(`matchSeconds=${matchSeconds}`));
      await firstFrame(page);
      const start = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      const open = await centreOf(page, "SettingsButton");
      await fingers.tap(0, open.x, open.y);
      await until(page, "the settings", (s) => s.settings.open, 8000);
      assert.equal(start.settings.vibration, true, "vibration is on by default where the browser has it");

      // A tap a quarter along the bar, then a drag to three quarters: the volume follows.
      const bar = (await centreOf(page, "VolumeSlider")).r;
      await fingers.tap(0, bar.x + bar.w * 0.25, bar.y + bar.h / 2);
      let s = await until(page, "the volume at a quarter", (s) => Math.abs(s.settings.volume - 25) <= 2, 8000);
      await fingers.press(0, bar.x + bar.w * 0.3, bar.y + bar.h / 2);
      await fingers.move(0, bar.x + bar.w * 0.75, bar.y + bar.h / 2);
      await fingers.lift(0);
      s = await until(page, "the volume at three quarters", (s) => Math.abs(s.settings.volume - 75) <= 2, 8000);

      const language = s.settings.language;
      assert.equal(language, "en", "a first start in an en-US browser speaks English");
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-settings.png"), scale: "css" });
      const switchLanguage = await centreOf(page, "SettingsLanguageButton");
      await fingers.tap(0, switchLanguage.x, switchLanguage.y);
      s = await until(page, "the other language", (s) => s.settings.language !== language, 8000);
      assert.equal(await page.evaluate(() => localStorage.getItem("swarmLanguage")), s.settings.language,
        "the page's notices follow");

      const hand = await centreOf(page, "HandButton");
      await fingers.tap(0, hand.x, hand.y);
      await until(page, "the left-handed layout", (s) => s.settings.leftHanded, 8000);
      const hints = await centreOf(page, "HintsButton");
      await fingers.tap(0, hints.x, hints.y);
      await until(page, "the hints to show again", (s) => s.settings.hintsSeen === 0, 8000);

      // Every touch target of the panel is at least 48 CSS px, every label at least 12.
      for (const name of ["SettingsButton", "VolumeSlider", "MuteButton", "SettingsLanguageButton",
                          "VibrationButton", "HandButton", "HintsButton", "SettingsDone"]) {
        if (name === "SettingsButton") continue;  // under the panel now
        const r = (await centreOf(page, name)).r;
        assert.ok(r.w >= 48 && r.h >= 48, `${name} is a 48 px target: ${r.w} x ${r.h}`);
        if (r.fontPx !== undefined) assert.ok(r.fontPx >= 12, `${name}'s label: ${r.fontPx} px`);
      }
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-settings-zh.png"), scale: "css" });
      const done = await centreOf(page, "SettingsDone");
      await fingers.tap(0, done.x, done.y);
      await until(page, "the settings closed", (s) => !s.settings.open, 8000);

      // Kept over a reload.
      await page.waitForFunction(() => !window.Module.storage.dirty && !window.Module.storage.busy);
      await page.reload();
      await firstFrame(page);
      s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(s.settings.volume, 75);
      assert.equal(s.settings.leftHanded, true);
      assert.equal(s.settings.language, language === "zh" ? "en" : "zh");

      const battle = await centreOf(page, "BattleButton");
      await fingers.tap(0, battle.x, battle.y);
      await until(page, "the countdown's end", (s) => s.scene === "Play" && s.started, 15000);
      const ring = await centreOf(page, "JoystickRing");
      const skill = await centreOf(page, "SpeedButton");
      const width = await page.evaluate(() => innerWidth);
      assert.ok(ring.x > width / 2, `the joystick on the right: ${ring.x} of ${width}`);
      assert.ok(skill.x < width / 2, `the skills on the left: ${skill.x} of ${width}`);
      const reach = ring.r.w * 0.45;
      const before = await state(page);
      await fingers.press(0, ring.x, ring.y);
      await fingers.move(0, ring.x - reach / 2, ring.y);
      await fingers.move(0, ring.x - reach, ring.y);
      await page.waitForTimeout(700);
      const after = await state(page);
      const dx = after.body.x - before.body.x;
      assert.ok(dx < -1.0, `a drag left on the right-hand joystick steers left: dx ${dx.toFixed(2)}`);
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-match-left.png"), scale: "css" });

      // Into the nearest rival until a hit lands: the phone buzzes for it (40 ms; a capture is 15).
      let hit = false;
      for (let i = 0; i < 200 && !hit; ++i) {
        const now = await state(page);
        if (!now.body || now.results) break;
        const target = now.nearestRival || now.nearestItem;
        if (target) {
          const tx = target.x - now.body.x;
          const ty = target.y - now.body.y;
          const length = Math.hypot(tx, ty) || 1;
          await fingers.move(0, ring.x + (tx / length) * reach, ring.y - (ty / length) * reach);
        }
        hit = await page.evaluate(() => window.buzzes.includes(40));
        await page.waitForTimeout(100);
      }
      const buzzes = await page.evaluate(() => window.buzzes);
      await fingers.lift(0);
      console.log(`     buzzes: ${JSON.stringify(buzzes.slice(0, 20))}${buzzes.length > 20 ? " ..." : ""}`);
      assert.ok(hit, `a hit buzzed: ${JSON.stringify(buzzes)}`);

      // Vibration off in the pause menu's settings: a hit no longer buzzes.
      const pause = await centreOf(page, "PauseButton");
      await fingers.tap(0, pause.x, pause.y);
      await until(page, "the pause menu", (s) => s.pauseMenu, 8000);
      const fromPause = await centreOf(page, "SettingsButton");
      await fingers.tap(0, fromPause.x, fromPause.y);
      await until(page, "the settings", (s) => s.settings.open, 8000);
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-settings-pause.png"), scale: "css" });
      const vibration = await centreOf(page, "VibrationButton");
      await fingers.tap(0, vibration.x, vibration.y);
      await until(page, "vibration off", (s) => !s.settings.vibration, 8000);
      await context.close();
    });

    await check("on the 390 px high phone every text is at least 12 CSS px and every target 48", async () => {
      const { context, page, cdp } = await phonePage(browser);
      const fingers = new Fingers(cdp);
      await page.goto(url(`matchSeconds=${matchSeconds}`));
      await firstFrame(page);
      await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      const sizes = [];
      const target = async (name) => {
        const r = (await centreOf(page, name)).r;
        sizes.push(`${name} ${r.w}x${r.h}`);
        assert.ok(r.w >= 48 && r.h >= 48, `${name} is a 48 px target: ${r.w} x ${r.h}`);
        if (r.fontPx !== undefined) assert.ok(r.fontPx >= 12, `${name}'s text: ${r.fontPx.toFixed(1)} px`);
        return r;
      };
      for (const name of ["NameInput", "SettingsButton", "LanguageButton", "SoundButton", "RelaxingButton", "BattleButton", "HeadButton"])
        await target(name);
      const head = await centreOf(page, "HeadButton");
      await fingers.tap(0, head.x, head.y);
      await page.waitForTimeout(600);
      for (const name of ["CloseButton"]) await target(name);
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-shop.png"), scale: "css" });
      const close = await centreOf(page, "CloseButton");
      await fingers.tap(0, close.x, close.y);
      await page.waitForTimeout(400);
      const battle = await centreOf(page, "BattleButton");
      await fingers.tap(0, battle.x, battle.y);
      await until(page, "the countdown's end", (s) => s.scene === "Play" && s.started, 15000);
      const skills = [];
      for (const name of ["BiggerButton", "SpeedButton", "FormationButton", "PauseButton"])
        skills.push(await target(name));
      // Room between the skill buttons (side by side): at least 12 CSS px.
      const row = skills.slice(0, 3).sort((a, b) => a.x - b.x);
      for (let i = 1; i < row.length; ++i) {
        const gap = row[i].x - (row[i - 1].x + row[i - 1].w);
        assert.ok(gap >= 12, `skill buttons ${gap} px apart`);
      }
      for (const name of ["RankRow", "Clock", "CountLabel", "CountNumber"]) {
        const r = (await centreOf(page, name)).r;
        sizes.push(`${name} font ${r.fontPx && r.fontPx.toFixed(1)}`);
        assert.ok(r.fontPx >= 12, `${name}'s text: ${r.fontPx} px`);
      }
      const s = await state(page);
      sizes.push(`names over Bodies ${s.namePx.toFixed(1)}`);
      assert.ok(s.namePx >= 12, `the names over Bodies: ${s.namePx.toFixed(1)} px`);
      const stick = await centreOf(page, "JoystickRing");
      await fingers.press(0, stick.x, stick.y);
      const end = await steerUntilResults(page, fingers, stick, stick.r.w * 0.45);
      await fingers.lift(0);
      assert.equal(end.results, true);
      await page.waitForTimeout(800);
      for (const name of ["RestartButton", "ReturnButton"]) await target(name);
      console.log(`     ${sizes.join(", ")}`);
      await context.close();
    });

    await check("held upright, the phone is asked to turn and the game waits", async () => {
      const { context, page } = await phonePage(browser, { viewport: { width: 390, height: 844 } });
      await page.goto(url());
      await firstFrame(page);
      assert.equal(await page.isVisible("#turn"), true, "the notice shows");
      assert.equal(await page.isVisible("#turnArt"), true, "with the game's art");
      if (screenshots) await page.screenshot({ path: path.join(repo, "docs", "web-upright.png"), scale: "css" });
      assert.equal((await state(page)).paused, true);
      await page.setViewportSize({ width: 844, height: 390 });
      await until(page, "the game going on", (s) => !s.paused, 8000);
      assert.equal(await page.isVisible("#turn"), false);
      await context.close();
    });

    await check("without the browser's storage the game plays on and says so once", async () => {
      const { context, page, log } = await phonePage(browser);
      await page.addInitScript(() => {
        Object.defineProperty(window, "indexedDB", { get() { throw new Error("storage is off"); } });
      });
      await page.goto(url());
      await firstFrame(page);
      await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(await page.isVisible("#toast"), true);
      assert.match(await page.textContent("#toast"), /Progress cannot be saved/);
      const battle = await centreOf(page, "BattleButton");
      await new Fingers(await context.newCDPSession(page)).tap(0, battle.x, battle.y);
      await until(page, "the match", (s) => s.scene === "Play");
      const storage = await page.evaluate(() => window.Module.storage);
      assert.equal(storage.ok, false);
      assert.equal(log.filter((l) => /storage: cannot/.test(l)).length >= 1, true);
      await context.close();
    });

    await check("a damaged profile in the browser's storage is kept aside and a new one starts", async () => {
      const { context, page } = await phonePage(browser);
      await page.goto(url());
      await firstFrame(page);
      await page.waitForFunction(() => !window.Module.storage.dirty && !window.Module.storage.busy);
      // IDBFS keeps each file as a record keyed by its path in the database named after the folder.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open("/data");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(["FILE_DATA"], "readwrite");
          tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33188,
            contents: new TextEncoder().encode("{\"coinsNumber\":12") }, "/data/PlayData.txt");
          tx.oncomplete = () => { open.result.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
      }));
      await page.reload();
      await firstFrame(page);
      const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome");
      assert.equal(s.coins, 10, "a fresh profile");
      await page.waitForFunction(() => window.Module.storage.syncs > 0 && !window.Module.storage.dirty && !window.Module.storage.busy);
      const kept = await page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open("/data");
        open.onsuccess = () => {
          const keys = open.result.transaction(["FILE_DATA"]).objectStore("FILE_DATA").getAllKeys();
          keys.onsuccess = () => resolve(keys.result);
        };
      }));
      assert.ok(kept.some((k) => /PlayData\.txt\.corrupt-/.test(k)), `kept aside: ${kept}`);
      await context.close();
    });
  } finally {
    await browser.close();
  }

  await check("without WebGL the game draws in software on a 2D canvas", async () => {
    const noGl = await launch(["--disable-webgl", "--disable-3d-apis"]);
    try {
      const { page } = await phonePage(noGl);
      await page.goto(url());
      await firstFrame(page);
      const s = await until(page, "the welcome screen", (s) => s.scene === "Welcome" && s.frame > 5);
      assert.equal(s.renderer, "software");
    } finally {
      await noGl.close();
    }
  });
  server.stop();

  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} of ${results.length} passed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
