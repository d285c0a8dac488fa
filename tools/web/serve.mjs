// Serves the browser build (build/web/) over HTTP, on 127.0.0.1 unless told otherwise:
//   node tools/web/serve.mjs [folder] [host] [port]
// Only files inside the folder are served; nothing is listed or written.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
};

// Starts a server for `root`; resolves with the server once it listens (port 0 picks a free one).
export function serve(root, host = "127.0.0.1", port = 8080) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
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
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(file).pipe(res);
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
}
