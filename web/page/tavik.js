// Tavik in the browser: the page around tavik.wasm, the desktop's emulation core. The module
// runs one frame at a time; this script paces the frames, draws the cells, plays each frame's
// samples, reads the keys and keeps the settings and the save slot in local storage.

const framePeriod = 1000 / 60;
// A frame whose time is this close is run now rather than on the next animation frame: a 60 Hz
// display's timestamps jitter around the period, and waiting would run 0 then 2 frames.
const frameSlack = 1;
// After a long stall (a hidden tab) the page does not race to catch up.
const maxFramesAtOnce = 4;
const settingsKey = "tavik.settings";
const stateKey = "tavik.state";
// How often the frame counter is written while the game runs.
const statusPeriodMs = 500;
// How long a line of feedback stays: time to read it, by its length.
const feedbackMs = (text) => 2000 + 60 * text.length;

// The desktop's default keypad map, by key position.
const keyCodes = {
  KeyX: 0x0, Digit1: 0x1, Digit2: 0x2, Digit3: 0x3, KeyQ: 0x4, KeyW: 0x5, KeyE: 0x6, KeyA: 0x7,
  KeyS: 0x8, KeyD: 0x9, KeyZ: 0xa, KeyC: 0xb, Digit4: 0xc, KeyR: 0xd, KeyF: 0xe, KeyV: 0xf,
};
// The COSMAC VIP's keypad as it was laid out.
const keypadLayout = [0x1, 0x2, 0x3, 0xc, 0x4, 0x5, 0x6, 0xd, 0x7, 0x8, 0x9, 0xe, 0xa, 0x0, 0xb, 0xf];

const defaultSettings = {
  profile: "auto",
  timing: "realtime",
  ipf: 0,
  // The desktop's red on black, then two more for the second plane.
  colours: ["#000000", "#ff0000", "#ffaa00", "#ffffff"],
  volume: 50,
};

const $ = (id) => document.getElementById(id);

