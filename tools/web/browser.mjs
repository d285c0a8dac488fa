// Headless chromium driven over the DevTools protocol on --remote-debugging-pipe, with node's own
// modules only: a browser, its pages emulating a phone, and the screenshots' pixels.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One chromium with a DevTools session on a page; the profile folder is kept between pages so
// that the page's storage survives a reload.
export class Browser {
  constructor(profile) {
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    const flags = [
      "--headless=new",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--remote-debugging-pipe",
      `--user-data-dir=${profile}`,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--mute-audio",
      // A container's small /dev/shm would starve the renderer.
      "--disable-dev-shm-usage",
      // Frames are not held back while the headless page is "hidden".
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
    ];
    if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
    // Extra flags for measuring, e.g. WEB_TEST_CHROMIUM_FLAGS="--disable-frame-rate-limit --disable-gpu-vsync".
    flags.push(...(process.env.WEB_TEST_CHROMIUM_FLAGS || "").split(/\s+/).filter(Boolean));
    this.proc = spawn("chromium", flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.stderr = "";
    this.proc.stderr.on("data", (d) => (this.stderr = (this.stderr + d).slice(-4000)));
    this.proc.stdio[4].on("data", (chunk) => this.receive(chunk));
    this.exited = new Promise((r) => this.proc.on("exit", r));
  }

  receive(chunk) {
    this.buffer += chunk.toString("utf8");
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), sleep(3000)]);
    } catch {}
    await Promise.race([this.exited, sleep(3000)]);
    this.proc.kill("SIGKILL");
  }
}

// A page of the browser emulating the phone, with its console and exceptions collected.
export class Page {
  static async open(browser, phone) {
    const page = new Page();
    page.browser = browser;
    page.phone = phone;
    page.console = [];
    page.exceptions = [];
    // Requests that failed or were answered with an error status, as "status url".
    page.failedRequests = [];
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    page.session = sessionId;
    page.targetId = targetId;
    const requests = new Map();
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Network.requestWillBeSent") {
        requests.set(m.params.requestId, m.params.request.url);
      } else if (m.method === "Network.responseReceived") {
        if (m.params.response.status >= 400) page.failedRequests.push(`${m.params.response.status} ${m.params.response.url}`);
      } else if (m.method === "Network.loadingFailed") {
        if (!m.params.canceled) page.failedRequests.push(`${m.params.errorText} ${requests.get(m.params.requestId) || "?"}`);
      } else if (m.method === "Log.entryAdded") {
        // The browser's own messages (a refused audio context, a blocked request).
        const e = m.params.entry;
        page.console.push({ type: e.level, text: `[browser] ${e.text}`, at: Date.now() });
        if (process.env.WEB_TEST_VERBOSE) console.log(`  [browser.${e.level}] ${e.text}`);
      } else if (m.method === "Runtime.consoleAPICalled") {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        page.console.push({ type: m.params.type, text, at: Date.now() });
        if (process.env.WEB_TEST_VERBOSE) console.log(`  [console.${m.params.type}] ${text}`);
      } else if (m.method === "Runtime.exceptionThrown") {
        const d = m.params.exceptionDetails;
        page.exceptions.push((d.exception && d.exception.description) || d.text);
      }
    });
    await page.call("Runtime.enable");
    await page.call("Page.enable");
    await page.call("Network.enable");
    await page.call("Log.enable");
    await page.call("Emulation.setDeviceMetricsOverride", { ...phone, mobile: true, screenOrientation: { type: "portraitPrimary", angle: 0 } });
    await page.call("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  call(method, params) {
    return this.browser.send(method, params, this.session);
  }

  async close() {
    try {
      await this.browser.send("Target.closeTarget", { targetId: this.targetId });
    } catch {}
  }

  // Emulates the phone at `width` x `height` CSS pixels, turned as the sides say.
  async turn(width, height) {
    const landscape = width > height;
    await this.call("Emulation.setDeviceMetricsOverride", { ...this.phone, width, height, mobile: true,
      screenOrientation: { type: landscape ? "landscapePrimary" : "portraitPrimary", angle: landscape ? 90 : 0 } });
  }

  async evaluate(expression) {
    const r = await this.call("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`evaluate ${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Resolves with the first console line matching `pattern` (already seen or to come).
  async waitFor(pattern, seconds, from = 0) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const line = this.console.slice(from).find((l) => pattern.test(l.text));
      if (line) return line;
      if (Date.now() > until) return null;
      await sleep(50);
    }
  }

  touch(type, x, y) {
    const touchPoints = type === "touchEnd" ? [] : [{ x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 }];
    return this.call("Input.dispatchTouchEvent", { type, touchPoints });
  }

  async tap(x, y) {
    await this.touch("touchStart", x, y);
    await sleep(60);
    await this.touch("touchEnd", x, y);
  }

  async screenshot(file) {
    const { data } = await this.call("Page.captureScreenshot", { format: "png" });
    const png = Buffer.from(data, "base64");
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, png);
    return png;
  }
}

// The pixels of an 8-bit RGB or RGBA PNG: { width, height, channels, data } with rows from the top.
export function decodePng(png) {
  let pos = 8;
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString("ascii", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error("screenshot: not an 8-bit PNG");
      colourType = body[9];
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error(`screenshot: PNG colour type ${colourType}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const at = y * (stride + 1);
    const filter = raw[at];
    for (let i = 0; i < stride; i++) {
      const x = raw[at + 1 + i];
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = x;
      if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      row[i] = v & 255;
    }
    row.copy(previous);
    row.copy(data, y * stride);
  }
  return { width, height, channels, data };
}

// The RGB colour at (x, y) of a decoded PNG, as [r, g, b].
export function pixelAt(image, x, y) {
  const i = (y * image.width + x) * image.channels;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

// Distinct colours (RGB) of an 8-bit RGB or RGBA PNG, counted up to `limit`.
export function pngColours(png, limit = 1000) {
  const image = decodePng(png);
  const colours = new Set();
  for (let i = 0; i < image.data.length && colours.size < limit; i += image.channels)
    colours.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
  return colours.size;
}

