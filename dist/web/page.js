// The page around the game: the loading bar, the arguments from the page's address, sound once
// the player first touches the page, the service worker, and the notices of the page.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);

  // Arguments from the address, each checked before it is passed on: ?seed=11&theme=x5 and, for
  // the browser test, ?script=NAME.txt (a file beside the page, played as the headless driver
  // plays it).
  const args = [];
  const seed = params.get("seed");
  if (seed && /^[0-9]{1,19}$/.test(seed)) args.push("--seed", seed);
  const theme = params.get("theme");
  if (theme && /^[a-z0-9]{1,32}$/.test(theme)) args.push("--theme", theme);
  // ?promo=ORIGIN: the cross-promotion server (https, or http on this computer for tests).
  const promo = params.get("promo");
  if (promo && /^(https:\/\/[A-Za-z0-9.-]{1,253}|http:\/\/127\.0\.0\.1)(:[0-9]{1,5})?$/.test(promo))
    args.push("--promo-server", promo);
  const script = params.get("script");
  const scriptName = script && /^[A-Za-z0-9_-]{1,64}\.txt$/.test(script) ? script : null;
  if (scriptName) args.push("--page-script", "/run/page_script.txt");

  let noticeTimer = 0;
  function notice(text) {
    const box = document.getElementById("notice");
    box.textContent = text;
    box.style.display = "block";
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { box.style.display = "none"; }, 8000);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [],
    print: text => console.log(text),
    printErr: text => console.warn(text),
    // The data package reports "Downloading data... (done/total)".
    setStatus: text => {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) status.textContent = text.startsWith("Downloading") ? "Loading…" : "Starting…";
    },
    onRuntimeInitialized: () => {
      fill.style.width = "100%";
    },
    // The set's first package holds no decoded copies: the game decodes its own pictures and
    // sounds when it first uses them.
    noImageDecoding: true,
    noAudioDecoding: true,
    kestruneStorageRefused: () => {
      notice("This browser window keeps no storage: your progress will not be kept.");
    },
    kestruneFirstFrame: 0,
  };

  // The screen's safe area: the page's insets, read again at every resize and turn of the phone;
  // the game takes them each frame. ?insets=TOP,RIGHT,BOTTOM,LEFT (whole CSS pixels, at most 200
  // each) stands in for a phone's, for the browser test.
  const sides = ["top", "right", "bottom", "left"];
  const insets = params.get("insets");
  if (insets && /^[0-9]{1,3}(,[0-9]{1,3}){3}$/.test(insets)) {
    const values = insets.split(",").map(Number);
    if (values.every(value => value <= 200)) {
      sides.forEach((side, i) =>
        document.documentElement.style.setProperty(`--kestrune-inset-${side}`, `${values[i]}px`));
    }
  }
  const safeArea = document.getElementById("safe-area");
  function readInsets() {
    const style = getComputedStyle(safeArea);
    Module.kestruneSafeInsets = sides.map(side => {
      const value = parseFloat(style.getPropertyValue(`padding-${side}`));
      return Number.isFinite(value) && value > 0 ? value : 0;
    });
  }
  readInsets();
  addEventListener("resize", readInsets);
  addEventListener("orientationchange", readInsets);
  if (screen.orientation) screen.orientation.addEventListener("change", readInsets);

  // ?logs: the game's debug log on the console.
  if (params.has("logs")) Module.preRun.push(() => { Module.ENV.ENABLE_LOG = "1"; });

  if (scriptName) {
    Module.preRun.push(() => {
      Module.addRunDependency("kestrune-script");
      fetch(scriptName, {redirect: "error"})
        .then(answer => answer.ok ? answer.text() : Promise.reject(answer.status))
        .then(text => {
          Module.FS.mkdirTree("/run");
          Module.FS.writeFile("/run/page_script.txt", text.slice(0, 1 << 20));
        })
        .catch(error => console.warn("kestrune: no script", scriptName, error))
        .finally(() => Module.removeRunDependency("kestrune-script"));
    });
  }

  // The pictures the lobby does not draw, the fallback font and the sounds (rest.data, its index
  // rest.json: the machines' art above all) come after the lobby is shown, into the asset
  // folder (sound starts at the first touch, which waits for them too). Until it is all there, the player's taps and keys wait (the game
  // would open a machine without its pictures) and are handed on in order once it is; a
  // failed fetch is tried again.
  const held = [];
  const HELD_KINDS = ["pointerdown", "pointerup", "pointermove", "mousedown", "mouseup",
                      "mousemove", "touchstart", "touchmove", "touchend", "touchcancel",
                      "keydown", "keypress", "keyup", "wheel"];
  function hold(event) {
    if (Module.kestruneSetComplete || !event.isTrusted) return;
    event.stopImmediatePropagation();
    // Touches and the wheel must not scroll or zoom the page meanwhile; the rest keep their
    // defaults (a held pointer's mouse events and a held key's typed character still follow).
    if (event.type.startsWith("touch") || event.type === "wheel") event.preventDefault();
    if (event.type.endsWith("move") && held.length > 0 && held[held.length - 1].type === event.type)
      held.pop();
    if (held.length < 256) held.push(event);
    if (event.type === "pointerdown" || event.type === "keydown")
      notice(loadingText());
  }
  function replay(event) {
    const init = {};
    for (const key in event) init[key] = event[key];
    const Kind = window[event.constructor.name] || Event;
    const copy = new Kind(event.type, { ...init, bubbles: true, cancelable: true });
    (event.target && event.target.isConnected ? event.target : canvas).dispatchEvent(copy);
  }
  function replayAll(events) {
    for (const event of events) {
      try {
        replay(event);
      } catch (error) {
        console.warn("kestrune: a held event was dropped:", String(error));
      }
    }
  }
  for (const kind of HELD_KINDS) addEventListener(kind, hold, { capture: true, passive: false });

  function setComplete() {
    Module.kestruneSetComplete = true;
    Module.kestruneSetCompleteMs = performance.now();
    for (const kind of HELD_KINDS) removeEventListener(kind, hold, { capture: true });
    replayAll(held.splice(0));
    // The service worker keeps every file of the game for the next start. Only now: its copies
    // would share a phone's connection with the first frame's and the rest's downloads.
    if ("serviceWorker" in navigator && location.protocol !== "file:" && !params.has("no-offline")) {
      navigator.serviceWorker.register("service-worker.js").catch(() => {});
    }
  }

  // How much of the rest has come, for the notice a tap meanwhile shows.
  let restCome = 0;
  let restSize = 0;
  const loadingText = () => restSize > 0
    ? `Loading the machines… ${Math.floor(100 * restCome / restSize)} %` : "Loading the machines…";

  // The rest's bytes as they come, never more than its index says.
  async function readWhole(answer, size) {
    const data = new Uint8Array(size);
    const reader = answer.body.getReader();
    restCome = 0;
    restSize = size;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (restCome + value.length > size) throw new Error("rest.data is longer than its index says");
      data.set(value, restCome);
      restCome += value.length;
      const box = document.getElementById("notice");
      if (box.style.display === "block" && box.textContent.startsWith("Loading")) box.textContent = loadingText();
    }
    if (restCome !== size) throw new Error("rest.data is shorter than its index says");
    return data;
  }

  async function fetchRest(attempt) {
    try {
      const indexAnswer = await fetch("rest.json", { redirect: "error" });
      if (!indexAnswer.ok) throw new Error(`rest.json: ${indexAnswer.status}`);
      const index = await indexAnswer.json();
      const dataAnswer = await fetch("rest.data", { redirect: "error" });
      if (!dataAnswer.ok) throw new Error(`rest.data: ${dataAnswer.status}`);
      if (!Number.isSafeInteger(index.size) || index.size < 0 || index.size > 256 * 1024 * 1024 ||
          !Array.isArray(index.files))
        throw new Error("rest.json is not an index");
      const data = await readWhole(dataAnswer, index.size);
      for (const file of index.files) {
        const name = String(file.path);
        if (!/^(Images|Fonts|Sounds)\/[A-Za-z0-9_./+-]+$/.test(name) || name.includes("..") ||
            !(Number.isSafeInteger(file.start) && Number.isSafeInteger(file.end) &&
              file.start >= 0 && file.start <= file.end && file.end <= data.length))
          throw new Error(`rest.json: a bad entry (${name})`);
        const target = `/assets/${name}`;
        Module.FS.mkdirTree(target.slice(0, target.lastIndexOf("/")));
        Module.FS.writeFile(target, data.subarray(file.start, file.end));
      }
      setComplete();
    } catch (error) {
      console.warn("kestrune: the rest of the pictures did not load:", String(error));
      setTimeout(() => fetchRest(attempt + 1), Math.min(30000, 1000 * 2 ** attempt));
    }
  }

  // The first frame drawn hides the loading screen and sends for the rest of the pictures.
  function watchFirstFrame() {
    if (Module.calledRun && canvas.width > 0 && Module.kestruneFrames > 0) {
      document.getElementById("loading").style.display = "none";
      fetchRest(0);
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  }
  requestAnimationFrame(watchFirstFrame);

  // Browsers start sound only after the player's first touch, click or key.
  function startSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
    if (!context || context.state !== "running") return;
    for (const kind of ["pointerdown", "touchend", "keydown"]) removeEventListener(kind, startSound, true);
  }
  for (const kind of ["pointerdown", "touchend", "keydown"]) addEventListener(kind, startSound, true);

  canvas.addEventListener("pointerdown", () => canvas.focus());
})();