function toBase64(bytes) {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

function fromBase64(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

// The stored settings, each one that is missing, of the wrong type or out of range replaced by
// the default: storage is the user's to edit, and another version of the page may have written it.
function readSettings() {
  let stored = null;
  try {
    stored = JSON.parse(localStorage.getItem(settingsKey));
  } catch {
    stored = null;
  }
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) stored = {};
  const own = (key) => (Object.hasOwn(stored, key) ? stored[key] : undefined);
  const inRange = (value, low, high) =>
    typeof value === "number" && Number.isFinite(value) && value >= low && value <= high;
  const colourOk = (c) => typeof c === "string" && /^#[0-9a-f]{6}$/i.test(c);
  const colours = own("colours");
  const ipf = own("ipf");
  const volume = own("volume");
  const profile = own("profile");
  return {
    profile: typeof profile === "string" ? profile : defaultSettings.profile,
    timing: own("timing") === "classic" || own("timing") === "realtime" ? own("timing")
      : defaultSettings.timing,
    ipf: inRange(ipf, 0, 10000) ? Math.trunc(ipf) : defaultSettings.ipf,
    colours: Array.isArray(colours) && colours.length === 4 && colours.every(colourOk)
      ? [...colours] : [...defaultSettings.colours],
    volume: inRange(volume, 0, 100) ? volume : defaultSettings.volume,
  };
}

function writeSettings(settings) {
  localStorage.setItem(settingsKey, JSON.stringify(settings));
}

// The WASI calls the C library links; nothing here writes files, so each one refuses.
const wasiRefusal = 52; // ENOSYS
const wasi = {
  fd_close: () => wasiRefusal,
  fd_seek: () => wasiRefusal,
  fd_write: () => wasiRefusal,
};

class Core {
  constructor(instance) {
    this.x = instance.exports;
    this.x._initialize();
    this.machine = this.x.tavik_create();
  }
  bytes(pointer, length) { return new Uint8Array(this.x.memory.buffer, pointer, length); }
  text(pointer, length) {
    if (pointer === 0) return null;
    const memory = new Uint8Array(this.x.memory.buffer);
    let end = pointer;
    if (length === undefined) while (memory[end] !== 0) ++end;
    else end = pointer + length;
    return new TextDecoder().decode(memory.subarray(pointer, end));
  }
  profiles() {
    const list = [];
    for (let i = 0; i < this.x.tavik_profile_count(); ++i) {
      list.push({ value: i, name: this.text(this.x.tavik_profile_name(i)),
                  displayName: this.text(this.x.tavik_profile_display_name(i)) });
    }
    return list;
  }
  // Puts the rom's bytes into the module; returns the size given, which may exceed the buffer.
  putRom(rom) {
    const buffer = this.bytes(this.x.tavik_rom_buffer(this.machine), this.x.tavik_rom_buffer_size());
    buffer.set(rom.subarray(0, buffer.length));
    return rom.length;
  }
  lookup(size) {
    if (!this.x.tavik_lookup(this.machine, size)) return null;
    const m = this.machine;
    return { title: this.text(this.x.tavik_info_title(m), this.x.tavik_info_title_length(m)),
             profile: this.x.tavik_info_profile(m), tickrate: this.x.tavik_info_tickrate(m) };
  }
  load(size, seed) { return this.text(this.x.tavik_load_rom(this.machine, size, seed >>> 0)); }
  // What loading the rom in the buffer as `profile` would be refused with, or null; the running
  // machine is left alone.
  refusal(size, profile, automatic) {
    return this.text(this.x.tavik_rom_refusal(this.machine, size, profile, automatic ? 1 : 0));
  }
  // With `automatic`, the rom also gets what the database says of it for that profile.
  setProfile(profile, automatic) { this.x.tavik_set_profile(this.machine, profile, automatic ? 1 : 0); }
  restoreRomSettings(automatic) { this.x.tavik_restore_rom_settings(this.machine, automatic ? 1 : 0); }
  setRealTime(on) { this.x.tavik_set_real_time(this.machine, on ? 1 : 0); }
  setInstructionsPerFrame(count) { this.x.tavik_set_instructions_per_frame(this.machine, count); }
  setKeypad(mask) { this.x.tavik_set_keypad(this.machine, mask); }
  runFrame(sampleRate) { return this.x.tavik_run_frame(this.machine, sampleRate); }
  halted() { return this.x.tavik_halted(this.machine) !== 0; }
  message() { return this.text(this.x.tavik_message(this.machine)); }
  view() {
    const width = this.x.tavik_width(this.machine);
    const height = this.x.tavik_height(this.machine);
    return { width, height, cells: this.bytes(this.x.tavik_cells(this.machine), width * height) };
  }
  audio() {
    const length = this.x.tavik_audio_length(this.machine);
    return new Float32Array(this.x.memory.buffer, this.x.tavik_audio(this.machine), length);
  }
  saveState() {
    const size = this.x.tavik_save_state(this.machine);
    return this.bytes(this.x.tavik_state_buffer(this.machine, size), size).slice();
  }
  loadState(state) {
    this.bytes(this.x.tavik_state_buffer(this.machine, state.length), state.length).set(state);
    return this.text(this.x.tavik_load_state(this.machine));
  }
}

// Web Audio, started by the first gesture as browsers require: each frame's samples are queued
// right after the previous frame's, a little ahead of the clock.
class Sound {
  constructor() { this.context = null; this.gain = null; this.next = 0; }
  start() {
    if (this.context === null) {
      this.context = new AudioContext();
      this.gain = this.context.createGain();
      this.gain.connect(this.context.destination);
    }
    if (this.context.state === "suspended") this.context.resume();
  }
  get sampleRate() { return this.context?.sampleRate ?? 48000; }
  get running() { return this.context?.state === "running"; }
  setVolume(volume) { if (this.gain) this.gain.gain.value = volume / 100; }
  play(samples) {
    if (!this.running || samples.length === 0) return;
    const lead = 0.05;
    const now = this.context.currentTime;
    if (this.next < now || this.next > now + 4 * lead) this.next = now + lead;
    const buffer = this.context.createBuffer(1, samples.length, this.context.sampleRate);
    buffer.copyToChannel(samples, 0);
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.gain);
    source.start(this.next);
    this.next += buffer.duration;
  }
}

