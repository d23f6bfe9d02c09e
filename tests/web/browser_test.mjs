// The browser version in Debian's Chromium, headless, over the DevTools protocol: the page as a
// user drives it, its canvas compared with tavik-headless on the same rom.
//   node browser_test.mjs WEB_FOLDER TAVIK_HEADLESS FIXTURE_WEB_FOLDER FIXTURE_ROMS
// The fixture's web folder is the page built with the fixture's own roms (served under
// /fixture/, its roms under /fixture/roms/).
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serveFolder } from "./serve_folder.mjs";

const [webFolder, headless, fixtureFolder, fixtureRoms] = process.argv.slice(2);
const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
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

// The web folder, the test's roms under /roms/, and under /broken/ the folder without its module.
const { server, origin } = await serveFolder(webFolder, (pathname) => {
  if (pathname.startsWith("/fixture/roms/")) return path.join(fixtureRoms, path.basename(pathname));
  if (pathname.startsWith("/fixture/")) {
    return path.join(fixtureFolder, pathname === "/fixture/" ? "index.html" : path.basename(pathname));
  }
  if (pathname.startsWith("/roms/")) return path.join(scratch, decodeURIComponent(path.basename(pathname)));
  if (pathname === "/broken/tavik.wasm") return path.join(scratch, "no-such-module.wasm");
  if (pathname.startsWith("/broken/")) {
    return path.join(webFolder, pathname === "/broken/" ? "index.html" : path.basename(pathname));
  }
  return undefined;
});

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

// Picks `file` in the file chooser that the page's Open rom button opens.
async function pickFile(on, file) {
  const [chooser] = await Promise.all([on.waitForFileChooser(), on.click("#open")]);
  await chooser.accept([file]);
}

async function openPage(query = "") {
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "yes");
}

// Opens `rom` through Open rom's file chooser while paused, then steps `frames` frames. A rom
// `refused` is waited for by its refusal instead of its name: in the feedback beside a game
// that runs ("feedback"), or in the fault box where none does ("box").
async function runFrames(rom, frames, { refused = null } = {}) {
  if ((await page.$eval("#pause", (b) => b.textContent)) === "Pause") await page.click("#pause");
  await pickFile(page, rom);
  if (refused !== null) {
    await page.waitForFunction((name, where) => where === "box"
      ? !document.querySelector("#message").hidden
      : !document.querySelector("#feedback").hidden &&
        document.querySelector("#feedback").textContent.startsWith(`${name}:`),
    {}, path.basename(rom), refused);
    return;
  }
  await page.waitForFunction((name) => document.querySelector("#rom-name").textContent === name,
                             {}, path.basename(rom));
  await stepFrames(frames);
}

async function stepFrames(frames) {
  await page.evaluate((count) => {
    for (let i = 0; i < count; ++i) document.querySelector("#step").click();
  }, frames);
}

// The state in the page's storage, as a file for tavik-headless.
async function storedState(name) {
  const state = await page.evaluate(() => JSON.parse(localStorage.getItem("tavik.state")).state);
  const file = path.join(scratch, name);
  writeFileSync(file, Buffer.from(state, "base64"));
  return file;
}

// The display as the page shows it, read from a screenshot of the canvas as the browser scaled
// it: each cell's centre, its colour's index in the palette, rows of digits. A cell that is not
// a whole number of pixels wide, or a picture that is not one colour a cell, reads as "?".
async function canvasCells(on = page) {
  const box = await (await on.$("#display")).boundingBox();
  const shot = await on.screenshot({ encoding: "base64", clip: box });
  return on.evaluate(async (png) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data;
    const { columns, rows } = document.querySelector("#display").dataset;
    const cell = image.width / Number(columns);
    if (!Number.isInteger(cell) || image.height !== cell * Number(rows)) return ["?"];
    const palette = [0, 1, 2, 3].map((i) => document.querySelector(`#colour-${i}`).value);
    const hex = (x, y) => "#" + [0, 1, 2].map((c) =>
      pixels[4 * (y * image.width + x) + c].toString(16).padStart(2, "0")).join("");
    const lines = [];
    for (let y = 0; y < Number(rows); ++y) {
      let line = "";
      for (let x = 0; x < Number(columns); ++x) {
        const colour = hex(x * cell + Math.floor(cell / 2), y * cell + Math.floor(cell / 2));
        // The cell's corners too: a smoothed scale blends them into the neighbours.
        const whole = [[0, 0], [cell - 1, 0], [0, cell - 1], [cell - 1, cell - 1]].every(
          ([dx, dy]) => hex(x * cell + dx, y * cell + dy) === colour);
        line += whole ? String(palette.indexOf(colour)) : "?";
      }
      lines.push(line);
    }
    return lines;
  }, shot);
}

