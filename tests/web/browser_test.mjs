// The browser version in Debian's Chromium, headless, over the DevTools protocol: the page as a
// user drives it, its canvas compared with tavik-headless on the same rom.
//   node browser_test.mjs WEB_FOLDER TAVIK_HEADLESS
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serveFolder } from "./serve_folder.mjs";

const [webFolder, headless] = process.argv.slice(2);
const scratch = mkdtempSync(path.join(tmpdir(), "tavik-browser-"));
let failures = 0;

function check(condition, what, detail = "") {
  if (!condition) {
    ++failures;
    console.error(`FAIL: ${what}${detail ? `\n${detail}` : ""}`);
  } else {
    console.log(`ok: ${what}`);
  }
}

function writeRom(name, bytes) {
  const file = path.join(scratch, name);
  writeFileSync(file, Buffer.from(bytes));
  return file;
}

// The cells of tavik-headless --realtime --print after `frames` frames, as rows of their colour
// indices: 0 and 1, or 0 to 3 where the machine has two planes.
function headlessCells(rom, profile, ipf, frames, keys = [], state = null) {
  // A state given plays at the speed it holds.
  const speed = state === null ? ["--ipf", String(ipf)] : ["--load-state", state];
  const args = ["--realtime", "--print", "--profile", profile, ...speed, "--frames",
                String(frames), ...keys.flatMap((key) => ["--key", key]), rom];
  const run = spawnSync(headless, args, { encoding: "utf8" });
  const rows = run.stdout.split("\n").filter((line) => /^([#.]+|[0-3]{64,128})$/.test(line));
  return rows.map((row) => row.replaceAll("#", "1").replaceAll(".", "0"));
}

// The web folder, and the test's roms under /roms/.
const { server, origin } = await serveFolder(webFolder, (pathname) => pathname.startsWith("/roms/")
  ? path.join(scratch, decodeURIComponent(path.basename(pathname))) : undefined);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--mute-audio"],
  userDataDir: path.join(scratch, "profile"),
});
const consoleErrors = [];
const page = await browser.newPage();
page.on("console", (message) => {
  if (message.type() === "error") consoleErrors.push(message.text());
});
page.on("pageerror", (error) => consoleErrors.push(String(error)));

async function openPage(query = "") {
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "yes");
}

// Opens `rom` through the file input while paused, then steps `frames` frames.
async function runFrames(rom, frames) {
  if ((await page.$eval("#pause", (b) => b.textContent)) === "Pause") await page.click("#pause");
  const input = await page.$("#rom-file");
  await input.uploadFile(rom);
  await page.waitForFunction((name) => document.querySelector("#rom-name").textContent === name,
                             {}, path.basename(rom));
  await stepFrames(frames);
}

async function stepFrames(frames) {
  await page.evaluate((count) => {
    for (let i = 0; i < count; ++i) document.querySelector("#step").click();
  }, frames);
}

// Opens a file the page refuses: it says why in its message.
async function openRefused(rom) {
  await page.$eval("#message", (message) => { message.hidden = true; });
  const input = await page.$("#rom-file");
  await input.uploadFile(rom);
  await page.waitForFunction(() => !document.querySelector("#message").hidden);
}

// The state in the page's storage, as a file for tavik-headless.
async function storedState(name) {
  const state = await page.evaluate(() => JSON.parse(localStorage.getItem("tavik.state")).state);
  const file = path.join(scratch, name);
  writeFileSync(file, Buffer.from(state, "base64"));
  return file;
}

// The canvas read back: each cell's centre, its colour's index in the palette, rows of digits.
async function canvasCells() {
  return page.evaluate(() => {
    const canvas = document.querySelector("#display");
    const { cell, left, top, columns, rows } = canvas.dataset;
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const palette = [0, 1, 2, 3].map((i) => document.querySelector(`#colour-${i}`).value);
    const hex = (at) => "#" + [0, 1, 2].map((c) => pixels[at + c].toString(16).padStart(2, "0")).join("");
    const lines = [];
    for (let y = 0; y < Number(rows); ++y) {
      let line = "";
      for (let x = 0; x < Number(columns); ++x) {
        const px = Number(left) + x * Number(cell) + Math.floor(Number(cell) / 2);
        const py = Number(top) + y * Number(cell) + Math.floor(Number(cell) / 2);
        line += String(palette.indexOf(hex(4 * (py * canvas.width + px))));
      }
      lines.push(line);
    }
    return lines;
  });
}

async function setSetting(id, value) {
  await page.$eval(`#${id}`, (element, v) => {
    element.value = v;
    element.dispatchEvent(new Event("change"));
  }, value);
}

