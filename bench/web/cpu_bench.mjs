// The processor time that playing a rom costs in the page (Chromium, headless, every one of its
// processes) against the desktop program on the same rom (on an Xvfb display of its own), side
// by side: each round plays the page and then the desktop for the same seconds, and the medians
// of the rounds are compared.
//   node cpu_bench.mjs WEB_FOLDER TAVIK ROM [SECONDS] [ROUNDS]
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder } from "../../tests/web/serve_folder.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// The test driver's node modules (scripts/install-deps --test installs them).
const puppeteer = createRequire(path.join(here, "../../tests/web/package.json"))("puppeteer-core");
const [webFolder, tavik, romPath, secondsArgument, roundsArgument] = process.argv.slice(2);
const seconds = Number(secondsArgument ?? 8);
const rounds = Number(roundsArgument ?? 3);
// What a program does in its first moments (compiling, loading, the first frames) is left out.
const settleMs = 2000;
const goal = 2;
// The kernel counts processor time in ticks of 1/100 s on Linux (USER_HZ).
const ticksPerSecond = 100;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Processor ticks (user and system, every thread) of `pid` and all its descendants now alive.
function treeTicks(pid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // ended while the folder was read
    }
    // The name in parentheses may hold spaces; the fields after it are fixed.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const inTree = (p) => {
    for (let at = p; at > 1; at = parents.get(at) ?? 0) if (at === pid) return true;
    return false;
  };
  let total = 0;
  for (const [p, t] of ticks) if (inTree(p)) total += t;
  return total;
}

// The share of one core that `pid`'s tree takes over `seconds`.
async function share(pid) {
  const before = treeTicks(pid);
  await pause(seconds * 1000);
  return (treeTicks(pid) - before) / ticksPerSecond / seconds;
}

// An Xvfb display for the desktop program, as its start-up bench uses.
async function startDisplay() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    xvfb.on("exit", () => reject(new Error("Xvfb ended before it named its display")));
  });
  return { xvfb, display };
}

const { server, origin } = await serveFolder(webFolder, (pathname) =>
  pathname === "/bench.ch8" ? romPath : undefined);
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
                                         headless: true, args: ["--no-sandbox", "--mute-audio"] });
const { xvfb, display } = await startDisplay();
const home = mkdtempSync(path.join(tmpdir(), "tavik-cpu-bench-"));
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const pageShares = [];
  const desktopShares = [];
  for (let round = 0; round < rounds; ++round) {
    await page.goto(`${origin}/?rom=bench.ch8`);
    await page.waitForFunction(() => /^frame [1-9]/.test(document.querySelector("#status").textContent));
    await pause(settleMs);
    pageShares.push(await share(browser.process().pid));
    await page.goto("about:blank");

    const desktop = spawn(tavik, [romPath], {
      stdio: "ignore",
      env: { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: home, XDG_DATA_HOME: home,
             GSETTINGS_BACKEND: "memory", SDL_AUDIODRIVER: "dummy" },
    });
    await pause(settleMs);
    if (desktop.exitCode !== null) throw new Error(`${tavik} ended with status ${desktop.exitCode}`);
    desktopShares.push(await share(desktop.pid));
    desktop.kill();
    await new Promise((resolve) => desktop.once("exit", resolve));
  }
  const inPage = median(pageShares);
  const onDesktop = median(desktopShares);
  const percent = (value) => `${(100 * value).toFixed(1)} %`;
  console.log(`web: playing ${path.basename(romPath)} takes ${percent(inPage)} of a core in Chromium, ` +
              `${percent(onDesktop)} on the desktop: ${(inPage / onDesktop).toFixed(2)}x ` +
              `(target <= ${goal}x; medians of ${rounds} rounds of ${seconds} s)`);
} finally {
  await browser.close();
  server.close();
  xvfb.kill();
  rmSync(home, { recursive: true, force: true });
}
