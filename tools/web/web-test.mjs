// The browser build played in headless chromium as a 390x844 phone, driven over the DevTools
// protocol on --remote-debugging-pipe (node's own modules only):
//   node tools/web/web-test.mjs [build/web]
// 1. play: load the page, tap through the intro, drag and hold for 20 s; the console must show the
//    level in Play and nothing thrown; a screenshot (build/web-test/play.png) must not be uniform.
// 2. reload: the game's built-in player wins Level01 in the page (index.html?bot); once its save
//    is stored, a reload continues at Level02.
// Prints the first-frame time and the frame rate. Exit code 0 when every check passes.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Browser, Page, pngColours, sleep } from "./browser.mjs";
import { serve } from "./serve.mjs";

const root = process.argv[2] || "build/web";
const outDir = path.join(path.dirname(path.resolve(root)), "web-test");
const phone = { width: 390, height: 844, deviceScaleFactor: Number(process.env.WEB_TEST_DPR || 2) };
const started = Date.now();
const failures = [];

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
}


// Frames a second over the last `seconds` of frames the page counted.
function frameRate(times, seconds = 5) {
  if (times.length < 2) return 0;
  const last = times[times.length - 1];
  const recent = times.filter((t) => t >= last - seconds * 1000);
  return recent.length > 1 ? ((recent.length - 1) * 1000) / (recent[recent.length - 1] - recent[0]) : 0;
}

const errorsIn = (page) =>
  page.console.filter((l) => /\[Web\] (uncaught|the game stopped)|Aborted|RuntimeError|\[error\]/.test(l.text)).map((l) => l.text);

