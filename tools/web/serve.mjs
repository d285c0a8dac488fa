// Serves the browser build (build/web/) over HTTP, on 127.0.0.1 unless told otherwise:
//   node tools/web/serve.mjs [folder] [host] [port]
// Only files inside the folder are served; nothing is listed or written. What a web host of the
// game should do too:
//  - compressed bodies (brotli, else gzip) for the browsers that ask for them, with Vary;
//  - validators on every answer (ETag, Last-Modified), and 304 Not Modified when they still hold;
//  - the page and the service worker always checked again (Cache-Control: no-cache); a file asked
//    for with ?v=<its content hash> kept for a year (immutable), since that name never changes.
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
// PNG is compressed already.
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest"]);

// Bodies by file, version (size and time) and encoding, made once.
const made = new Map();
function body(file, stat, encoding) {
  const key = `${file}\0${stat.size}\0${stat.mtimeMs}\0${encoding}`;
  let entry = made.get(key);
  if (!entry) {
    const raw = fs.readFileSync(file);
    const data =
      encoding === "br"
        ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } })
        : encoding === "gzip"
          ? zlib.gzipSync(raw, { level: 9 })
          : raw;
    entry = { data, hash: crypto.createHash("sha256").update(raw).digest("hex").slice(0, 16) };
    for (const k of made.keys()) if (k.startsWith(`${file}\0`) && k.endsWith(`\0${encoding}`)) made.delete(k);
    made.set(key, entry);
  }
  return entry;
}

function encodingFor(req, ext) {
  if (!compressible.has(ext)) return "identity";
  const accepted = String(req.headers["accept-encoding"] || "");
  if (/\bbr\b/.test(accepted)) return "br";
  if (/\bgzip\b/.test(accepted)) return "gzip";
  return "identity";
}

// Starts a server for `root`; resolves with the server once it listens (port 0 picks a free one).
export function serve(root, host = "127.0.0.1", port = 8080) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let url, name;
    try {
      url = new URL(req.url, "http://localhost");
      name = decodeURIComponent(url.pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + path.posix.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const ext = path.extname(file);
      const encoding = encodingFor(req, ext);
      let entry;
      try {
        entry = body(file, stat, encoding);
      } catch {
        res.writeHead(500).end();
        return;
      }
      const tag = `"${entry.hash}${encoding === "identity" ? "" : "-" + encoding}"`;
      const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      const versioned = url.searchParams.get("v") === entry.hash;
      const headers = {
        "Content-Type": types[ext] || "application/octet-stream",
        ETag: tag,
        "Last-Modified": modified.toUTCString(),
        "Cache-Control": versioned ? "public, max-age=31536000, immutable" : "no-cache",
        "X-Content-Type-Options": "nosniff",
      };
      if (compressible.has(ext)) headers.Vary = "Accept-Encoding";
      if (encoding !== "identity") headers["Content-Encoding"] = encoding;
      const match = req.headers["if-none-match"];
      const since = Date.parse(req.headers["if-modified-since"] || "");
      const fresh = match !== undefined ? match.split(/\s*,\s*/).some((t) => t === tag || t === `W/${tag}` || t === "*")
        : Number.isFinite(since) && modified.getTime() <= since;
      if (fresh) {
        res.writeHead(304, headers).end();
        return;
      }
      headers["Content-Length"] = entry.data.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : entry.data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root = "build/web", host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve: no index.html in ${root} (make web builds it)`);
    process.exit(2);
  }
  const server = await serve(root, host, Number(port));
  const { address, port: bound } = server.address();
  console.log(`Serving ${root} on http://${address}:${bound}/ (Ctrl-C stops)`);
  if (host === "127.0.0.1")
    console.log("From a phone on the same network: make web-serve WEB_HOST=0.0.0.0, then open this machine's address.");
  else console.log("A phone on this network opens http://<this machine's address>:" + bound + "/ (see docs for installing it).");
}