try {
  await page.setViewport({ width: 1000, height: 700 });
  await openPage();
  check(consoleErrors.length === 0, "the page loads with no console error", consoleErrors.join("\n"));
  check(await page.evaluate(() => document.documentElement.dataset.audio === undefined),
        "no audio before a gesture");

  // The digits drawn one after another, wrapping at 16; SUPER-CHIP's first goes to 128 x 64 and
  // draws the large digits. Real time with the COSMAC VIP's vblank wait ends a frame at each draw.
  const digits = [0x60, 0x00, 0x61, 0x00, 0x62, 0x00, 0xf2, 0x29, 0xd0, 0x15, 0x70, 0x05,
                  0x72, 0x01, 0x42, 0x10, 0x62, 0x00, 0x12, 0x06];
  const large = [0x00, 0xff, 0x60, 0x00, 0x61, 0x00, 0x62, 0x00, 0xf2, 0x30, 0xd0, 0x1a,
                 0x70, 0x09, 0x71, 0x03, 0x72, 0x01, 0x42, 0x0a, 0x62, 0x00, 0x12, 0x08];
  // XO-CHIP: I set by F000 NNNN, a sprite drawn into both planes (plane 1's rows, then plane
  // 2's), then plane 2 alone scrolled down a row, so that the cells take all four colours.
  const twoPlanes = [0xf3, 0x01, 0xf0, 0x00, 0x02, 0x16, 0x60, 0x08, 0x61, 0x04, 0xd0, 0x14,
                     0xf2, 0x01, 0x00, 0xc1, 0x12, 0x10, 0x00, 0x00, 0x00, 0x00,
                     0xf0, 0xf0, 0x0f, 0x0f, 0xff, 0x00, 0xff, 0x00];
  // The comparisons with tavik-headless --realtime run in real time; the default is Automatic.
  check(await page.$eval("#timing", (t) => t.value) === "auto", "the default timing is Automatic");
  await setSetting("timing", "realtime");
  const cases = [
    { name: "chip8.ch8", bytes: digits, profile: "chip8", ipf: 15, frames: 37 },
    { name: "chip48.ch8", bytes: digits, profile: "chip48", ipf: 7, frames: 23 },
    { name: "schip.ch8", bytes: large, profile: "schip1.1", ipf: 11, frames: 29 },
    // The legacy SUPER-CHIP low mode lies on the large grid, each pixel 2 x 2 cells.
    { name: "schip-low.ch8", bytes: digits, profile: "schip1.0", ipf: 7, frames: 23 },
    { name: "xochip.ch8", bytes: twoPlanes, profile: "xochip", ipf: 100, frames: 3 },
  ];
  for (const c of cases) {
    const rom = writeRom(c.name, c.bytes);
    await setSetting("profile", c.profile);
    await setSetting("ipf", String(c.ipf));
    await runFrames(rom, c.frames);
    const expected = headlessCells(rom, c.profile, c.ipf, c.frames);
    const shown = await canvasCells();
    check(expected.length > 0 && JSON.stringify(shown) === JSON.stringify(expected),
          `${c.profile}: the canvas after ${c.frames} frames is tavik-headless's`,
          `page:\n${shown.join("\n")}\nheadless:\n${expected.join("\n")}`);
  }

  // A state saved, the machine run on, the page reloaded and the state loaded: the canvas is
  // the saved one's again; a restart (of the rom the slot keeps) and as many frames give it too.
  const saved = writeRom("saved.ch8", digits);
  await setSetting("profile", "chip48");
  await setSetting("ipf", "5");
  await runFrames(saved, 10);
  const atSave = await canvasCells();
  await page.click("#save");
  await page.evaluate(() => { for (let i = 0; i < 9; ++i) document.querySelector("#step").click(); });
  const later = await canvasCells();
  await openPage();
  await page.click("#pause");
  await page.click("#load");
  const loaded = await canvasCells();
  const slotRom = await page.$eval("#rom-name", (name) => name.textContent);
  await page.click("#restart");
  await page.evaluate(() => { for (let i = 0; i < 10; ++i) document.querySelector("#step").click(); });
  const restarted = await canvasCells();
  check(JSON.stringify(later) !== JSON.stringify(atSave) &&
        JSON.stringify(loaded) === JSON.stringify(atSave) && slotRom === "saved.ch8" &&
        JSON.stringify(restarted) === JSON.stringify(atSave),
        "a state loaded after a reload and a restart show the saved frame's cells");

  // States saved and loaded across a CHIP-8, a SUPER-CHIP and an XO-CHIP rom, each loading its
  // own rom back: the module's memory holds (no error, every title and pick as at the start), a
  // state restores its own profile and speed over settings that say otherwise, and the page,
  // tavik-headless and the state file agree on the screen that follows.
  await setSetting("timing", "auto");
  await setSetting("ipf", "0");
  const xoDemo = path.join(scratch, "tavik-xo-demo.ch8");
  copyFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), "../../roms/tavik-xo-demo.ch8"),
               xoDemo);
  const acrossRoms = [
    { rom: writeRom("across-chip8.ch8", digits), profile: "chip8",
      title: "Tavik - across-chip8.ch8 (CHIP-8, classic)" },
    { rom: writeRom("across-schip.ch8", large), profile: "schip1.1",
      title: "Tavik - across-schip.ch8 (SUPER-CHIP 1.1, classic)" },
    { rom: xoDemo, profile: "auto", title: "Tavik - Tavik XO-CHIP demo (XO-CHIP, 100 per frame)" },
  ];
  for (let round = 0; round < 2; ++round) {
    for (const c of acrossRoms) {
      await setSetting("profile", c.profile);
      await runFrames(c.rom, 4);
      const title = await page.title();
      await page.click("#save");
      await stepFrames(3);
      await page.click("#load");
      const reloaded = await canvasCells();
      await stepFrames(3);
      check(title === c.title && (await page.title()) === c.title && reloaded.length > 0,
            `round ${round + 1}, ${path.basename(c.rom)}: the pick and the title hold across states`,
            `${title} / ${await page.title()}`);
    }
  }
  // The XO-CHIP demo's state, loaded while settings name another profile and speed: it runs as
  // it was saved, in the page and in tavik-headless alike.
  await setSetting("profile", "auto");
  await setSetting("timing", "realtime");
  await runFrames(xoDemo, 6);
  await page.click("#save");
  const xoState = await storedState("xo.tvs");
  await setSetting("profile", "chip8");
  await setSetting("ipf", "7");
  await page.click("#load");
  const xoTitle = await page.title();
  await stepFrames(5);
  const xoPage = await canvasCells();
  const xoHeadless = headlessCells(xoDemo, "xochip", 0, 5, [], xoState);
  check(xoTitle === "Tavik - Tavik XO-CHIP demo (XO-CHIP, 100 per frame)" &&
        JSON.stringify(xoPage) === JSON.stringify(xoHeadless),
        "an XO-CHIP state runs as it was saved, in the page and in tavik-headless alike",
        `${xoTitle}\npage:\n${xoPage.join("\n")}\nheadless:\n${xoHeadless.join("\n")}`);
  check(consoleErrors.length === 0, "states across roms leave the module's memory whole",
        consoleErrors.join("\n"));
  await setSetting("profile", "tavik");
  await setSetting("ipf", "10");

  // FX0A waits for a key, then its digit is drawn: the key held on the page reaches the rom.
  // Tavik's machine completes FX0A while the key is held; every other profile waits for its
  // release, which a key held through the frames never gives.
  const waitKey = writeRom("key.ch8", [0xf0, 0x0a, 0xf0, 0x29, 0x00, 0xe0, 0xd1, 0x15, 0x12, 0x00]);
  await setSetting("profile", "tavik");
  await setSetting("ipf", "10");
  await page.keyboard.down("KeyE"); // keypad 6 on the desktop's map
  await runFrames(waitKey, 5);
  const withKey = await canvasCells();
  await page.keyboard.up("KeyE");
  const expectedKey = headlessCells(waitKey, "tavik", 10, 5, ["6:1-1000"]);
  check(withKey.some((row) => row.includes("1")) &&
        JSON.stringify(withKey) === JSON.stringify(expectedKey),
        "a key held on the page reaches the rom", withKey.join("\n"));

  // The on-screen keypad, shown as a touch screen's media query shows it: a finger held on its
  // A reaches the rom as keypad key A.
  await page.setViewport({ width: 1000, height: 700, hasTouch: true });
  await page.$eval("#keypad", (keypad) => { keypad.style.display = "grid"; });
  const keyA = await page.evaluateHandle(() => [...document.querySelectorAll("#keypad button")]
    .find((button) => button.textContent === "A"));
  const box = await keyA.boundingBox();
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await runFrames(writeRom("touch.ch8", [0xf0, 0x0a, 0xf0, 0x29, 0x00, 0xe0, 0xd1, 0x15, 0x12, 0x00]), 5);
  const touched = await canvasCells();
  await page.touchscreen.touchEnd();
  const expectedTouch = headlessCells(path.join(scratch, "touch.ch8"), "tavik", 10, 5, ["a:1-1000"]);
  check(touched.some((row) => row.includes("1")) &&
        JSON.stringify(touched) === JSON.stringify(expectedTouch),
        "a key held on the on-screen keypad reaches the rom", touched.join("\n"));
  await page.$eval("#keypad", (keypad) => { keypad.style.display = ""; });
  await page.setViewport({ width: 1000, height: 700 });

  // The sound timer set to 20 frames, then a loop: the tone sounds, then stops.
  const tone = writeRom("tone.ch8", [0x6a, 0x14, 0xfa, 0x18, 0x12, 0x04]);
  await page.click("#screen");
  await page.waitForFunction(() => document.documentElement.dataset.audio === "running");
  check(true, "the audio graph runs after a gesture");
  await runFrames(tone, 3);
  const toneDuring = await page.evaluate(() => document.documentElement.dataset.tone);
  await page.evaluate(() => {
    for (let i = 0; i < 20; ++i) document.querySelector("#step").click();
  });
  const toneAfter = await page.evaluate(() => document.documentElement.dataset.tone);
  check(toneDuring === "on" && toneAfter === "off", "the tone follows the sound timer",
        `${toneDuring} then ${toneAfter}`);

  // Settings survive a reload.
  await setSetting("profile", "schip1.0");
  await setSetting("ipf", "321");
  await setSetting("timing", "classic");
  await setSetting("colour-1", "#00ff00");
  await openPage();
  const kept = await page.evaluate(() => ["profile", "ipf", "timing", "colour-1"].map(
    (id) => document.querySelector(`#${id}`).value));
  check(JSON.stringify(kept) === JSON.stringify(["schip1.0", "321", "classic", "#00ff00"]),
        "settings survive a reload", kept.join(", "));
  await setSetting("timing", "realtime");

  // A faulty rom shows the desktop's text: a halt in the run, a refusal at the load. The
  // halting text is tavik-headless's, without the line that tells how to leave the program.
  const faults = [
    { name: "return.ch8", bytes: [0x60, 0x01, 0x00, 0xee] },
    { name: "refused.ch8", bytes: [0x2a, 0x2a, 0x00, 0xe0] },
    { name: "empty.ch8", bytes: [] },
  ];
  for (const fault of faults) {
    const rom = writeRom(fault.name, fault.bytes);
    const run = spawnSync(headless, ["--realtime", "--ipf", "10", rom], { encoding: "utf8" });
    const expected = (run.stdout + run.stderr).trim();
    await setSetting("profile", "chip48");
    if (fault.name === "return.ch8") await runFrames(rom, 2);
    else await openRefused(rom);
    const shown = await page.evaluate(() => document.querySelector("#message").hidden ? ""
      : document.querySelector("#message-text").textContent);
    check(shown !== "" && expected.includes(shown.trim()),
          `${fault.name}: the page shows the desktop's text`, `page: ${shown}\nheadless: ${expected}`);
  }

  // ?rom= opens a rom of the same site; a title with markup stays text.
  writeRom("<b>bold<b>.ch8", digits);
  await page.goto(`${origin}/?rom=roms/${encodeURIComponent("<b>bold<b>.ch8")}`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "yes");
  const named = await page.evaluate(() => [document.querySelector("#rom-name").textContent,
                                           document.querySelector("#rom-name b") === null]);
  check(named[0] === "<b>bold<b>.ch8" && named[1], "?rom= opens the rom, its name as text", named.join(" "));
  await page.goto(`${origin}/?rom=http://example.invalid/x.ch8`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "yes");
  check(await page.evaluate(() => !document.querySelector("#message").hidden),
        "?rom= of another site is refused");

  // The pacer under animation frames of a display's rates, each timestamp given by the test:
  // ten seconds make 600 frames whatever the rate.
  const paced = await browser.newPage();
  paced.on("pageerror", (error) => consoleErrors.push(String(error)));
  await paced.evaluateOnNewDocument(() => {
    let callbacks = [];
    window.requestAnimationFrame = (callback) => callbacks.push(callback);
    window.testAnimationFrame = (time) => {
      const due = callbacks;
      callbacks = [];
      for (const callback of due) callback(time);
    };
  });
  for (const rate of [60, 75, 120, 144, 240]) {
    await paced.goto(`${origin}/?rom=roms/chip48.ch8`);
    // Polled by a timer: the animation frames are the test's.
    await paced.waitForFunction(() => document.documentElement.dataset.ready === "yes",
                                { polling: 50 });
    const counted = await paced.evaluate((hz) => {
      const start = 1000;
      for (let tick = 0; tick <= 10 * hz; ++tick) window.testAnimationFrame(start + tick * 1000 / hz);
      return Number(/frame (\d+)/.exec(document.querySelector("#status").textContent)[1]);
    }, rate);
    check(Math.abs(counted - 600) <= 1, `${rate} Hz: ten seconds run 600 frames`, `${counted} frames`);
  }
  await paced.close();

  check(consoleErrors.length === 0, "no console error in the whole session", consoleErrors.join("\n"));
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