async function playTest(browser, url) {
  const page = await Page.open(browser, phone);
  const loadStart = Date.now();
  await page.call("Page.navigate", { url });
  const first = await page.waitFor(/\[Web\] first frame after/, 30);
  check(first !== null, "the page draws its first frame");
  if (first) console.log(`  first frame ${first.text.match(/(\d+) ms/)[1]} ms after navigation start (${first.at - loadStart} ms wall)`);
  const intro = await page.waitFor(/Level phase Intro/, 30);
  check(intro !== null, "a level reaches its intro");
  // Tap through the intro (and a tutorial, if one shows) until the level plays.
  let play = null;
  for (let i = 0; i < 10 && !play; i++) {
    await sleep(700);
    await page.tap(phone.width / 2, phone.height * 0.6);
    play = await page.waitFor(/Level phase Play/, 1.5);
  }
  check(play !== null, "tapping through the intro brings the level to Play");
  // Resuming is asynchronous: give it a moment.
  let audio = "none";
  for (let i = 0; i < 30 && audio !== "running"; i++, await sleep(100))
    audio = await page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  check(audio === "running", `audio runs once the player has touched the screen (${audio})`);
  const layout = JSON.parse(await page.evaluate(`JSON.stringify({ w: canvas.width, h: canvas.height,
    scroll: document.scrollingElement.scrollHeight - innerHeight + document.scrollingElement.scrollWidth - innerWidth })`));
  const dpr = phone.deviceScaleFactor;
  check(layout.w === Math.round(phone.width * dpr) && layout.h === Math.round(phone.height * dpr) && layout.scroll <= 0,
    `the canvas fills the phone's screen at its pixel ratio with nothing to scroll (${layout.w}x${layout.h})`);
  // Hold a finger down and drag from side to side for 20 s.
  const x0 = phone.width / 2, y0 = phone.height * 0.7;
  await page.touch("touchStart", x0, y0);
  const holdStart = Date.now();
  let png = null;
  while (Date.now() - holdStart < 20000) {
    const t = (Date.now() - holdStart) / 1000;
    await page.touch("touchMove", x0 + Math.sin(t * 1.3) * phone.width * 0.3, y0);
    // The picture is taken mid-run, with the crowd on the track.
    if (!png && t >= 8) png = await page.screenshot(path.join(outDir, "play.png"));
    await sleep(33);
  }
  const figures = async (what) => {
    const { frames, frameTimes, workMs } = JSON.parse(await page.evaluate("JSON.stringify(Module.gravikStats)"));
    const work = workMs.slice(-180).sort((a, b) => a - b);
    const median = work.length ? work[work.length >> 1] : 0;
    const fps = frameRate(frameTimes, 3);
    console.log(`  ${what}: ${frames} frames so far; ${fps.toFixed(1)} frames a second over the last 3 s; ` +
      `the game's work ${median.toFixed(1)} ms a frame (median)`);
    return fps;
  };
  const fps = await figures("dragging");
  await page.touch("touchEnd", x0, y0);
  // The crowd runs on by itself: the frame rate without input events in between.
  await sleep(3000);
  await figures("running on");
  // Turned to landscape and back, the canvas follows.
  await page.call("Emulation.setDeviceMetricsOverride", { ...phone, width: phone.height, height: phone.width, mobile: true,
    screenOrientation: { type: "landscapePrimary", angle: 90 } });
  await sleep(1000);
  const turned = await page.evaluate("canvas.width + 'x' + canvas.height");
  await page.call("Emulation.setDeviceMetricsOverride", { ...phone, mobile: true, screenOrientation: { type: "portraitPrimary", angle: 0 } });
  await sleep(1000);
  const back = await page.evaluate("canvas.width + 'x' + canvas.height");
  const size = (w, h) => `${Math.round(w * dpr)}x${Math.round(h * dpr)}`;
  check(turned === size(phone.height, phone.width) && back === size(phone.width, phone.height),
    `a rotation re-lays the canvas (${turned}, then ${back})`);
  const colours = pngColours(png);
  check(colours > 16, `the screenshot is not uniform (${colours >= 1000 ? "1000+" : colours} colours, ${path.join(outDir, "play.png")})`);
  check(page.exceptions.length === 0, `nothing threw${page.exceptions.length ? ": " + page.exceptions[0] : ""}`);
  const errors = errorsIn(page);
  check(errors.length === 0, `no errors on the console${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  const prefs = await page.evaluate("(function(){try{return FS.readFile('/data/prefs.json',{encoding:'utf8'})}catch(e){return ''}})()");
  fs.writeFileSync(path.join(outDir, "console.txt"), page.console.map((l) => `[${l.type}] ${l.text}`).join("\n") + "\n");
  return { page, prefs, fps, first };
}

async function reloadTest(page, url) {
  // Level01 won through play: the game's built-in player plays it (index.html?bot, input through
  // the same finger feed a touch uses) until the game moves on to Level02 and the progress it
  // saved has been written to the browser's storage; a reload without it continues there.
  let before = page.console.length;
  page.exceptions.length = 0;
  await page.call("Page.navigate", { url: `${url}?bot` });
  const first = await page.waitFor(/\[Web\] first frame after/, 30, before);
  check(first !== null, "the page with the built-in player draws its first frame");
  await page.evaluate(`(function () {
    window.gravikStoredAt = 0;
    Module.onPersisted = function () { window.gravikStoredAt = Date.now(); };
  })()`);
  const won = await page.waitFor(/Game: loading level 2 \(Level02\)/, 300, before);
  check(won !== null, "the built-in player wins Level01 in the browser");
  // The save the game wrote at the win, and a write-out to the browser's storage after it.
  const stored = won !== null && (await page.evaluate(`new Promise(function (resolve) {
    var until = Date.now() + 15000;
    (function poll() {
      var path = '/data/DefaultPlayerProgress.save', level = -1, at = 0;
      try {
        level = JSON.parse(FS.readFile(path, { encoding: 'utf8' })).level;
        at = FS.stat(path).mtime.getTime();
      } catch (e) {}
      if (level === 1 && window.gravikStoredAt >= at) return resolve(true);
      if (Date.now() > until) return resolve(false);
      setTimeout(poll, 100);
    })();
  })`));
  check(stored, "the game saved Level02 as the next level and the page stored its data folder");
  before = page.console.length;
  page.exceptions.length = 0;
  await page.call("Page.navigate", { url });
  const intro = await page.waitFor(/Level phase Intro/, 30, before);
  check(intro !== null, "after a reload a level reaches its intro");
  const levelLine = await page.waitFor(/Level phase Intro \(Level02\)/, 5, before);
  check(levelLine !== null, `after a reload the game continues at the saved level (${intro ? intro.text : "no intro"})`);
  const prefs = await page.evaluate("(function(){try{return FS.readFile('/data/prefs.json',{encoding:'utf8'})}catch(e){return ''}})()");
  check(page.exceptions.length === 0, "nothing threw after the reload");
  const errors = errorsIn({ console: page.console.slice(before) });
  check(errors.length === 0, `no errors on the console after the reload${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  return prefs;
}

if (!fs.existsSync(path.join(root, "gravik.wasm"))) {
  console.error(`web-test: no gravik.wasm in ${root} (make web builds it)`);
  process.exit(2);
}
const server = await serve(root, "127.0.0.1", 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gravik-web-test-"));
const browser = new Browser(profile);
let exitCode = 1;
try {
  const { page, prefs } = await playTest(browser, url);
  check(prefs.includes("AppVersion"), "the game's preferences are in its data folder");
  const prefsAfter = await reloadTest(page, url);
  check(prefsAfter.includes("AppVersion"), "the game's preferences survive a reload");
  exitCode = failures.length === 0 ? 0 : 1;
} catch (error) {
  console.error(`web-test: ${error.stack || error}`);
  if (browser.stderr) console.error(browser.stderr);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const wall = ((Date.now() - started) / 1000).toFixed(1);
console.log(failures.length === 0 && exitCode === 0 ? `web-test: all checks passed in ${wall} s` : `web-test: ${failures.length} check(s) failed in ${wall} s`);
process.exit(exitCode);
