// A static server of the browser version's folder on a free port of localhost, for the scripts
// that drive the page in Chromium. `fileFor(pathname)` may name the file of a path outside the
// folder (a rom of the script's own); any other path is the folder's.
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm" };

// Resolves to the server, to close when done, and its origin, "http://127.0.0.1:PORT".
export async function serveFolder(folder, fileFor = () => undefined) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://localhost");
    const file = fileFor(url.pathname) ??
      path.join(folder, url.pathname === "/" ? "index.html" : path.normalize(url.pathname));
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}
