// Serves one folder over HTTP on 127.0.0.1 only (never another address), for the page's tests
// and for scripts/run web.
//
//   node tests/web/serve.mjs DIR [PORT]     prints the address, serves until stopped
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

export function servePage(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let file;
    try {
      file = path.normalize(path.join(root, decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    // Nothing outside the folder, however the path is spelt.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (file === root || file === root + path.sep) file = path.join(root, 'index.html');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () =>
      resolve({ server, address: `http://127.0.0.1:${server.address().port}` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || dir === '--help' || dir === '-h') {
    console.log('usage: node tests/web/serve.mjs DIR [PORT]  (serves DIR on 127.0.0.1)');
    process.exit(dir ? 0 : 2);
  }
  const { address } = await servePage(dir, Number(port ?? 0));
  console.log(`serving ${path.resolve(dir)} at ${address}/ (Ctrl-C stops)`);
}
