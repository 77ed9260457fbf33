// Figures of the web build (a measuring script, not a test): what a first visit transfers,
// compressed; the time from navigation to the first drawn frame, first visit and reload from the
// service worker; and the game's own work per frame over a whole battle match at the default
// crowd, steered by touch. Prints JSON.
//
// usage: node tests/web/measure.js SITE_DIR [--visits N] [--reloads N] [--match-seconds S]
//                                 [--cpu-slowdown N] [--query Q]
//        node tests/web/measure.js SITE_DIR --seek-replay FILE [--seeks N] [--cpu-slowdown N]
// --cpu-slowdown runs the match with Chromium's CPU throttled N times (a weak phone); --query adds
// to the page's query (fullres=1: the backing store at the full device pixel ratio, uncapped).
// --seek-replay measures only the seeks to the end of the replay FILE, opened from the file picker
// on the phone viewport and sought by touch on its timeline's end, N times from its start.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { repo, phone, launch, serve, Fingers, centreOf, readyCentreOf, until, firstFrame,
        steerUntilResults } = require("./browser");

const argv = process.argv.slice(2);
const site = path.resolve(argv[0] && !argv[0].startsWith("--") ? argv[0] : path.join(repo, "build-web", "site"));
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? Number(argv[i + 1]) : fallback;
};
const visits = option("--visits", 3);
const reloads = option("--reloads", 5);
const matchSeconds = option("--match-seconds", 0);  // 0: the game's own two minutes
const cpuSlowdown = option("--cpu-slowdown", 1);
const extraQuery = argv.includes("--query") ? argv[argv.indexOf("--query") + 1] : "";
const seekReplay = argv.includes("--seek-replay") ? argv[argv.indexOf("--seek-replay") + 1] : "";
const seeks = option("--seeks", 5);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : null;
};

// One first visit in a fresh profile: bytes over the wire for every request of the page and of
// its service worker until the worker has cached the game, and the first frame's time.
async function firstVisit(browser, url) {
  const context = await browser.newContext(phone);
  const requests = [];
  context.on("requestfinished", (r) => requests.push(r));
  const page = await context.newPage();
  await page.goto(url);
  const frameMs = await firstFrame(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith("swarm-arena-")));
    // Installed once every file is in the cache.
    for (;;) {
      if ((await cache.keys()).length >= 8) return;
      await new Promise((r) => setTimeout(r, 50));
    }
  });
  let transferred = 0;
  const files = {};
  for (const r of requests) {
    const sizes = await r.sizes();
    const bytes = sizes.responseBodySize + sizes.responseHeadersSize;
    transferred += bytes;
    const name = new URL(r.url()).pathname.split("/").pop() || "index.html";
    files[name] = (files[name] || 0) + bytes;
  }
  return { context, page, frameMs, transferred, files, requests: requests.length };
}

