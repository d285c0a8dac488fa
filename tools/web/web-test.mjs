// The browser build played in headless chromium as a 390x844 phone, driven over the DevTools
// protocol on --remote-debugging-pipe (node's own modules only):
//   node tools/web/web-test.mjs [build/web]
// 1. first load: on a slow network the loading bar counts gravik.wasm and gravik.data together,
//    in the game's colours, to 100%; no audio context is made before the first touch.
// 2. play: tap through the intro, drag and hold; the level plays, audio runs after the touch, the
//    canvas fills the phone at its pixel ratio; a screenshot (build/web-test/play.png).
// 3. landscape: at 844x390 the game keeps a portrait column in the middle, and turning back gives
//    it the whole screen again.
// 4. hidden: another tab in front hides the page: its audio is suspended and game time stands;
//    back in front the game is on its pause screen, which waits for a tap.
// 5. render scale: frames a second at pixel ratio 2 and 3, fixed full scale against the adaptive
//    scale (pictures in build/web-test/scale-*.png).
// 6. two tabs: a second tab of the game waits and says so while the first plays, and starts once
//    the first is closed.
// 7. storage cleared mid-game: the built-in player wins Level01 while the site's storage is
//    cleared under it; the save still reaches the storage, and a reload continues at Level02. A
//    storage the browser refuses outright gets a line telling the player.
// 8. offline: the service worker holds the build; without a network the page reloads and the
//    built-in player wins Level01 at a fixed 10 frames a second of game time (?fps=10), with the
//    same result as at the browser's own frame rate.
// 9. leaving: a phone's back (the page's history) pauses the game on its page, the back key again
//    (Escape) leaves it; the page says so instead of showing a dead canvas, and a tap starts the
//    game again at the saved level.
// 10. bad saved data: a malformed preferences file, remote settings with a number no double holds
//     and a progress save nested far too deep are each refused (the first two with their one line
//     naming the file) and the game starts at Level01 as for a new player: the browser build reads
//     JSON without exceptions, which it does not catch.
// Everywhere else: nothing thrown, no error on the console, no failed request.
// Prints the figures. Exit code 0 when every check passes.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Browser, Page, decodePng, pixelAt, pngColours, sleep } from "./browser.mjs";
import { serve } from "./serve.mjs";

const root = process.argv[2] || "build/web";
const outDir = path.join(path.dirname(path.resolve(root)), "web-test");
const phone = { width: 390, height: 844, deviceScaleFactor: Number(process.env.WEB_TEST_DPR || 2) };
const started = Date.now();
const failures = [];
const pages = [];

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
}

async function openPage(browser, metrics = phone) {
  const page = await Page.open(browser, metrics);
  pages.push(page);
  return page;
}

// Frames a second over the last `seconds` of frames the page counted.
function frameRate(times, seconds = 5) {
  if (times.length < 2) return 0;
  const last = times[times.length - 1];
  const recent = times.filter((t) => t >= last - seconds * 1000);
  return recent.length > 1 ? ((recent.length - 1) * 1000) / (recent[recent.length - 1] - recent[0]) : 0;
}

const stats = async (page) => JSON.parse(await page.evaluate("JSON.stringify(Module.gravikStats)"));
const audioState = (page) =>
  page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

// Taps through the intro (and a tutorial, if one shows) until the level plays.
async function tapToPlay(page, from = 0) {
  const intro = await page.waitFor(/Level phase Intro/, 60, from);
  if (!intro) return null;
  let play = null;
  for (let i = 0; i < 10 && !play; i++) {
    await sleep(700);
    await page.tap(page.phone.width / 2, page.phone.height * 0.6);
    play = await page.waitFor(/Level phase Play/, 1.5, from);
  }
  return play;
}

// The "Level result" line of Level01 as { result, crowd }.
function resultOf(line) {
  const m = line && line.text.match(/Level result: level 1 \(Level01\) (\w+), crowd (\d+)/);
  return m ? { result: m[1], crowd: Number(m[2]) } : null;
}