// The colour of the cell at column `x`, row `y` as the page shows it ("#rrggbb"), read from a
// screenshot of the cell's centre.
async function cellColour(x, y) {
  const box = await (await page.$("#display")).boundingBox();
  const cell = box.width / Number(await page.$eval("#display", (d) => d.dataset.columns));
  const shot = await page.screenshot({ encoding: "base64", clip: {
    x: box.x + (x + 0.5) * cell, y: box.y + (y + 0.5) * cell, width: 1, height: 1 } });
  return page.evaluate(async (png) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(1, 1);
    const g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    const pixel = g.getImageData(0, 0, 1, 1).data;
    return "#" + [0, 1, 2].map((c) => pixel[c].toString(16).padStart(2, "0")).join("");
  }, shot);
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

  // The canvas is drawn only when the cells or their colours changed: a rom that draws one
  // digit and then waits draws once, one that draws every frame draws every frame.
  await page.evaluate(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.testDraws = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      ++window.testDraws;
      return put.apply(this, args);
    };
  });
  const draws = async (steps) => page.evaluate((count) => {
    const before = window.testDraws;
    for (let i = 0; i < count; ++i) document.querySelector("#step").click();
    return window.testDraws - before;
  }, steps);
  await setSetting("profile", "chip8");
  await setSetting("ipf", "15");
  await runFrames(writeRom("still.ch8", [0x60, 0x00, 0xf0, 0x29, 0xd0, 0x05, 0x12, 0x06]), 0);
  const stillFirst = await draws(1);
  const stillLater = await draws(20);
  await runFrames(writeRom("moving.ch8", digits), 0);
  const moving = await draws(10);
  const recoloured = await page.evaluate(() => {
    const before = window.testDraws;
    const colour = document.querySelector("#colour-1");
    colour.value = "#00ffff";
    colour.dispatchEvent(new Event("change"));
    return window.testDraws - before;
  });
  await setSetting("colour-1", "#ff0000");
  check(stillFirst === 1 && stillLater === 0 && moving === 10 && recoloured === 1,
        "the canvas is drawn when the cells or the colours change, and only then",
        `still: ${stillFirst} then ${stillLater}; moving: ${moving} in 10 frames; ` +
        `recoloured: ${recoloured}`);

  // Reduce flicker, frame by frame, on a cell drawn in one frame and erased in the next (the
  // COSMAC VIP's vblank wait ends a frame at each draw), in red on black: off, it goes dark at
  // once; held, it stays one frame more; faded, it dims by a quarter of its colour a frame.
  const blink = writeRom("blink.ch8", [0x60, 0x00, 0xa2, 0x0a, 0xd0, 0x01, 0xd0, 0x01,
                                       0x12, 0x08, 0x80]);
  const flickerCases = [
    { flicker: "off", colours: ["#ff0000", "#000000", "#000000"] },
    { flicker: "hold", colours: ["#ff0000", "#ff0000", "#000000", "#000000"] },
    { flicker: "fade", colours: ["#ff0000", "#bf0000", "#800000", "#400000", "#000000", "#000000"] },
  ];
  for (const c of flickerCases) {
    await setSetting("flicker", c.flicker);
    await runFrames(blink, 0);
    const seen = [];
    for (let frame = 0; frame < 8; ++frame) {
      await stepFrames(1);
      seen.push(await cellColour(0, 0));
    }
    const fromLit = seen.slice(seen.indexOf("#ff0000")).slice(0, c.colours.length);
    check(JSON.stringify(fromLit) === JSON.stringify(c.colours),
          `Reduce flicker ${c.flicker}: the erased cell's colour frame by frame`,
          `seen: ${seen.join(" ")}\nexpected from the lit frame: ${c.colours.join(" ")}`);
  }
  await setSetting("flicker", "off");

  // The buzzer colour: around the display of a rom whose entry names a buzzer and a silence
  // colour (the fixture's own roms), the silence colour before its sound, the buzzer colour
  // while its sound timer runs and the silence colour after; black when turned off.
  await openPage("fixture/");
  await runFrames(path.join(fixtureRoms, "buzzer.ch8"), 0);
  const backdrop = () => page.$eval("#screen", (s) => getComputedStyle(s).backgroundColor);
  const backdrops = [await backdrop()];
  await stepFrames(1);
  backdrops.push(await backdrop());
  await stepFrames(40);
  backdrops.push(await backdrop());
  await page.click("#restart");
  await stepFrames(1);
  await page.$eval("#buzzer", (box) => box.click());
  backdrops.push(await backdrop());
  await page.$eval("#buzzer", (box) => box.click());
  backdrops.push(await backdrop());
  check(JSON.stringify(backdrops) === JSON.stringify(
          ["rgb(16, 32, 48)", "rgb(255, 170, 0)", "rgb(16, 32, 48)", "rgb(0, 0, 0)",
           "rgb(255, 170, 0)"]),
        "the rom's buzzer colour around the display while it sounds, its silence colour after, " +
        "neither when turned off", backdrops.join(" "));
  await openPage();
  check(await backdrop() === "rgb(0, 0, 0)", "a rom that names no colours keeps black around it");

  // A rom's own settings: "This rom only" keeps the choices shown for the rom alone, by its
  // SHA-1, over the settings for all roms; they come back with the rom after a reload, another
  // rom plays on the settings for all roms, and "Use the database's settings for this rom"
  // removes them. A choice stored badly is the settings for all roms'.
  await setSetting("ipf", "15");
  const ownRom = writeRom("own.ch8", digits);
  const otherRom = writeRom("other.ch8", [...digits, 0x00]);
  const romSettings = async () => page.evaluate(() => ({
    scope: document.querySelector("#scope").value,
    ipf: document.querySelector("#ipf").value,
    timing: document.querySelector("#timing").value,
    colour: document.querySelector("#colour-1").value,
    title: document.title,
    kept: Object.keys(localStorage).filter((key) => key.startsWith("tavik.rom.")),
    allRomsIpf: JSON.parse(localStorage.getItem("tavik.settings")).ipf,
  }));
  const ownTitle = /, 33 per frame, own settings\)$/;
  await runFrames(ownRom, 0);
  await setSetting("scope", "rom");
  await setSetting("ipf", "33");
  await setSetting("colour-1", "#00ff00");
  await stepFrames(2);
  const ownColour = await cellColour(0, 0);
  const set = await romSettings();
  await openPage();
  await runFrames(ownRom, 0);
  const reloaded = await romSettings();
  await runFrames(otherRom, 2);
  const otherColour = await cellColour(0, 0);
  const other = await romSettings();
  await runFrames(ownRom, 0);
  const back = await romSettings();
  await page.$eval("#use-database", (button) => button.click());
  const removed = await romSettings();
  await openPage();
  await runFrames(ownRom, 0);
  const removedReloaded = await romSettings();
  await page.evaluate((key) => localStorage.setItem(key, '{"ipf": "x", "timing": "classic"}'),
                      set.kept[0]);
  await openPage();
  await runFrames(ownRom, 0);
  const badlyStored = await romSettings();
  await page.$eval("#use-database", (button) => button.click());
  check(set.scope === "rom" && set.kept.length === 1 && /^tavik\.rom\.[0-9a-f]{40}$/.test(set.kept[0]) &&
        ownTitle.test(set.title) && set.allRomsIpf === 15,
        "This rom only keeps the rom's choice by its SHA-1, the title says so, all roms keep theirs",
        JSON.stringify(set));
  check(reloaded.scope === "rom" && reloaded.ipf === "33" && ownTitle.test(reloaded.title) &&
        reloaded.colour === "#00ff00",
        "the rom's own settings come back with it after a reload", JSON.stringify(reloaded));
  check(other.scope === "all" && other.ipf === "15" && !other.title.includes("own settings"),
        "another rom plays on the settings for all roms", JSON.stringify(other));
  check(ownColour === "#00ff00" && otherColour === "#ff0000",
        "a rom's own colours draw it alone", `${ownColour} / ${otherColour}`);
  check(back.scope === "rom" && back.ipf === "33" && removed.scope === "all" &&
        removed.ipf === "15" && removed.kept.length === 0 && !removed.title.includes("own settings") &&
        removedReloaded.scope === "all" && removedReloaded.ipf === "15",
        "Use the database's settings removes the rom's own, for good",
        `${JSON.stringify(back)}\n${JSON.stringify(removed)}\n${JSON.stringify(removedReloaded)}`);
  check(badlyStored.scope === "rom" && badlyStored.ipf === "15" && badlyStored.timing === "classic" &&
        badlyStored.title.includes("own settings"),
        "a rom's own choice stored badly is the settings for all roms', the others are kept",
        JSON.stringify(badlyStored));
  await setSetting("timing", "realtime");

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

  // A faulty rom shows the desktop's text: a halt in the run in the fault box, a refusal at the
  // load in the fault box when no game runs and as feedback while one does. The halting text is
  // tavik-headless's, without the line that tells how to leave the program.
  const faults = [
    { name: "return.ch8", bytes: [0x60, 0x01, 0x00, 0xee], fresh: false },
    { name: "refused.ch8", bytes: [0x2a, 0x2a, 0x00, 0xe0], fresh: false },
    { name: "empty.ch8", bytes: [], fresh: false },
    { name: "refused.ch8", bytes: [0x2a, 0x2a, 0x00, 0xe0], fresh: true },
    { name: "empty.ch8", bytes: [], fresh: true },
  ];
  for (const fault of faults) {
    const rom = writeRom(fault.name, fault.bytes);
    const run = spawnSync(headless, ["--realtime", "--ipf", "10", rom], { encoding: "utf8" });
    const expected = (run.stdout + run.stderr).trim();
    if (fault.fresh) await openPage();
    await setSetting("profile", "chip48");
    const refused = fault.bytes.length === 0 || fault.bytes[0] === 0x2a;
    await runFrames(rom, 2, { refused: !refused ? null : fault.fresh ? "box" : "feedback" });
    const shown = await page.evaluate(() => {
      const feedback = document.querySelector("#feedback");
      if (!feedback.hidden) return feedback.textContent.replace(/^[^:]*: /, "");
      return document.querySelector("#message").hidden ? ""
        : document.querySelector("#message-text").textContent;
    });
    check(shown !== "" && expected.includes(shown.trim()),
          `${fault.name}${fault.fresh ? " on a fresh page" : ""}: the page shows the desktop's text`,
          `page: ${shown}\nheadless: ${expected}`);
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

  // A ?rom= link plays at once but silent, as browsers start no sound before a gesture: a hint
  // says so, and goes with the first click.
  await page.goto(`${origin}/?rom=roms/chip48.ch8`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "yes");
  const soundHint = await page.$eval("#sound-hint", (hint) => (hint.hidden ? "" : hint.textContent));
  await page.click("#screen");
  await page.waitForFunction(() => document.querySelector("#sound-hint").hidden);
  check(/click/i.test(soundHint) && /sound/i.test(soundHint),
        "a ?rom= link hints that a click starts the sound, until one does", soundHint);

  // Open rom is a button: Tab reaches it first, and Enter opens the file chooser.
  await openPage();
  await page.keyboard.press("Tab");
  const focused = await page.evaluate(() => `${document.activeElement.tagName} ${document.activeElement.textContent}`);
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
                                       page.keyboard.press("Enter")]);
  await chooser.accept([path.join(scratch, "chip48.ch8")]);
  await page.waitForFunction(() => document.querySelector("#rom-name").textContent === "chip48.ch8");
  check(focused === "BUTTON Open rom", "Tab reaches Open rom, a button, and Enter opens a rom", focused);

  // The same file picked again is read again: a rebuilt rom reloads, and Restart runs its new
  // bytes.
  await setSetting("profile", "chip48");
  await setSetting("ipf", "7");
  const rebuilt = writeRom("rebuilt.ch8", digits);
  await runFrames(rebuilt, 23);
  const firstBuild = await canvasCells();
  writeRom("rebuilt.ch8", [0x60, 0x08, 0xf0, 0x29, 0x61, 0x03, 0xd1, 0x15, 0x12, 0x08]);
  await pickFile(page, rebuilt);
  await page.waitForFunction(() => /^frame 0\b/.test(document.querySelector("#status").textContent));
  await page.evaluate(() => { for (let i = 0; i < 5; ++i) document.querySelector("#step").click(); });
  const secondBuild = await canvasCells();
  await page.click("#restart");
  await page.evaluate(() => { for (let i = 0; i < 5; ++i) document.querySelector("#step").click(); });
  const restartedBuild = await canvasCells();
  const expectedBuild = headlessCells(rebuilt, "chip48", 7, 5);
  check(JSON.stringify(secondBuild) !== JSON.stringify(firstBuild) &&
        JSON.stringify(secondBuild) === JSON.stringify(expectedBuild) &&
        JSON.stringify(restartedBuild) === JSON.stringify(expectedBuild),
        "the same file picked again runs its new bytes, and so does Restart",
        `page:\n${secondBuild.join("\n")}\nafter Restart:\n${restartedBuild.join("\n")}`);

  // A refused file leaves the game that runs as it was: its name, title and picture, the
  // frames to come, and Restart; also where the refused file would pick another profile (under
  // Automatic the XO-CHIP demo runs as XO-CHIP, an unknown file as Tavik's machine).
  const refusals = [
    { rom: writeRom("kept.ch8", digits), profile: "chip48", ipf: "7" },
    { rom: path.join(sourceRoot, "roms", "tavik-xo-demo.ch8"), profile: "auto", ipf: "0" },
  ];
  for (const c of refusals) {
    await setSetting("profile", c.profile);
    await setSetting("ipf", c.ipf);
    await runFrames(c.rom, 10);
    const keptTitle = await page.evaluate(() => [document.title, document.querySelector("#rom-name").textContent,
                                                 document.querySelector("#rom-title").textContent]);
    // Named after the case, so that the wait is for this refusal's feedback.
    const refused = writeRom(`not-a-rom-${refusals.indexOf(c)}.png`, [0x2a, 0x2a, 0x50, 0x4e, 0x47]);
    await runFrames(refused, 0, { refused: "feedback" });
    const refusedTitle = await page.evaluate(() => [document.title, document.querySelector("#rom-name").textContent,
                                                    document.querySelector("#rom-title").textContent,
                                                    document.querySelector("#message").hidden]);
    await page.evaluate(() => { for (let i = 0; i < 13; ++i) document.querySelector("#step").click(); });
    const goneOn = await canvasCells();
    await page.click("#restart");
    await page.evaluate(() => { for (let i = 0; i < 23; ++i) document.querySelector("#step").click(); });
    const restarted = await canvasCells();
    check(JSON.stringify(refusedTitle) === JSON.stringify([...keptTitle, true]) &&
          restarted.some((row) => /[1-3]/.test(row)) && JSON.stringify(goneOn) === JSON.stringify(restarted),
          `${path.basename(c.rom)}: a refused file leaves the running game, its title and its Restart as they were`,
          `${refusedTitle.join(", ")}\npage:\n${goneOn.join("\n")}\nafter Restart:\n${restarted.join("\n")}`);
  }
  await setSetting("profile", "chip48");
  await setSetting("ipf", "7");

  // Feedback stays readable while the game plays on: "State saved" outlives a second of frames,
  // then goes.
  await runFrames(writeRom("playing.ch8", digits), 0);
  await page.click("#pause");
  await page.click("#save");
  const savedAt = await page.evaluate(() => Number(/frame (\d+)/.exec(document.querySelector("#status").textContent)[1]));
  await page.waitForFunction((from) => Number(/frame (\d+)/.exec(document.querySelector("#status").textContent)[1]) >= from + 60,
                             {}, savedAt);
  const feedbackLater = await page.$eval("#feedback", (feedback) => (feedback.hidden ? "" : feedback.textContent));
  await page.waitForFunction(() => document.querySelector("#feedback").hidden, { timeout: 15000 });
  check(feedbackLater === "State saved", "feedback stays readable through a second of frames, then goes",
        feedbackLater);

  // Without its module, or opened as a file, the page says what failed and how to serve it,
  // and offers no control that would do nothing.
  const broken = await browser.newPage();
  for (const [url, what] of [[`${origin}/broken/`, /tavik\.wasm could not be loaded \(404/],
                             [`file://${path.resolve(webFolder, "index.html")}`, /opened as a file/]]) {
    await broken.goto(url);
    await broken.waitForFunction(() => document.documentElement.dataset.ready === "failed");
    const [text, disabled] = await broken.evaluate(() => [
      document.querySelector("#message").hidden ? "" : document.querySelector("#message-text").textContent,
      document.querySelector("#open").disabled]);
    check(what.test(text) && text.includes("scripts/web --serve") && disabled,
          `${url}: the page says what failed and how to serve it`, text);
  }
  await broken.close();

  // A phone's screen, on its side and upright: the whole keypad shows, beside or below the
  // display, and the display keeps a usable size.
  const phone = await browser.newPage();
  for (const view of [{ width: 844, height: 390, isLandscape: true },
                      { width: 667, height: 375, isLandscape: true },
                      { width: 390, height: 844, isLandscape: false }]) {
    await phone.setViewport({ ...view, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    await phone.goto(`${origin}/?rom=roms/chip48.ch8`);
    await phone.waitForFunction(() => document.documentElement.dataset.ready === "yes");
    const layout = await phone.evaluate(() => {
      const box = (element) => element.getBoundingClientRect();
      const keys = [...document.querySelectorAll("#keypad button")].map(box);
      const display = box(document.querySelector("#display"));
      const inside = (r) => r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth &&
        r.bottom <= innerHeight;
      const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      return { keys: keys.length, keysShown: keys.every(inside), displayShown: inside(display),
               displayWidth: display.width, apart: keys.every((key) => apart(key, display)) };
    });
    check(layout.keys === 16 && layout.keysShown && layout.displayShown && layout.displayWidth >= 256 &&
          layout.apart, `a ${view.width} x ${view.height} touch screen shows the whole keypad and the display`,
          JSON.stringify(layout));
  }
  await phone.close();

  // Stored settings that are garbage, of the wrong type or out of range: the page starts, each
  // bad value replaced by its default and each good one kept, and plays.
  const settingsPage = await browser.newPage();
  const settingsErrors = [];
  settingsPage.on("pageerror", (error) => settingsErrors.push(String(error)));
  const controls = ["profile", "timing", "ipf", "colour-0", "colour-1", "colour-2", "colour-3", "volume",
                    "flicker", "buzzer"];
  const startWith = async (stored) => {
    await settingsPage.goto(`${origin}/`);
    await settingsPage.evaluate((text) => {
      if (text === null) localStorage.removeItem("tavik.settings");
      else localStorage.setItem("tavik.settings", text);
    }, stored);
    await settingsPage.goto(`${origin}/?rom=roms/chip48.ch8`);
    await settingsPage.waitForFunction(() => document.documentElement.dataset.ready === "yes");
    await settingsPage.waitForFunction(() => /^frame [1-9]/.test(document.querySelector("#status").textContent));
    return settingsPage.evaluate((ids) => Object.fromEntries(ids.map((id) => {
      const control = document.querySelector(`#${id}`);
      return [id, control.type === "checkbox" ? control.checked : control.value];
    })), controls);
  };
  const defaults = await startWith(null);
  check(defaults.flicker === "off" && defaults.buzzer === true,
        "by default flicker is not reduced and the rom's buzzer colour is shown",
        JSON.stringify(defaults));
  const hostile = [
    { stored: "not json {", kept: {} },
    { stored: "", kept: {} },
    { stored: "null", kept: {} },
    { stored: "42", kept: {} },
    { stored: '"auto"', kept: {} },
    { stored: "[1, 2, 3, 4]", kept: {} },
    { stored: '{"profile": 7, "timing": 3, "ipf": "321", "colours": "red", "volume": "loud"}', kept: {} },
    { stored: '{"profile": null, "timing": null, "ipf": null, "colours": null, "volume": null}', kept: {} },
    { stored: '{"profile": "no-such-profile", "timing": "fast", "ipf": true, "volume": [50]}', kept: {} },
    { stored: '{"ipf": -1, "volume": 101}', kept: {} },
    { stored: '{"ipf": 10001, "volume": -0.5}', kept: {} },
    { stored: '{"ipf": 1e999, "volume": 1e999}', kept: {} },
    { stored: '{"colours": ["#000000", "#ff0000", "#ffaa00"]}', kept: {} },
    { stored: '{"colours": ["#000000", "#ff0000", "#ffaa00", "#fffffg"]}', kept: {} },
    { stored: '{"colours": [0, 1, 2, 3], "timing": {"classic": true}}', kept: {} },
    { stored: '{"__proto__": {"ipf": 5, "volume": 7}, "constructor": {"name": 1}}', kept: {} },
    { stored: '{"flicker": "blur", "buzzer": "no"}', kept: {} },
    { stored: '{"flicker": 2, "buzzer": 0}', kept: {} },
    { stored: '{"flicker": null, "buzzer": null}', kept: {} },
    { stored: '{"flicker": "toString", "buzzer": [false]}', kept: {} },
    { stored: '{"flicker": "fade", "buzzer": false}', kept: { flicker: "fade", buzzer: false } },
    { stored: '{"flicker": "hold", "buzzer": "x"}', kept: { flicker: "hold" } },
    { stored: '{"ipf": 321, "volume": "x", "timing": "classic", "profile": "schip1.1"}',
      kept: { ipf: "321", timing: "classic", profile: "schip1.1" } },
    { stored: '{"ipf": 12.7, "volume": 0, "colours": ["#00FF00", "#000000", "#111111", "#222222"]}',
      kept: { ipf: "12", volume: "0", "colour-0": "#00ff00", "colour-1": "#000000",
              "colour-2": "#111111", "colour-3": "#222222" } },
  ];
  for (const c of hostile) {
    const shown = await startWith(c.stored);
    const expected = { ...defaults, ...c.kept };
    check(JSON.stringify(shown) === JSON.stringify(expected) && settingsErrors.length === 0,
          `stored settings ${c.stored}: the page starts and plays with the defaults for what is bad`,
          `${JSON.stringify(shown)}\nexpected ${JSON.stringify(expected)}\n${settingsErrors.join("\n")}`);
  }
  await startWith(null);
  await settingsPage.close();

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
    const [counted, writes, elapsedMs] = await paced.evaluate((hz) => {
      const status = document.querySelector("#status");
      const observer = new MutationObserver(() => {});
      observer.observe(status, { childList: true, characterData: true, subtree: true });
      const start = 1000;
      const began = performance.now();
      for (let tick = 0; tick <= 10 * hz; ++tick) window.testAnimationFrame(start + tick * 1000 / hz);
      const written = observer.takeRecords().length;
      const elapsed = performance.now() - began;
      // Paused, the counter shows the frame reached.
      document.querySelector("#pause").click();
      return [Number(/frame (\d+)/.exec(status.textContent)[1]), written, elapsed];
    }, rate);
    check(Math.abs(counted - 600) <= 1, `${rate} Hz: ten seconds run 600 frames`, `${counted} frames`);
    // While the game runs the counter is written twice a second of real time, not every frame.
    check(writes <= Math.ceil(elapsedMs / 500) + 1,
          `${rate} Hz: the frame counter is not rewritten every frame`,
          `${writes} writes in ${elapsedMs.toFixed(0)} ms`);
  }
  await paced.close();

  check(consoleErrors.length === 0, "no console error in the whole session", consoleErrors.join("\n"));
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
