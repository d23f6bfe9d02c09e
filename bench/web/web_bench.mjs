// The browser version's numbers, in one run: the size of tavik.wasm, the time from the page's
// start to its first frame from localhost, and a real-time frame of 1000 instructions in
// Chromium against the native core (tavik-headless) on the same rom.
//   node web_bench.mjs WEB_FOLDER TAVIK_HEADLESS ROM
import { spawnSync } from "node:child_process";
import { statSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder } from "../../tests/web/serve_folder.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// The test driver's node modules (scripts/install-deps --test installs them).
const puppeteer = createRequire(path.join(here, "../../tests/web/package.json"))("puppeteer-core");
const [webFolder, headless, romPath] = process.argv.slice(2);
const frames = 5000;
const instructionsPerFrame = 1000;

const { server, origin } = await serveFolder(webFolder, (pathname) =>
  pathname === "/bench.ch8" ? romPath : undefined);

const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
                                         headless: true, args: ["--no-sandbox", "--mute-audio"] });
try {
  const page = await browser.newPage();
  await page.goto(`${origin}/?rom=bench.ch8`);
  const firstFrame = await page.waitForFunction(() =>
    performance.getEntriesByName("tavik-first-frame")[0]?.startTime).then((h) => h.jsonValue());

  // The same frames on a machine of the module's own in the page, timed there.
  const browserMs = await page.evaluate(async (count, ipf) => {
    const wasm = await (await fetch("tavik.wasm")).arrayBuffer();
    const refuse = () => 52;
    const { instance } = await WebAssembly.instantiate(wasm, {
      wasi_snapshot_preview1: { fd_close: refuse, fd_seek: refuse, fd_write: refuse } });
    const x = instance.exports;
    x._initialize();
    const machine = x.tavik_create();
    const bytes = new Uint8Array(await (await fetch("bench.ch8")).arrayBuffer());
    new Uint8Array(x.memory.buffer, x.tavik_rom_buffer(machine), bytes.length).set(bytes);
    x.tavik_set_settings(machine, 0, 1, ipf); // Tavik's machine, as tavik-headless runs it, in real time
    const refusal = x.tavik_open(machine, bytes.length, 0, 1);
    if (refusal !== 0) throw new Error("the module refused the rom");
    for (let i = 0; i < 200; ++i) x.tavik_run_frame(machine, 48000); // warm the compiler up
    const start = performance.now();
    let run = 0;
    for (let i = 0; i < count; ++i) run += x.tavik_run_frame(machine, 48000);
    const elapsed = performance.now() - start;
    if (run !== count * ipf) throw new Error(`frames ran ${run} instructions, not ${count * ipf}`);
    return elapsed / count;
  }, frames, instructionsPerFrame);

  const start = process.hrtime.bigint();
  spawnSync(headless, ["--realtime", "--ipf", String(instructionsPerFrame), "--frames",
                       String(frames), "--steps", String(frames * instructionsPerFrame),
                       "--seed", "1", romPath]);
  const nativeMs = Number(process.hrtime.bigint() - start) / 1e6 / frames;

  const size = statSync(path.join(webFolder, "tavik.wasm")).size;
  console.log(`web: tavik.wasm ${(size / 1024).toFixed(1)} KB (target <= 250 KB)`);
  console.log(`web: first frame ${firstFrame.toFixed(0)} ms after the page's start (target <= 500 ms)`);
  console.log(`web: a ${instructionsPerFrame}-instruction frame ${(browserMs * 1000).toFixed(1)} us in ` +
              `Chromium, ${(nativeMs * 1000).toFixed(1)} us native: ${(browserMs / nativeMs).toFixed(2)}x ` +
              "(target <= 1 ms in the browser)");
} finally {
  await browser.close();
  server.close();
}