class Page {
  constructor(core) {
    this.core = core;
    this.settings = readSettings();
    this.sound = new Sound();
    this.keyboardKeys = 0;
    this.touchKeys = 0;
    this.rom = null; // { bytes, name }
    this.paused = false;
    this.frames = 0;
    this.lastTime = null;
    this.owed = 0;
    this.canvas = $("display");
    this.context2d = this.canvas.getContext("2d");
    this.image = null;
    this.pixels = null; // the image's pixels, one 32-bit word each
    this.shown = null; // the cells the canvas holds, or null when it must be drawn
    this.feedbackTimer = 0;
    this.statusTime = -Infinity; // when the frame counter was last written
    this.buildControls();
    this.applySettings();
    new ResizeObserver(() => this.layout()).observe($("screen"));
    requestAnimationFrame((time) => this.tick(time));
  }

  buildControls() {
    const profile = $("profile");
    profile.append(new Option("Automatic", "auto"));
    for (const p of this.core.profiles()) profile.append(new Option(p.displayName, p.name));
    for (const key of keypadLayout) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = key.toString(16).toUpperCase();
      const hold = (down) => (event) => {
        event.preventDefault();
        this.touchKeys = down ? this.touchKeys | 1 << key : this.touchKeys & ~(1 << key);
        button.classList.toggle("held", down);
        this.updateKeypad();
      };
      button.addEventListener("pointerdown", hold(true));
      for (const up of ["pointerup", "pointercancel", "pointerleave"]) {
        button.addEventListener(up, hold(false));
      }
      $("keypad").append(button);
    }
    // Any gesture may start the sound.
    for (const gesture of ["pointerdown", "keydown"]) {
      window.addEventListener(gesture, () => this.startSound(), { capture: true });
    }
    window.addEventListener("keydown", (event) => this.key(event, true));
    window.addEventListener("keyup", (event) => this.key(event, false));
    window.addEventListener("blur", () => { this.keyboardKeys = 0; this.updateKeypad(); });
    // The input is emptied each time, so that the same file picked again (rebuilt, say) is read
    // again.
    $("open").addEventListener("click", () => {
      $("rom-file").value = "";
      $("rom-file").click();
    });
    $("rom-file").addEventListener("change", async (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (file) this.open(new Uint8Array(await file.arrayBuffer()), file.name);
    });
    const screen = $("screen");
    screen.addEventListener("dragover", (event) => {
      event.preventDefault();
      screen.classList.add("dropping");
    });
    screen.addEventListener("dragleave", () => screen.classList.remove("dropping"));
    screen.addEventListener("drop", async (event) => {
      event.preventDefault();
      screen.classList.remove("dropping");
      const file = event.dataTransfer.files[0];
      if (file) this.open(new Uint8Array(await file.arrayBuffer()), file.name);
    });
    $("pause").addEventListener("click", () => this.setPaused(!this.paused));
    $("step").addEventListener("click", () => { if (this.paused && this.rom) this.runFrames(1); });
    $("restart").addEventListener("click", () => this.restartOrTell());
    $("message-restart").addEventListener("click", () => this.restartOrTell());
    $("save").addEventListener("click", () => this.saveState());
    $("load").addEventListener("click", () => this.loadState());
    const changed = () => {
      this.settings = {
        profile: $("profile").value,
        timing: $("timing").value,
        ipf: Math.min(10000, Math.max(0, Math.trunc(Number($("ipf").value)) || 0)),
        colours: [0, 1, 2, 3].map((i) => $(`colour-${i}`).value),
        volume: Number($("volume").value),
      };
      writeSettings(this.settings);
      this.applySettings();
    };
    for (const id of ["profile", "timing", "ipf", "colour-0", "colour-1", "colour-2", "colour-3",
                      "volume"]) {
      $(id).addEventListener("change", changed);
    }
    $("volume").addEventListener("input", changed);
  }

  // Shows the settings and hands the machine's to the core; a new profile restarts the rom.
  applySettings() {
    const s = this.settings;
    $("profile").value = s.profile;
    if ($("profile").value !== s.profile) $("profile").value = s.profile = "auto";
    $("timing").value = s.timing;
    $("ipf").value = s.ipf;
    s.colours.forEach((colour, i) => { $(`colour-${i}`).value = colour; });
    $("volume").value = s.volume;
    this.sound.setVolume(s.volume);
    // Each colour as an image's pixel word: red in the lowest byte, as ImageData lays it out on
    // the little-endian machines browsers run on.
    this.palette = s.colours.map((c) => {
      const [red, green, blue] = [1, 3, 5].map((at) => parseInt(c.slice(at, at + 2), 16));
      return (0xff000000 | blue << 16 | green << 8 | red) >>> 0;
    });
    this.shown = null;
    this.core.setRealTime(s.timing === "realtime");
    const picked = this.pick();
    if (this.rom && picked.profile !== this.rom.profile) this.restartOrTell();
    else this.core.setInstructionsPerFrame(picked.ipf);
    this.draw();
  }

  // The profile and instructions per frame that the settings and the database choose.
  pick() {
    const profiles = this.core.profiles();
    const info = this.rom?.info;
    let profile = profiles.find((p) => p.name === this.settings.profile)?.value;
    let ipf = this.settings.ipf;
    if (profile === undefined) profile = info && info.profile >= 0 ? info.profile : 0;
    if (ipf === 0 && this.settings.profile === "auto" && info && info.tickrate > 0) {
      ipf = info.tickrate;
    }
    return { profile, ipf };
  }

  startSound() {
    $("sound-hint").hidden = true;
    this.sound.start();
    this.sound.setVolume(this.settings.volume);
    const audio = () => { document.documentElement.dataset.audio = this.sound.context.state; };
    this.sound.context.onstatechange = audio;
    audio();
  }

  key(event, down) {
    const key = keyCodes[event.code];
    if (key === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.target instanceof HTMLInputElement && event.target.type !== "range") return;
    event.preventDefault();
    this.keyboardKeys = down ? this.keyboardKeys | 1 << key : this.keyboardKeys & ~(1 << key);
    this.updateKeypad();
  }

  updateKeypad() { this.core.setKeypad(this.keyboardKeys | this.touchKeys); }

  // Opens a rom; one that is refused leaves the game that runs as it was, and says why.
  open(bytes, name) {
    const running = this.rom;
    const size = this.core.putRom(bytes);
    this.rom = { bytes, name, info: this.core.lookup(size), profile: -1 };
    const refusal = this.restart();
    if (refusal === null) {
      $("rom-name").textContent = name;
      $("rom-title").textContent = this.rom.info ? this.rom.info.title : "";
      document.title = `${name} - Tavik`;
      return;
    }
    this.rom = running;
    if (running) {
      this.core.lookup(this.core.putRom(running.bytes));
      this.showFeedback(`${name}: ${refusal}`);
    } else {
      $("hint").hidden = true;
      this.showMessage(refusal);
    }
  }

  // Starts the rom over as the settings pick. A rom that would be refused leaves the machine as
  // it was: the refusal is returned, or null when the rom runs.
  restart() {
    if (!this.rom) return null;
    const picked = this.pick();
    const size = this.core.putRom(this.rom.bytes);
    const automatic = this.settings.profile === "auto";
    const refusal = this.core.refusal(size, picked.profile, automatic);
    if (refusal !== null) return refusal;
    this.core.setProfile(picked.profile, automatic);
    this.core.setInstructionsPerFrame(picked.ipf);
    this.rom.profile = picked.profile;
    this.core.load(size, Math.floor(Date.now() / 1000));
    this.frames = 0;
    $("hint").hidden = true;
    this.showMessage(null);
    this.updateKeypad();
    this.draw();
    this.showStatus(true);
    return null;
  }

  // A restart asked for by the user or the settings: a refusal is told, the game goes on.
  restartOrTell() {
    const refusal = this.restart();
    if (refusal !== null) this.showFeedback(refusal);
  }

  setPaused(paused) {
    this.paused = paused;
    $("pause").textContent = paused ? "Resume" : "Pause";
    this.showStatus(true);
  }

  // The frame counter and the pause. While the game runs the counter is written twice a second
  // unless `now` asks for it: a line of text changed every frame made the browser lay out and
  // paint the page every frame, which cost more than the game.
  showStatus(now = false) {
    const time = performance.now();
    if (!now && !this.paused && time - this.statusTime < statusPeriodMs) return;
    this.statusTime = time;
    const state = this.paused ? "paused" : "";
    $("status").textContent = this.rom ? `frame ${this.frames} ${state}` : state;
  }

  // The fault box; its Restart is offered while there is a rom to restart.
  showMessage(text) {
    $("message").hidden = text === null;
    $("message-text").textContent = text ?? "";
    $("message-restart").hidden = this.rom === null;
  }

  // A line of feedback beside the frame counter, kept long enough to read.
  showFeedback(text) {
    const feedback = $("feedback");
    feedback.textContent = text;
    feedback.hidden = false;
    clearTimeout(this.feedbackTimer);
    this.feedbackTimer = setTimeout(() => { feedback.hidden = true; }, feedbackMs(text));
  }

  // The slot keeps the rom beside the state, so that a restart after a load has it.
  saveState() {
    if (!this.rom) return;
    const slot = { name: this.rom.name, rom: toBase64(this.rom.bytes),
                   state: toBase64(this.core.saveState()) };
    try {
      localStorage.setItem(stateKey, JSON.stringify(slot));
    } catch (error) {
      this.showFeedback(`The state cannot be saved: ${error.message}`);
      return;
    }
    this.showFeedback("State saved");
  }

  loadState() {
    let slot = null;
    try {
      const stored = JSON.parse(localStorage.getItem(stateKey));
      slot = { name: String(stored.name), rom: fromBase64(stored.rom),
               state: fromBase64(stored.state) };
    } catch {
      this.showFeedback("No saved state");
      return;
    }
    const refusal = this.core.loadState(slot.state);
    if (refusal !== null) {
      this.showFeedback(`The saved state cannot be loaded: ${refusal}`);
      return;
    }
    const bytes = slot.rom;
    const size = this.core.putRom(bytes);
    const info = this.core.lookup(size);
    this.core.restoreRomSettings(this.settings.profile === "auto");
    this.rom = { bytes, name: slot.name, info, profile: this.pick().profile };
    $("rom-name").textContent = this.rom.name;
    $("rom-title").textContent = info ? info.title : "";
    $("hint").hidden = true;
    this.showMessage(null);
    this.draw();
    this.showFeedback("State loaded");
  }

  // The pacer: the frames owed by the clock, 60 a second whatever the display's rate.
  tick(time) {
    requestAnimationFrame((next) => this.tick(next));
    if (this.lastTime === null) this.lastTime = time;
    this.owed += time - this.lastTime;
    this.lastTime = time;
    let due = Math.floor((this.owed + frameSlack) / framePeriod);
    this.owed -= due * framePeriod;
    if (due > maxFramesAtOnce) {
      due = 1;
      this.owed = 0;
    }
    if (due > 0 && this.rom && !this.paused && !this.core.halted()) this.runFrames(due);
  }

  runFrames(count) {
    if (this.frames === 0) performance.mark("tavik-first-frame");
    let sounding = false;
    for (let i = 0; i < count && !this.core.halted(); ++i) {
      this.core.runFrame(this.sound.sampleRate);
      const samples = this.core.audio();
      sounding ||= samples.some((sample) => sample !== 0);
      this.sound.play(samples);
      ++this.frames;
    }
    const tone = sounding ? "on" : "off";
    if (document.documentElement.dataset.tone !== tone) document.documentElement.dataset.tone = tone;
    const halted = this.core.halted();
    if (halted) this.showMessage(this.core.message());
    this.draw();
    this.showStatus(halted);
  }

  // Puts the cells into the canvas, one pixel each, when they or their colours changed; the
  // browser scales the canvas (pixelated) to the size that layout() gives it.
  draw() {
    const view = this.core.view();
    if (this.canvas.width !== view.width || this.canvas.height !== view.height) {
      this.canvas.width = view.width;
      this.canvas.height = view.height;
      this.image = new ImageData(view.width, view.height);
      this.pixels = new Uint32Array(this.image.data.buffer);
      this.shown = null;
      Object.assign(this.canvas.dataset, { columns: view.width, rows: view.height });
      this.layout();
    }
    if (this.shown !== null && this.shown.every((cell, i) => cell === view.cells[i])) return;
    const words = this.palette;
    for (let i = 0; i < view.cells.length; ++i) this.pixels[i] = words[view.cells[i] & 3];
    this.context2d.putImageData(this.image, 0, 0);
    this.shown = view.cells.slice();
  }

  // Sizes the canvas to whole squares of device pixels a cell, the largest that fit, centred, so
  // that the cells stay crisp.
  layout() {
    const scale = window.devicePixelRatio || 1;
    const screen = $("screen");
    const width = Math.round(screen.clientWidth * scale);
    const height = Math.round(screen.clientHeight * scale);
    const cell = Math.max(1, Math.floor(Math.min(width / this.canvas.width,
                                                 height / this.canvas.height)));
    const left = Math.floor((width - cell * this.canvas.width) / 2);
    const top = Math.floor((height - cell * this.canvas.height) / 2);
    Object.assign(this.canvas.style, {
      left: `${left / scale}px`, top: `${top / scale}px`,
      width: `${cell * this.canvas.width / scale}px`, height: `${cell * this.canvas.height / scale}px`,
    });
  }
}

