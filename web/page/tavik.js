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
// A rom's own choices, under its SHA-1.
const romChoicesKey = (sha1) => `tavik.rom.${sha1}`;
// What a rom may keep for itself.
const romChoiceNames = ["profile", "timing", "ipf", "colours"];
const stateKey = "tavik.state";
// How often the frame counter is written while the game runs.
const statusPeriodMs = 500;
// How long a line of feedback stays: time to read it, by its length.
const feedbackMs = (text) => 2000 + 60 * text.length;

// The COSMAC VIP's keypad as it was laid out.
const keypadLayout = [0x1, 0x2, 0x3, 0xc, 0x4, 0x5, 0x6, 0xd, 0x7, 0x8, 0x9, 0xe, 0xa, 0x0, 0xb, 0xf];

const defaultSettings = {
  profile: "auto",
  timing: "auto",
  ipf: 0,
  // The desktop's red on black, then two more for the second plane.
  colours: ["#000000", "#ff0000", "#ffaa00", "#ffffff"],
  volume: 50,
  // Reduce flicker (off, hold, fade), as on the desktop, for roms in real time.
  flicker: "off",
  // The colour around the display while a rom's sound plays and while it is silent, for the
  // roms whose authors named them.
  buzzer: true,
};

const flickerValues = { off: 0, hold: 1, fade: 2 };

const $ = (id) => document.getElementById(id);