async function firstLoad(browser, url) {
  // About 4 Mbit/s: long enough to watch the bar fill.
  const page = await openPage(browser);
  await page.call("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 500000, uploadThroughput: 100000 });
  await page.call("Page.navigate", { url });
  const samples = [];
  let picture = null;
  for (let i = 0; i < 400; i++) {
    const s = await page.evaluate(`JSON.stringify({ loaded: Module.gravikStats.loaded, total: Module.gravikStats.total,
      frames: Module.gravikStats.frames, width: document.getElementById("barFill").style.width,
      shown: getComputedStyle(document.getElementById("loading")).display !== "none", audio: !!(Module.SDL2 && Module.SDL2.audioContext) })`).catch(() => null);
    if (s) {
      const v = JSON.parse(s);
      samples.push(v);
      if (!picture && v.total > 0 && v.loaded > v.total * 0.1 && v.loaded < v.total * 0.97 && v.frames === 0) picture = await page.screenshot(path.join(outDir, "loading.png"));
      if (v.frames > 0) break;
    }
    await sleep(50);
  }
  await page.call("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const build = JSON.parse(await page.evaluate("JSON.stringify(BUILD)"));
  const total = build.files["gravik.wasm"].size + build.files["gravik.data"].size;
  const loading = samples.filter((s) => s.total > 0 && s.frames === 0);
  const shares = loading.map((s) => s.loaded / s.total);
  check(loading.length > 3 && loading[0].total === total, `the loading bar counts gravik.wasm and gravik.data together (${(total / 1e6).toFixed(2)} MB, ${loading.length} samples)`);
  check(shares.every((v, i) => i === 0 || v >= shares[i - 1]) && shares.some((v) => v > 0.2 && v < 0.9) && shares[shares.length - 1] > 0.99,
    `the bar fills steadily to the end (${shares.slice(0, 1).concat(shares.filter((_, i) => i % 8 === 0), shares.slice(-1)).map((v) => Math.round(100 * v) + "%").join(" ")})`);
  check(loading.every((s) => s.shown) && samples.length > 0 && samples[samples.length - 1].frames > 0,
    "the bar shows until the game draws its first frame");
  if (picture) {
    // The filled part of the bar is the track's colour.
    const image = decodePng(picture);
    const want = build.colours.track.match(/\w\w/g).map((h) => parseInt(h, 16));
    let found = false;
    for (let y = 0; y < image.height && !found; y += 2)
      for (let x = 0; x < image.width / 3 && !found; x += 2) {
        const p = pixelAt(image, x, y);
        found = Math.abs(p[0] - want[0]) + Math.abs(p[1] - want[1]) + Math.abs(p[2] - want[2]) < 12;
      }
    check(found, `the bar is drawn in the track's colour ${build.colours.track} (build/web-test/loading.png)`);
  } else check(false, "a picture of the loading bar half way");
  check(loading.every((s) => !s.audio), "no audio context is made while loading");
  return page;
}

async function playTest(page) {
  const first = await page.waitFor(/\[Web\] first frame after/, 60);
  check(first !== null, "the page draws its first frame");
  if (first) console.log(`  first frame ${first.text.match(/(\d+) ms/)[1]} ms after navigation start at about 4 Mbit/s`);
  const intro = await page.waitFor(/Level phase Intro/, 30);
  check(intro !== null, "a level reaches its intro");
  check((await audioState(page)) === "none", "before the first touch the game has made no audio context");
  const play = await tapToPlay(page);
  check(play !== null, "tapping through the intro brings the level to Play");
  let audio = "none";
  for (let i = 0; i < 30 && audio !== "running"; i++, await sleep(100)) audio = await audioState(page);
  check(audio === "running", `audio runs once the player has touched the screen (${audio})`);
  const layout = JSON.parse(await page.evaluate(`JSON.stringify({ w: canvas.width, h: canvas.height,
    scroll: document.scrollingElement.scrollHeight - innerHeight + document.scrollingElement.scrollWidth - innerWidth })`));
  const dpr = phone.deviceScaleFactor;
  check(layout.w === Math.round(phone.width * dpr) && layout.h === Math.round(phone.height * dpr) && layout.scroll <= 0,
    `the canvas fills the phone's screen at its pixel ratio with nothing to scroll (${layout.w}x${layout.h})`);
  // Hold a finger down and drag from side to side.
  const x0 = phone.width / 2, y0 = phone.height * 0.7;
  await page.touch("touchStart", x0, y0);
  const holdStart = Date.now();
  let png = null;
  while (Date.now() - holdStart < 10000) {
    const t = (Date.now() - holdStart) / 1000;
    await page.touch("touchMove", x0 + Math.sin(t * 1.3) * phone.width * 0.3, y0);
    if (!png && t >= 6) png = await page.screenshot(path.join(outDir, "play.png"));
    await sleep(33);
  }
  const s = await stats(page);
  const work = s.workMs.slice(-180).sort((a, b) => a - b);
  console.log(`  dragging: ${frameRate(s.frameTimes, 3).toFixed(1)} frames a second over the last 3 s at pixel ratio ${dpr}, ` +
    `render scale ${s.renderScale}; the game's work ${(work[work.length >> 1] || 0).toFixed(1)} ms a frame (median)`);
  await page.touch("touchEnd", x0, y0);
  const colours = pngColours(png);
  check(colours > 16, `the screenshot is not uniform (${colours >= 1000 ? "1000+" : colours} colours, build/web-test/play.png)`);
  const prefs = await page.evaluate("(function(){try{return FS.readFile('/data/prefs.json',{encoding:'utf8'})}catch(e){return ''}})()");
  check(prefs.includes("AppVersion"), "the game's preferences are in its data folder");
}

async function landscapeTest(page) {
  const dpr = phone.deviceScaleFactor;
  await page.turn(phone.height, phone.width);
  await sleep(1200);
  const turned = JSON.parse(await page.evaluate(`JSON.stringify((function () {
    var r = canvas.getBoundingClientRect();
    return { left: r.left, width: r.width, height: r.height, w: canvas.width, h: canvas.height, vw: innerWidth };
  })())`));
  const column = (phone.width * 9) / 16;
  check(Math.abs(turned.width - column) < 2 && Math.abs(turned.left - (turned.vw - turned.width) / 2) < 2 && turned.height === phone.width,
    `at ${phone.height}x${phone.width} the game keeps a portrait column of ${turned.width.toFixed(0)}x${turned.height} CSS pixels in the middle`);
  check(Math.abs(turned.w - turned.width * dpr) <= 1 && Math.abs(turned.h - turned.height * dpr) <= 1 && turned.h > turned.w,
    `the game is re-laid in the column at the pixel ratio (${turned.w}x${turned.h})`);
  const png = await page.screenshot(path.join(outDir, "landscape.png"));
  const image = decodePng(png);
  // The bands beside the column are the page's own background; the column is the game.
  const band = pixelAt(image, 4 * dpr, Math.floor(image.height / 2));
  check(band[0] === 0x10 && band[1] === 0x18 && band[2] === 0x20, `the bands beside the column are the page's background (${band})`);
  const hint = await page.evaluate("getComputedStyle(document.getElementById('sideLeft')).display");
  check(hint === "flex", "a phone held sideways is told to turn it upright for a bigger picture");
  await page.turn(phone.width, phone.height);
  await sleep(1200);
  const back = await page.evaluate("canvas.width + 'x' + canvas.height");
  check(back === `${Math.round(phone.width * dpr)}x${Math.round(phone.height * dpr)}`, `turned upright again the game has the whole screen (${back})`);
}

async function hiddenTest(browser, page) {
  const before = page.console.length;
  // Another tab comes to the front: the game's page is hidden, as when a phone's player goes to
  // another app or turns the screen off.
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank", background: false });
  let visibility = "";
  for (let i = 0; i < 30 && visibility !== "hidden"; i++, await sleep(100)) visibility = await page.evaluate("document.visibilityState");
  check(visibility === "hidden", `another tab in front hides the game's page (${visibility})`);
  const time = async () => Number(await page.evaluate("Module.gravikStats.gameTime"));
  let audio = "";
  for (let i = 0; i < 20 && audio !== "suspended"; i++, await sleep(100)) audio = await audioState(page);
  check(audio === "suspended", `hidden, the page's audio is suspended (${audio})`);
  const t0 = await time();
  await sleep(1500);
  const t1 = await time();
  check(t1 === t0, `hidden, game time stands (${t0.toFixed(2)} s, then ${t1.toFixed(2)} s)`);
  // Back in front: the game has paused itself and its pause screen waits for a tap.
  await browser.send("Target.activateTarget", { targetId: page.targetId });
  await browser.send("Target.closeTarget", { targetId });
  for (let i = 0; i < 30 && visibility !== "visible"; i++, await sleep(100)) visibility = await page.evaluate("document.visibilityState");
  const paused = await page.waitFor(/Paused: tap to go on/, 5, before);
  check(paused !== null, "back in front, the game is on its pause screen");
  await sleep(1000);
  const t2 = await time();
  check(Math.abs(t2 - t1) < 0.05 && page.console.slice(before).every((l) => !/Resumed/.test(l.text)),
    `shown again, the game stays paused until the player taps (${t1.toFixed(2)} s, then ${t2.toFixed(2)} s)`);
  await page.screenshot(path.join(outDir, "paused.png"));
  const resumedFrom = page.console.length;
  await page.tap(phone.width / 2, phone.height / 2);
  const resumed = await page.waitFor(/Resumed/, 5, resumedFrom);
  await sleep(600);
  const t3 = await time();
  check(resumed !== null && t3 > t2, `a tap on the pause screen goes on (game time ${t2.toFixed(2)} s, then ${t3.toFixed(2)} s)`);
  for (let i = 0; i < 20 && audio !== "running"; i++, await sleep(100)) audio = await audioState(page);
  check(audio === "running", `shown again, audio runs (${audio})`);
}

async function scaleTest(browser, url) {
  // The built-in player plays (the same frames to draw each time); the figures are taken once the
  // adaptive scale had a few seconds to settle.
  const figures = {};
  for (const dpr of [2, 3]) {
    for (const mode of ["full", "auto"]) {
      const page = await openPage(browser, { ...phone, deviceScaleFactor: dpr });
      await page.call("Page.navigate", { url: `${url}?bot${mode === "full" ? "&scale=1" : ""}` });
      await page.waitFor(/Level phase Play/, 60);
      await sleep(6000);
      const s = await stats(page);
      figures[`${dpr}-${mode}`] = { fps: frameRate(s.frameTimes, 3), scale: s.renderScale };
      await page.screenshot(path.join(outDir, `scale-dpr${dpr}-${mode}.png`));
      await page.close();
    }
    const full = figures[`${dpr}-full`], auto = figures[`${dpr}-auto`];
    console.log(`  pixel ratio ${dpr}: full scale ${full.fps.toFixed(1)} frames a second; adaptive ${auto.fps.toFixed(1)} at scale ${auto.scale}`);
    check(full.scale === 1, `?scale=1 holds the full scale at pixel ratio ${dpr}`);
    if (full.fps < 50) {
      check(auto.scale < 1, `at pixel ratio ${dpr}, with full-scale frames over the budget, the adaptive scale drops (${auto.scale})`);
      // How many more frames that buys depends on the machine and its load: a figure, not a check.
      console.log(`  pixel ratio ${dpr}: the adaptive scale draws ${(auto.fps / full.fps).toFixed(2)}x the frames of the full scale`);
    }
  }
  return figures;
}

async function twoTabsTest(browser, first, url) {
  const second = await openPage(browser);
  await second.call("Page.navigate", { url });
  const waiting = await second.waitFor(/the game is open in another tab/, 10);
  await sleep(1000);
  const shown = await second.evaluate("getComputedStyle(document.getElementById('elsewhere')).display");
  const secondFrames = await second.evaluate("Module.gravikStats.frames");
  check(waiting !== null && shown === "block" && secondFrames === 0,
    "a second tab of the game says it is open elsewhere and does not start");
  await first.close();
  const started = await second.waitFor(/\[Web\] first frame after/, 30);
  check(started !== null, "once the first tab is closed, the second one starts the game");
  return second;
}

async function storageTest(page, url, origin) {
  // The built-in player plays Level01; the site's storage is cleared under it mid-level.
  let before = page.console.length;
  await page.call("Page.navigate", { url: `${url}?bot` });
  const play = await page.waitFor(/Level phase Play \(Level01\)/, 60, before);
  check(play !== null, "the built-in player starts Level01");
  await sleep(3000);
  await page.call("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  console.log("  the site's storage was cleared mid-level");
  await page.evaluate("window.gravikStoredAt = 0; Module.onPersisted = function () { window.gravikStoredAt = Date.now(); }");
  const won = await page.waitFor(/Game: loading level 2 \(Level02\)/, 300, before);
  const result = resultOf(await page.waitFor(/Level result: level 1 \(Level01\)/, 1, before));
  check(won !== null && result && result.result === "Win", `the built-in player wins Level01 in the browser (${JSON.stringify(result)})`);
  // What the browser's storage itself now holds.
  const stored = won !== null && (await page.evaluate(`new Promise(function (resolve) {
    var until = Date.now() + 15000;
    (function poll() {
      var open = indexedDB.open("/data");
      open.onerror = function () { retry(); };
      open.onsuccess = function () {
        var db = open.result;
        try {
          var get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/DefaultPlayerProgress.save");
          get.onsuccess = function () {
            db.close();
            var entry = get.result;
            var text = entry && entry.contents ? new TextDecoder().decode(entry.contents) : "";
            try { if (JSON.parse(text).level === 1) return resolve(true); } catch (e) {}
            retry();
          };
          get.onerror = function () { db.close(); retry(); };
        } catch (e) { db.close(); retry(); }
      };
      function retry() { if (Date.now() > until) resolve(false); else setTimeout(poll, 200); }
    })();
  })`));
  check(stored, "after the storage was cleared, the save of Level02 as the next level still reaches the browser's storage");
  check(!(await page.evaluate("document.getElementById('notice').style.display === 'block'")), "the player is not told the progress is lost when it was kept");
  before = page.console.length;
  await page.call("Page.navigate", { url });
  const level = await page.waitFor(/Level phase Intro \(Level02\)/, 60, before);
  check(level !== null, "after a reload the game continues at the saved level, Level02");
  // A browser that refuses the storage outright (the open connection gone, every new one refused):
  // the next write-out tells the player, once.
  const told = await page.evaluate(`new Promise(function (resolve) {
    for (var name in IDBFS.dbs) IDBFS.dbs[name].close();
    indexedDB.open = function () { throw new DOMException("storage refused", "UnknownError"); };
    Module.gravikPersist();
    var until = Date.now() + 5000;
    (function poll() {
      var box = document.getElementById("notice");
      if (box.style.display === "block") return resolve(box.textContent);
      if (Date.now() > until) return resolve("");
      setTimeout(poll, 100);
    })();
  })`);
  check(/progress cannot be kept/.test(told), `when the storage is refused, the player is told the progress cannot be kept ("${told}")`);
  return result;
}

async function pressKey(page, key, code) {
  for (const type of ["keyDown", "keyUp"])
    await page.call("Input.dispatchKeyEvent", { type, key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
}

async function leaveTest(page, url) {
  // The player's own game (no built-in player, whose touches would lift the pause), at the level
  // the last test saved.
  let before = page.console.length;
  await page.call("Page.navigate", { url });
  const play = await tapToPlay(page, before);
  const saved = play ? play.text.match(/\((Level\d+)\)/)[1] : "none";
  check(play !== null, `the player plays the saved level (${saved})`);
  before = page.console.length;
  const address = await page.evaluate("location.href");
  // A phone's back goes back in the page's history.
  await page.evaluate("history.back()");
  const paused = await page.waitFor(/Paused: tap to go on, back again to leave/, 10, before);
  check(paused !== null && (await page.evaluate("location.href")) === address,
    "a phone's back (the page's history) pauses the game and stays on its page");
  await sleep(300);
  await pressKey(page, "Escape", 27);
  const left = await page.waitFor(/\[Web\] the player left the game/, 10, before);
  check(left !== null, "the back key again (Escape) leaves the game");
  const shown = await page.evaluate("getComputedStyle(document.getElementById('left')).display");
  check(shown === "block", "left, the page says so and offers the game again instead of a dead canvas (build/web-test/left.png)");
  await page.screenshot(path.join(outDir, "left.png"));
  const again = page.console.length;
  await page.tap(phone.width / 2, phone.height / 2);
  const level = await page.waitFor(new RegExp(`Level phase Intro \\(${saved}\\)`), 60, again);
  check(level !== null, `a tap starts the game again at the saved level (${saved})`);
}

async function offlineTest(page, url, origin, reference) {
  // The service worker has the whole build by now.
  const ready = await page.evaluate(`navigator.serviceWorker.ready.then(function () {
    return caches.keys().then(function (names) {
      return Promise.all(names.map(function (n) { return caches.open(n).then(function (c) { return c.keys(); }).then(function (k) { return n + ':' + k.length; }); }));
    });
  }).then(function (list) { return list.join(' '); })`);
  const controlled = await page.evaluate("!!navigator.serviceWorker.controller");
  check(/gravik-\w+:\d+/.test(ready) && controlled, `the service worker holds the build and controls the page (${ready})`);
  // A fresh player: no progress, so the game starts at Level01.
  await page.call("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  await page.call("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const failedBefore = page.failedRequests.length;
  const before = page.console.length;
  await page.call("Page.navigate", { url: `${url}?bot&fps=10` });
  const first = await page.waitFor(/\[Web\] first frame after/, 60, before);
  check(first !== null, "offline, the page reloads from the service worker and draws its first frame");
  const play = await page.waitFor(/Level phase Play \(Level01\)/, 60, before);
  check(play !== null, "offline, the game starts Level01");
  const line = await page.waitFor(/Level result: level 1 \(Level01\)/, 200, before);
  const result = resultOf(line);
  check(result && result.result === "Win", `offline, at a fixed 10 frames a second the built-in player wins Level01 (${line ? line.text : "no result"})`);
  check(result && reference && result.result === reference.result && Math.abs(result.crowd - reference.crowd) <= Math.max(2, reference.crowd / 5),
    `at 10 frames a second Level01 ends as at the browser's own frame rate (${JSON.stringify(result)} against ${JSON.stringify(reference)})`);
  check(page.failedRequests.length === failedBefore, `offline, nothing the game needs was missing (${page.failedRequests.slice(failedBefore).join(", ")})`);
  await page.call("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

async function badDataTest(browser, origin, url) {
  // Not one of `pages`: its error lines are the ones wanted. The files go straight into the
  // browser's storage, as the data folder keeps them, from a page of the site without the game
  // (past the service worker, which answers every page of the site with the game).
  const page = await Page.open(browser, phone);
  const sitePage = async () => {
    await page.call("Network.setBypassServiceWorker", { bypass: true });
    await page.call("Page.navigate", { url: `${origin}/manifest.webmanifest` });
    await sleep(500);
    await page.call("Network.setBypassServiceWorker", { bypass: false });
  };
  await sitePage();
  // A game page closed just before may still be writing its data folder out: wait until no page
  // of the game holds its lock.
  const free = await page.evaluate(`new Promise(function (resolve) {
    var until = Date.now() + 15000;
    (function poll() {
      navigator.locks.query().then(function (s) {
        if (s.held.length === 0 && s.pending.length === 0) resolve(true);
        else if (Date.now() > until) resolve(false);
        else setTimeout(poll, 100);
      });
    })();
  })`);
  check(free, "no page of the game is open before its storage is written");
  const deep = "[".repeat(100000) + "]".repeat(100000);
  const files = {
    "/data/prefs.json": '{"SessionCount": 3,\n "MusicVolume": }',
    "/data/remote-config.json": '{"values": {"TransiLevel": 1e400}}',
    "/data/DefaultPlayerProgress.save": '{"level": ' + deep + "}",
  };
  const stored = await page.evaluate(`new Promise(function (resolve) {
    var files = ${JSON.stringify(files)};
    // The data folder's own database (emscripten's IDBFS, version 21).
    var open = indexedDB.open("/data", 21);
    open.onerror = function () { resolve("cannot open the storage"); };
    open.onupgradeneeded = function () {
      open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
    };
    open.onsuccess = function () {
      var db = open.result;
      var tx = db.transaction("FILE_DATA", "readwrite");
      var store = tx.objectStore("FILE_DATA");
      for (var name in files)
        store.put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(files[name]) }, name);
      tx.oncomplete = function () { db.close(); resolve("stored"); };
      tx.onerror = function () { db.close(); resolve("cannot write the storage"); };
    };
  })`);
  check(stored === "stored", `bad data files put into the browser's storage (${stored})`);
  await page.call("Page.navigate", { url });
  const intro = await page.waitFor(/Level phase Intro \(Level01\)/, 60);
  check(intro !== null, "with a malformed preferences file, bad remote settings and a too deep progress save the game starts at Level01");
  // The remote settings are read when their fetch completes, a moment later.
  await page.waitFor(/Remote config: |Remote settings: /, 30);
  const lines = (pattern) => page.console.filter((l) => pattern.test(l.text)).length;
  check(lines(/Prefs: \/data\/prefs\.json:2:\d+: malformed JSON \(syntax error while parsing value/) === 1,
    "the malformed preferences file is refused with one line giving its line and column");
  check(lines(/Remote config: \/data\/remote-config\.json: malformed JSON \(number overflow parsing '1e400'\); no remote values/) === 1,
    "the remote settings with a number no double holds are refused with one line");
  check(lines(/\[Save\] Error, fail to load file at \/data\/DefaultPlayerProgress\.save/) === 1,
    "the progress save nested too deep is refused with one line");
  const stops = page.console.filter((l) => /\[Web\] (uncaught|the game stopped)|Aborted|RuntimeError|exception/i.test(l.text));
  check(page.exceptions.length === 0 && stops.length === 0,
    `nothing threw or stopped the game${page.exceptions.length ? ": " + page.exceptions[0] : stops.length ? ": " + stops[0].text : ""}`);
  fs.writeFileSync(path.join(outDir, "bad-data-console.txt"), page.console.map((l) => `[${l.type}] ${l.text}`).join("\n") + "\n");
  // The pages after this one start from nothing.
  await sitePage();
  await page.call("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  await page.close();
}

if (!fs.existsSync(path.join(root, "gravik.wasm"))) {
  console.error(`web-test: no gravik.wasm in ${root} (make web builds it)`);
  process.exit(2);
}
const server = await serve(root, "127.0.0.1", 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const url = `${origin}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gravik-web-test-"));
const browser = new Browser(profile);
let exitCode = 1;
const timings = [];
const timed = async (name, fn) => {
  const t = Date.now();
  const r = await fn();
  timings.push(`${name} ${((Date.now() - t) / 1000).toFixed(0)} s`);
  return r;
};
try {
  fs.mkdirSync(outDir, { recursive: true });
  let page = await timed("first load", () => firstLoad(browser, url));
  await timed("play", () => playTest(page));
  await timed("landscape", () => landscapeTest(page));
  await timed("hidden", () => hiddenTest(browser, page));
  page = await timed("two tabs", () => twoTabsTest(browser, page, url));
  const reference = await timed("storage", () => storageTest(page, url, origin));
  await timed("offline", () => offlineTest(page, url, origin, reference));
  await timed("leave", () => leaveTest(page, url));
  // One tab plays at a time: the measuring pages come after this one.
  await page.close();
  await timed("bad data", () => badDataTest(browser, origin, url));
  if (!process.env.WEB_TEST_NO_SCALE) await timed("render scale", () => scaleTest(browser, url));
  for (const p of pages) {
    check(p.exceptions.length === 0, `nothing threw${p.exceptions.length ? ": " + p.exceptions[0] : ""}`);
    // The game's own error lines, a stop, and the browser's errors (its warnings too, about audio).
    const errors = p.console.filter((l) => (l.text.startsWith("[browser]") && l.type === "error") ||
      /\[Web\] (uncaught|the game stopped)|Aborted|RuntimeError|\[error\]/.test(l.text));
    check(errors.length === 0, `no errors on the console${errors.length ? ": " + errors.slice(0, 3).map((l) => l.text).join(" | ") : ""}`);
    const audioWarnings = p.console.filter((l) => /AudioContext/i.test(l.text));
    check(audioWarnings.length === 0, `no audio context refused${audioWarnings.length ? ": " + audioWarnings[0].text : ""}`);
    // The offline reload's refused requests are the network's, not missing files.
    const failed = p.failedRequests.filter((r) => !/ERR_INTERNET_DISCONNECTED/.test(r));
    check(failed.length === 0, `no failed request${failed.length ? ": " + failed.slice(0, 3).join(", ") : ""}`);
  }
  fs.writeFileSync(path.join(outDir, "console.txt"), pages.map((p) => p.console.map((l) => `[${l.type}] ${l.text}`).join("\n")).join("\n----\n") + "\n");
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
console.log(`  time: ${timings.join(", ")}`);
console.log(failures.length === 0 && exitCode === 0 ? `web-test: all checks passed in ${wall} s` : `web-test: ${failures.length} check(s) failed in ${wall} s`);
process.exit(exitCode);