// Opens the rom that ?rom=PATH names, from this site only.
async function openLinkedRom(page) {
  const path = new URLSearchParams(location.search).get("rom");
  if (path === null) return;
  const url = new URL(path, location.href);
  if (url.origin !== location.origin) {
    page.showMessage("Cannot open rom: ?rom= names a file of this site only.");
    return;
  }
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    page.open(new Uint8Array(await response.arrayBuffer()), decodeURIComponent(url.pathname.split("/").pop()));
    // Browsers start no sound before a gesture, and a shared link gives none.
    if (page.rom !== null && !page.sound.running) $("sound-hint").hidden = false;
  } catch (error) {
    page.showMessage(`Cannot open rom: ${error.message}`);
  }
}

// The module, fetched as bytes rather than streamed, which needs the server to know wasm's
// media type; what failed is thrown as the page says it.
async function loadModule() {
  let response;
  try {
    response = await fetch("tavik.wasm");
  } catch (error) {
    throw new Error(`tavik.wasm could not be fetched (${error.message}).`);
  }
  if (!response.ok) {
    throw new Error(`tavik.wasm could not be loaded (${response.status} ${response.statusText}).`);
  }
  try {
    const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(),
                                                       { wasi_snapshot_preview1: wasi });
    return new Core(instance);
  } catch (error) {
    throw new Error(`tavik.wasm is not a module this page can run (${error.message}).`);
  }
}

let core = null;
try {
  core = await loadModule();
} catch (error) {
  window.tavikCannotStart(error.message);
}
if (core !== null) {
  const page = new Page(core);
  await openLinkedRom(page);
  document.documentElement.dataset.ready = "yes";
}