// Seeks to the end of a replay by touch, each from its start: the wait from the touch on the
// timeline to the first frame drawn after the seek (the page's clock), and the game's own figure
// (its log line, from the seek's first frame to its end).
async function measureSeeks(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const logged = [];
  page.on("console", (m) => {
    const found = m.text().match(/replay: seek from frame (\d+) to (\d+) in (\d+) ms, (\d+) frames drawn/);
    if (found) logged.push({ from: +found[1], to: +found[2], ms: +found[3], drawn: +found[4] });
  });
  await page.addInitScript(() => {
    window.addEventListener("touchstart", () => { window.touchedAt = performance.now(); }, true);
  });
  await page.goto(url);
  await firstFrame(page);
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(cdp);
  const tap = async (name) => {
    const c = await readyCentreOf(page, name);
    await fingers.tap(0, c.x, c.y);
    return c;
  };
  await until(page, "the welcome screen", (s) => s.scene === "Welcome");
  await tap("ReplaysButton");
  await until(page, "the list", (s) => s.replayList, 4000);
  await tap("ReplayFromFile");
  await page.waitForSelector("#pickFile", { state: "visible" });
  const box = await page.locator("#pickFile").boundingBox();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"),
                                       fingers.tap(0, box.x + box.width / 2, box.y + box.height / 2)]);
  await chooser.setFiles(seekReplay);
  const watching = await until(page, "the replay", (s) => s.replay && s.scene === "Play", 8000);
  if (cpuSlowdown > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
  const waits = [];
  const game = [];
  for (let i = 0; i < seeks; ++i) {
    await page.waitForTimeout(1000);
    const line = await centreOf(page, "Timeline");
    logged.length = 0;
    // Pressed at the end and dragged past it: the seek's target is the last frame.
    await fingers.press(0, line.r.x + line.r.w - 1, line.y);
    await fingers.move(0, line.r.x + line.r.w + 40, line.y);
    await fingers.lift(0);
    waits.push(await page.evaluate(() => new Promise((resolve) => {
      const poll = () => {
        const s = window.swarmTest.state();
        if (s.replay && !s.replay.seeking && s.replay.frame > 1) resolve(performance.now() - window.touchedAt);
        else requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    })));
    await until(page, "the results", (s) => s.results, 8000);
    game.push(...logged.filter((l) => l.to > l.from));
    await tap("WatchButton");
    await until(page, "the replay from its start", (s) => s.replay && s.replay.frame < 100 && !s.replay.seeking, 8000);
  }
  await context.close();
  return {
    replay: path.basename(seekReplay),
    frames: watching.replay.frames,
    cpuSlowdown,
    touchToDrawnMs: { median: Math.round(median(waits)), all: waits.map(Math.round) },
    gameMs: { median: median(game.map((l) => l.ms)), all: game.map((l) => l.ms) },
    seeks: game,
  };
}

async function main() {
  const server = await serve(site);
  const browser = await launch();
  const report = {
    machine: `${os.cpus()[0].model}, ${os.cpus().length} cores, Chromium ${browser.version()} headless`,
    sizes: {},
  };
  if (seekReplay) {
    try {
      report.seekToEnd = await measureSeeks(browser, server.url);
    } finally {
      await browser.close();
      server.stop();
    }
    console.log(JSON.stringify(report, null, 2));
    return;
  }
  try {
    for (const f of ["swarm-arena.wasm", "swarm-arena.data", "swarm-arena.js", "index.html"]) {
      const bytes = fs.readFileSync(path.join(site, f));
      report.sizes[f] = { bytes: bytes.length, gzip: require("zlib").gzipSync(bytes, { level: 9 }).length };
    }

    const first = [];
    const reloaded = [];
    let kept;
    for (let i = 0; i < visits; ++i) {
      const visit = await firstVisit(browser, server.url);
      first.push(visit);
      if (i + 1 < visits) await visit.context.close();
      else kept = visit;
    }
    for (let i = 0; i < reloads; ++i) {
      await kept.page.reload();
      reloaded.push(await firstFrame(kept.page));
    }
    report.firstVisit = {
      transferredBytes: median(first.map((v) => v.transferred)),
      requests: first[0].requests,
      bytesByFile: first[0].files,
      firstFrameMs: median(first.map((v) => v.frameMs)),
      firstFrameMsAll: first.map((v) => Math.round(v.frameMs)),
    };
    report.reloadFromServiceWorker = { firstFrameMs: median(reloaded), all: reloaded.map(Math.round) };
    await kept.context.close();

    // A whole battle match, steered by touch towards the nearest free creature.
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const query = [matchSeconds ? `matchSeconds=${matchSeconds}` : "", extraQuery].filter(Boolean).join("&");
    await page.goto(server.url + (query ? `?${query}` : ""));
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    const fingers = new Fingers(cdp);
    const battle = await centreOf(page, "BattleButton");
    await fingers.tap(0, battle.x, battle.y);
    await until(page, "the countdown's end", (s) => s.started);
    if (cpuSlowdown > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
    await page.evaluate(() => window.swarmTest.resetFrameStats());
    // The page's own frame to frame times: the drawing the browser does after the game's frame too.
    await page.evaluate(() => {
      window.frameGaps = [];
      let last = performance.now();
      const tick = (t) => {
        window.frameGaps.push(t - last);
        last = t;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const ring = await centreOf(page, "JoystickRing");
    await fingers.press(0, ring.x, ring.y);
    const start = Date.now();
    const end = await steerUntilResults(page, fingers, ring, ring.r.w * 0.45);
    const stats = await page.evaluate(() => window.swarmTest.frameStats());
    const gaps = await page.evaluate(() => window.frameGaps.slice(1));
    const canvas = await page.evaluate(() => [document.getElementById("canvas").width,
                                              document.getElementById("canvas").height]);
    await fingers.lift(0);
    const sortedGaps = [...gaps].sort((a, b) => a - b);
    report.matchFrames = {
      ...stats,
      cpuSlowdown,
      canvas: canvas.join(" x "),
      pageFrameGap: { median: median(gaps), p99: sortedGaps[Math.floor(0.99 * (sortedGaps.length - 1))] },
      seconds: (Date.now() - start) / 1000,
      place: end.credited > 0 ? "paid" : "unpaid",
      followers: end.body.followers,
    };
    await context.close();
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(JSON.stringify(report, null, 2));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