function toBase64(bytes) {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

function fromBase64(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

// The settings stored under `key`, each one that is missing, of the wrong type or out of range
// replaced by the one of `fallback`: storage is the user's to edit, and another version of the
// page may have written it.
function readSettings(core, key = settingsKey, fallback = defaultSettings) {
  let stored = null;
  try {
    stored = JSON.parse(localStorage.getItem(key));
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
  const timing = own("timing");
  const flicker = own("flicker");
  const buzzer = own("buzzer");
  // An instruction count is kept only where the module's one clamp leaves it as it is.
  const ipfOk = inRange(ipf, 0, Number.MAX_SAFE_INTEGER) &&
    core.clampInstructionsPerFrame(Math.trunc(ipf)) === Math.trunc(ipf);
  return {
    profile: typeof profile === "string" ? profile : fallback.profile,
    timing: ["classic", "realtime", "auto"].includes(timing) ? timing : fallback.timing,
    ipf: ipfOk ? Math.trunc(ipf) : fallback.ipf,
    colours: Array.isArray(colours) && colours.length === 4 && colours.every(colourOk)
      ? [...colours] : [...fallback.colours],
    volume: inRange(volume, 0, 100) ? volume : fallback.volume,
    flicker: Object.hasOwn(flickerValues, flicker) ? flicker : fallback.flicker,
    buzzer: typeof buzzer === "boolean" ? buzzer : fallback.buzzer,
  };
}

function writeSettings(settings) {
  localStorage.setItem(settingsKey, JSON.stringify(settings));
}

// A rom's own choices, or null when it keeps none; each one stored badly is the settings for all
// roms' (`allRoms`).
function readRomChoices(core, sha1, allRoms) {
  if (localStorage.getItem(romChoicesKey(sha1)) === null) return null;
  const read = readSettings(core, romChoicesKey(sha1), allRoms);
  return Object.fromEntries(romChoiceNames.map((name) => [name, read[name]]));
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
  // The keypad's default keys, by the place of each key (KeyboardEvent.code).
  defaultKeys() {
    const keys = {};
    for (let key = 0; key < 16; ++key) {
      keys[this.text(this.x.tavik_default_key(key), this.x.tavik_default_key_length(key))] = key;
    }
    return keys;
  }
  // The module's one clamp of instructions per frame; 0 stays Automatic.
  clampInstructionsPerFrame(count) {
    return this.x.tavik_clamp_instructions_per_frame(Math.max(-1, Math.min(2 ** 31 - 1, count)));
  }
  // Puts the rom's bytes and name into the module; returns the size given, which may exceed the
  // buffer.
  putRom(rom, name) {
    const buffer = this.bytes(this.x.tavik_rom_buffer(this.machine), this.x.tavik_rom_buffer_size());
    buffer.set(rom.subarray(0, buffer.length));
    const encoded = new TextEncoder().encode(name);
    const names = this.bytes(this.x.tavik_name_buffer(this.machine),
                             this.x.tavik_name_buffer_size(this.machine));
    const nameLength = Math.min(encoded.length, names.length);
    names.set(encoded.subarray(0, nameLength));
    return { size: rom.length, nameLength };
  }
  // Opens the rom put in: the refusal's text, or null when it runs.
  open(put, seed) {
    return this.text(this.x.tavik_open(this.machine, put.size, put.nameLength, seed >>> 0));
  }
  restart(seed) { this.x.tavik_restart(this.machine, seed >>> 0); }
  // The settings as the module takes them: 1 when they changed the profile of the rom played.
  setSettings(profile, timing, ipf) {
    return this.x.tavik_set_settings(this.machine, profile, timing, ipf) !== 0;
  }
  // The rom played's own choices (null: none), as setSettings takes them, with its colours
  // ("#rrggbb" each); true when they changed its profile.
  setRomChoices(choices) {
    if (choices === null) {
      return this.x.tavik_set_rom_choices(this.machine, 0, 0, 0, 0, 0, 0, 0, 0, 0) !== 0;
    }
    const [c0, c1, c2, c3] = choices.colours.map((c) => parseInt(c.slice(1), 16));
    return this.x.tavik_set_rom_choices(this.machine, 1, choices.profile, choices.timing,
                                        choices.ipf, 1, c0, c1, c2, c3) !== 0;
  }
  romSha1() { return this.text(this.x.tavik_rom_sha1(this.machine)); }
  title() { return this.text(this.x.tavik_title(this.machine)); }
  infoTitle() { return this.text(this.x.tavik_info_title(this.machine)); }
  setKeypad(mask) { this.x.tavik_set_keypad(this.machine, mask); }
  runFrame(sampleRate) { return this.x.tavik_run_frame(this.machine, sampleRate); }
  halted() { return this.x.tavik_halted(this.machine) !== 0; }
  message() { return this.text(this.x.tavik_message(this.machine)); }
  // The view's size and its picture, one image pixel word a cell, in the colours set and under
  // Reduce flicker.
  view() {
    const width = this.x.tavik_width(this.machine);
    const height = this.x.tavik_height(this.machine);
    return { width, height, picture: new Uint32Array(this.x.memory.buffer,
                                                     this.x.tavik_picture(this.machine),
                                                     width * height) };
  }
  setFlicker(flicker) { this.x.tavik_set_flicker(this.machine, flickerValues[flicker]); }
  // The colours "#rrggbb" of the cells' four indexes.
  setColours(colours) {
    colours.forEach((c, i) => this.x.tavik_set_colour(this.machine, i, parseInt(c.slice(1), 16)));
  }
  // The colour around the display, "#rrggbb".
  backdropColour(shown) {
    const rgb = this.x.tavik_backdrop_colour(this.machine, shown ? 1 : 0) >>> 0;
    return `#${rgb.toString(16).padStart(6, "0")}`;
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
    this.settings = readSettings(core);
    this.sound = new Sound();
    this.keyCodes = core.defaultKeys();
    this.keyboardKeys = 0;
    this.touchKeys = 0;
    this.rom = null; // { bytes, name, sha1 }
    this.romChoices = null; // the rom's own choices, shown and changed in "This rom only"
    this.paused = false;
    this.frames = 0;
    this.lastTime = null;
    this.owed = 0;
    this.canvas = $("display");
    this.context2d = this.canvas.getContext("2d");
    this.image = null;
    this.pixels = null; // the image's pixels, one 32-bit word each
    this.shown = null; // the picture the canvas holds, or null when it must be drawn
    this.backdrop = "#000000";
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
    $("restart").addEventListener("click", () => this.restart());
    $("message-restart").addEventListener("click", () => this.restart());
    $("save").addEventListener("click", () => this.saveState());
    $("load").addEventListener("click", () => this.loadState());
    // Under "This rom only" the choices a rom may keep are its own; the rest are for all roms.
    const changed = () => {
      const shown = {
        profile: $("profile").value,
        timing: $("timing").value,
        ipf: this.core.clampInstructionsPerFrame(Math.trunc(Number($("ipf").value)) || 0),
        colours: [0, 1, 2, 3].map((i) => $(`colour-${i}`).value),
      };
      this.settings = {
        ...this.settings,
        ...(this.romChoices === null ? shown : {}),
        volume: Number($("volume").value),
        flicker: $("flicker").value,
        buzzer: $("buzzer").checked,
      };
      writeSettings(this.settings);
      if (this.romChoices !== null) this.keepRomChoices(shown);
      this.applySettings();
    };
    for (const id of ["profile", "timing", "ipf", "colour-0", "colour-1", "colour-2", "colour-3",
                      "volume", "flicker", "buzzer"]) {
      $(id).addEventListener("change", changed);
    }
    $("volume").addEventListener("input", changed);
    // "This rom only" makes the choices shown the rom's own; "All roms" gives them up, as the
    // button does.
    $("scope").addEventListener("change", () => {
      if (this.rom === null) return;
      if ($("scope").value === "rom") {
        this.keepRomChoices(Object.fromEntries(romChoiceNames.map((n) => [n, this.settings[n]])));
      } else {
        this.keepRomChoices(null);
      }
      this.applySettings();
    });
    $("use-database").addEventListener("click", () => {
      if (this.rom === null) return;
      this.keepRomChoices(null);
      this.applySettings();
    });
  }

  // Stores the rom's own choices (null: removes them) by its SHA-1.
  keepRomChoices(choices) {
    this.romChoices = choices;
    if (choices === null) localStorage.removeItem(romChoicesKey(this.rom.sha1));
    else localStorage.setItem(romChoicesKey(this.rom.sha1), JSON.stringify(choices));
  }

  // The module's values of a profile's name and a timing's.
  profileValue(name) { return this.core.profiles().find((p) => p.name === name)?.value ?? -1; }

  // Shows the settings and hands the machine's to the core; a new profile restarts the rom.
  applySettings() {
    const s = this.settings;
    if (this.profileValue(s.profile) < 0) s.profile = "auto";
    if (this.romChoices !== null && this.profileValue(this.romChoices.profile) < 0) {
      this.romChoices.profile = "auto";
    }
    const shown = this.romChoices ?? s;
    $("profile").value = shown.profile;
    $("timing").value = shown.timing;
    $("ipf").value = shown.ipf;
    shown.colours.forEach((colour, i) => { $(`colour-${i}`).value = colour; });
    $("scope").value = this.romChoices === null ? "all" : "rom";
    $("scope").disabled = this.rom === null;
    $("use-database").disabled = this.romChoices === null;
    $("volume").value = s.volume;
    $("flicker").value = s.flicker;
    $("buzzer").checked = s.buzzer;
    this.sound.setVolume(s.volume);
    this.core.setColours(s.colours);
    this.core.setFlicker(s.flicker);
    this.shown = null;
    const timings = { classic: 0, realtime: 1, auto: 2 };
    let profileChanged = this.core.setSettings(this.profileValue(s.profile), timings[s.timing],
                                               this.core.clampInstructionsPerFrame(s.ipf));
    const own = this.romChoices;
    profileChanged = this.core.setRomChoices(own === null ? null : {
      profile: this.profileValue(own.profile), timing: timings[own.timing],
      ipf: this.core.clampInstructionsPerFrame(own.ipf), colours: own.colours }) || profileChanged;
    // A rom loaded for another profile's memory starts again under the new one.
    if (this.rom && profileChanged) this.restart();
    this.showTitle();
    this.draw();
  }

  showTitle() {
    document.title = this.core.title();
    $("rom-title").textContent = this.rom ? this.core.infoTitle() : "";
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
    const key = this.keyCodes[event.code];
    if (key === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.target instanceof HTMLInputElement && event.target.type !== "range") return;
    event.preventDefault();
    this.keyboardKeys = down ? this.keyboardKeys | 1 << key : this.keyboardKeys & ~(1 << key);
    this.updateKeypad();
  }

  updateKeypad() { this.core.setKeypad(this.keyboardKeys | this.touchKeys); }

  // Opens a rom; one that is refused leaves the game that runs as it was, and says why.
  open(bytes, name) {
    const refusal = this.core.open(this.core.putRom(bytes, name), Math.floor(Date.now() / 1000));
    if (refusal !== null) {
      if (this.rom) {
        this.showFeedback(`${name}: ${refusal}`);
      } else {
        $("hint").hidden = true;
        this.showMessage(refusal);
      }
      return false;
    }
    this.rom = { bytes, name, sha1: this.core.romSha1() };
    $("rom-name").textContent = name;
    // The module forgot the last rom's own choices; this one's, if it keeps any, are read.
    this.romChoices = readRomChoices(this.core, this.rom.sha1, this.settings);
    this.applySettings();
    this.started();
    return true;
  }

  // Starts the rom over from its bytes, as it plays now.
  restart() {
    if (!this.rom) return;
    this.core.restart(Math.floor(Date.now() / 1000));
    this.started();
  }

  started() {
    this.frames = 0;
    $("hint").hidden = true;
    this.showMessage(null);
    this.showTitle();
    this.updateKeypad();
    this.draw();
    this.showStatus(true);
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
    // The slot's rom is opened first when another one runs: a state is of one rom.
    const same = this.rom && this.rom.name === slot.name &&
                 toBase64(this.rom.bytes) === toBase64(slot.rom);
    if (!same && !this.open(slot.rom, slot.name)) return;
    const refusal = this.core.loadState(slot.state);
    if (refusal !== null) {
      this.showFeedback(`The saved state cannot be loaded: ${refusal}`);
      return;
    }
    $("hint").hidden = true;
    this.showMessage(null);
    this.showTitle();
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

  // Puts the picture into the canvas, one pixel a cell, when it changed; the browser scales the
  // canvas (pixelated) to the size that layout() gives it. The area around it takes the rom's
  // buzzer or silence colour.
  draw() {
    const backdrop = this.core.backdropColour(this.settings.buzzer);
    if (backdrop !== this.backdrop) {
      this.backdrop = backdrop;
      $("screen").style.background = backdrop;
    }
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
    if (this.shown !== null && this.shown.every((word, i) => word === view.picture[i])) return;
    this.pixels.set(view.picture);
    this.context2d.putImageData(this.image, 0, 0);
    this.shown = view.picture.slice();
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
