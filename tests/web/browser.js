// What the web tests share: Debian's Chromium through playwright-core (which never downloads a
// browser), the site served by tools/web-serve, a phone's viewport, and touches sent as the
// browser's own touch events (CDP), never the mouse.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");

const repo = path.join(__dirname, "..", "..");
// A landscape phone: 844 x 390 CSS pixels at 3 device pixels each.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, "/usr/bin/chromium"]) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no Chromium: run tools/bootstrap --web (or set CHROMIUM)");
}

async function launch(extraArgs = []) {
  // Containers give /dev/shm a few megabytes; Chromium's renderer crashes there without this.
  const args = ["--disable-dev-shm-usage", ...extraArgs];
  // Chromium's sandbox refuses to start as root; nowhere else is it turned off.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), args });
}

// Starts tools/web-serve on a free port; resolves to { url, stop }.
function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(repo, "tools", "web-serve"), "--root", site, "--port", "0"],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/[^\s]+\//);
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error(`web-serve exited with ${code}`)));
  });
}

// Fingers by id, each event carrying every finger on the glass, as a touch screen reports them.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
  }
  // A touchStart or touchMove lists every finger on the glass; Chromium's touchEnd lifts the
  // fingers it lists.
  async send(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.send("touchStart", this.points());
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.send("touchMove", this.points());
  }
  async lift(id) {
    const lifted = this.points().filter((p) => p.id === id);
    this.down.delete(id);
    await this.send("touchEnd", lifted);
  }
  async tap(id, x, y) {
    await this.press(id, x, y);
    await new Promise((r) => setTimeout(r, 60));
    await this.lift(id);
  }
}

async function centreOf(page, widget) {
  const r = await page.waitForFunction((name) => window.swarmTest && window.swarmTest.rect(name), widget,
    { timeout: 15000 }).then((h) => h.jsonValue());
  return { x: r.x + r.w / 2, y: r.y + r.h / 2, r };
}

// As centreOf, once the widget takes presses (a button can refuse them for a moment).
async function readyCentreOf(page, widget) {
  const r = await page.waitForFunction((name) => {
    const r = window.swarmTest && window.swarmTest.rect(name);
    return r && r.interactable !== false && r;
  }, widget, { timeout: 15000 }).then((h) => h.jsonValue());
  return { x: r.x + r.w / 2, y: r.y + r.h / 2, r };
}

async function state(page) {
  return page.evaluate(() => window.swarmTest.state());
}

async function until(page, what, predicate, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && predicate(s)) return s;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

async function firstFrame(page, timeout = 20000) {
  await page.waitForFunction(() => window.swarmTest && window.swarmTest.firstFrameMs !== null, null, { timeout });
  return page.evaluate(() => window.swarmTest.firstFrameMs);
}

// Steers towards the nearest free creature by moving the held finger around the joystick's
// centre, as a person would, until the match ends.
async function steerUntilResults(page, fingers, stick, reach) {
  for (;;) {
    const s = await state(page);
    if (s.results) return s;
    if (s.body && s.nearestItem) {
      const dx = s.nearestItem.x - s.body.x;
      const dy = s.nearestItem.y - s.body.y;
      const length = Math.hypot(dx, dy) || 1;
      // World y is up, the screen's is down.
      await fingers.move(0, stick.x + (dx / length) * reach, stick.y - (dy / length) * reach);
    }
    await page.waitForTimeout(100);
  }
}

module.exports = { repo, phone, launch, serve, Fingers, centreOf, readyCentreOf, state, until, firstFrame, steerUntilResults };
