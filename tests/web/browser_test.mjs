// The web build in a real browser: the static folder served from the loopback, a first session
// played by the page's script commands on a phone-sized and a desktop-sized screen, every credit
// accounted for, the page opened again and the browser started again on the same storage with
// every stored value kept, and the screenshots of the lobby, a machine in a win and the shop.
// The phone has a notch and a home bar (the page's insets), and the lobby's top bar clears them.
//   node browser_test.mjs --site DIR --state KESTRUNE_STATE --out DIR [--browser chromium|firefox]
//       [--modules NODE_MODULES_PARENT] [--bench machines]
// Writes the screenshots and report.json (download size, time to the first frame on the loopback
// and, in Chromium, over a throttled 3G-like and 4G-like connection from a compressing server,
// frame times while spinning, the module's memory) into --out. Exit status 0 only when every check held.
// --bench machines instead opens all fourteen machines in turn on the desktop-sized screen (about
// two minutes, so run by hand) and reports the memory before and after them; --bench load only
// times the throttled first visits.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const options = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, words) =>
    word.startsWith("--") ? [...pairs, [word.slice(2), words[i + 1]]] : pairs, []));
const site = path.resolve(options.site);
const out = path.resolve(options.out);
const browserName = options.browser || "chromium";
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(path.resolve(options.modules || "."), "x.js"));
const puppeteer = require("puppeteer-core");
fs.mkdirSync(out, { recursive: true });

// The session's figures: a new player's credits, the first day's bonus, the bet of the session.
const START = 2500;
const DAILY = 500;
const BET = 100;
const KEPT = /^(credits|vip points|  (Credit|VIP|BetIndex|ThemeIndex|Day|SpinCount|WinAll|daily|hourly)) /;

const failures = [];
function check(condition, what) {
  if (!condition) {
    failures.push(what);
    console.error(`FAILED: ${what}`);
  }
  return condition;
}

// The static server: Python's, on a free loopback port, serving the site and the scripts.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1"],
                         { cwd: folder, stdio: ["ignore", "pipe", "pipe"] });
    const timer = setTimeout(() => reject(new Error("the static server did not start")), 10000);
    server.stdout.on("data", data => {
      const found = String(data).match(/port (\d+)/);
      if (found) {
        clearTimeout(timer);
        resolve({ server, base: `http://127.0.0.1:${found[1]}` });
      }
    });
    server.stderr.on("data", () => {});
    server.on("exit", code => reject(new Error(`the static server ended (${code})`)));
  });
}

// A static server as a web host runs one: each file sent gzip-compressed to a browser that
// accepts it, so the throttled loads below move the bytes a player's phone would.
function serveCompressed(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".json": "application/json", ".webmanifest": "application/manifest+json",
                  ".png": "image/png", ".txt": "text/plain" };
  const packed = new Map();
  const server = http.createServer((request, answer) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      answer.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-store" };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      if (!packed.has(file)) packed.set(file, zlib.gzipSync(body, { level: 9 }));
      body = packed.get(file);
      headers["Content-Encoding"] = "gzip";
    }
    answer.writeHead(200, { ...headers, "Content-Length": body.length }).end(body);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () =>
    resolve({ server, base: `http://127.0.0.1:${server.address().port}` })));
}

// Phone-class connections (Chromium's network emulation): the bytes a second each way and the
// round trip's delay.
const CONNECTIONS = {
  "3g": { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
  "4g": { download: 9e6 / 8, upload: 1.5e6 / 8, latency: 60 },
};

const FLAGS = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
               // WebGL without a GPU: the software rasteriser, which Chromium asks to be named.
               "--enable-unsafe-swiftshader",
               ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])];

// The browser on a profile of its own (kept between its starts), and its one page at the size of
// the screen.
async function launch(profile, screen) {
  const browser = await puppeteer.launch(browserName === "firefox"
    ? { browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true,
        userDataDir: profile }
    : { browser: "chrome", executablePath: "/usr/bin/chromium", headless: true,
        userDataDir: profile, args: FLAGS });
  const page = (await browser.pages())[0] || await browser.newPage();
  // Firefox composes an emulated pixel ratio at 1 into a picture of the larger size (a third of
  // it filled at 3), so there the phone's screen is measured in its CSS pixels.
  const scale = browserName === "firefox" ? 1 : screen.scale;
  await page.setViewport({ ...screen.viewport, deviceScaleFactor: scale,
                           isMobile: screen.is_phone, hasTouch: screen.is_phone });
  return { browser, page };
}

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// Plays the page's script to its end: each "screenshot NAME" is taken of the page as shown.
async function play(page, url, prefix, seconds, onShot) {
  const begun = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.kestruneScript, { timeout: 60000 });
  for (;;) {
    const state = await page.evaluate(() => Module.kestruneScript);
    if (state.state === "done") break;
    if (state.state === "failed") throw new Error(`the page's script failed: ${state.message}`);
    if (state.state === "shot" && state.shot) {
      await page.screenshot({ path: path.join(out, `${prefix}-${state.shot}.png`) });
      await page.evaluate(() => { Module.kestruneScript.shot = ""; });
      if (onShot) await onShot(state.shot);
    }
    if (Date.now() - begun > seconds * 1000) throw new Error(`the script did not end in ${seconds} s`);
    await pause(50);
  }
  return {
    first_frame_ms: await page.evaluate(() => Module.kestruneFirstFrameMs),
    dumps: await page.evaluate(() => Module.kestruneDumps || {}),
  };
}

// The player's folder as the page stores it, written back to IndexedDB first, then copied out
// and read by the state tool.
async function storedState(page, name) {
  check(await page.evaluate(() => Module.kestruneFlushStorage()), `${name}: the storage was written`);
  const files = await page.evaluate(() => {
    const found = {};
    const walk = folder => {
      for (const entry of Module.FS.readdir(folder)) {
        if (entry === "." || entry === "..") continue;
        const file = `${folder}/${entry}`;
        if (Module.FS.isDir(Module.FS.stat(file).mode)) walk(file);
        else {
          const bytes = Module.FS.readFile(file);
          let text = "";
          for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          found[file] = btoa(text);
        }
      }
    };
    walk("/home/web_user");
    return found;
  });
  const key = Object.keys(files).find(file => file.endsWith("/prefs.key"));
  if (!check(key, `${name}: the player's folder is in the page's storage`)) return "";
  const folder = path.join(out, `${name}-folder`);
  fs.rmSync(folder, { recursive: true, force: true });
  const root = path.dirname(key);
  for (const [file, data] of Object.entries(files)) {
    if (!file.startsWith(root + "/")) continue;
    const target = path.join(folder, file.slice(root.length + 1));
    fs.mkdirSync(path.dirname(target), { recursive: true, mode: 0o700 });
    fs.writeFileSync(target, Buffer.from(data, "base64"), { mode: 0o600 });
  }
  fs.chmodSync(folder, 0o700);
  const shown = spawnSync(options.state, ["show", "--data-dir", folder], { encoding: "utf8" });
  check(shown.status === 0, `${name}: the state tool reads the folder (${shown.stderr})`);
  fs.writeFileSync(path.join(out, `${name}-state.txt`), shown.stdout);
  return shown.stdout;
}

const kept = text => text.split("\n").filter(line => KEPT.test(line)).join("\n");
const stored = (text, key) => Number((text.match(new RegExp(`^  ${key} = (.*)$`, "m")) || [])[1]);
const grouped = n => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ",");

function creditsShown(dump) {
  let shown = null;
  const walk = (element, parent) => {
    if (element.active && parent === "CreditBox" && (element.components || []).includes("Number"))
      shown = element.text;
    for (const child of element.children || []) walk(child, element.name);
  };
  walk(JSON.parse(dump), "");
  return shown;
}

// The lobby's pages in a tree dump, and those whose machine picture is not shown.
function lobbyCards(dump) {
  const found = { pages: 0, without: [] };
  const walk = element => {
    if ((element.components || []).includes("Page")) {
      found.pages += 1;
      if (!(element.children || []).some(child => child.sprite === `Images/theme_${element.name}`))
        found.without.push(element.name);
    }
    for (const child of element.children || []) walk(child);
  };
  walk(JSON.parse(dump));
  return found;
}

// Frame intervals of the page for a while, in milliseconds: the median and the 95th percentile.
async function frameTimes(page, seconds) {
  const gaps = await page.evaluate(wanted => new Promise(resolve => {
    const gaps = [];
    let last = performance.now();
    const end = last + wanted * 1000;
    const step = now => {
      gaps.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step);
      else resolve(gaps);
    };
    requestAnimationFrame(step);
  }), seconds);
  gaps.sort((a, b) => a - b);
  const at = q => Math.round(gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))] * 10) / 10;
  return { median_ms: at(0.5), p95_ms: at(0.95), frames: gaps.length };
}

const SCREENS = {
  // A notch of 47 CSS pixels and a home bar of 34, as the page reads them from ?insets=.
  phone: { viewport: { width: 390, height: 844 }, scale: 3, is_phone: true, insets: [47, 0, 34, 0] },
  desktop: { viewport: { width: 1280, height: 800 }, scale: 1, is_phone: false },
};

const addressOf = screen => screen.insets ? `&insets=${screen.insets.join(",")}` : "";

// The lobby's controls on the top bar (settings, VIP, credits) all lie below the screen's top
// inset; the bar's picture itself reaches up to the window's edge. Returns the inset and the
// least room under it, in design units.
function checkTopBar(dump, screen, prefix) {
  const found = {};
  const walk = element => {
    if (element.active && ["Top", "Settings", "VIP", "CreditBox"].includes(element.name))
      found[element.name] = element.rect;
    for (const child of element.children || []) walk(child);
  };
  walk(JSON.parse(dump));
  if (!check(found.Top && found.Settings && found.VIP && found.CreditBox,
             `${prefix}: the lobby's top bar is in the dump`)) return null;
  const [, y, width, height] = found.Top;
  const windowTop = y + height;
  const inset = screen.insets[0] * width / screen.viewport.width;  // in design units
  let least = Infinity;
  for (const name of ["Settings", "VIP", "CreditBox"]) {
    const [, controlY, , controlHeight] = found[name];
    const below = windowTop - (controlY + controlHeight);
    // The credits' box meets the inset's edge exactly; a tenth of a pixel is rounding.
    check(below >= inset - 0.2, `${prefix}: ${name} lies below the top inset (${below.toFixed(1)} >= ${inset.toFixed(1)} units)`);
    least = Math.min(least, below);
  }
  const units = value => Math.round(value * 10) / 10;
  return { top_inset_units: units(inset), least_room_from_top_units: units(least) };
}

// A new player's first visit on a phone over each connection, from the compressing server: the
// time from the address to the first lobby frame, and to the whole set being in the page, and
// the bytes that came over the connection. In the test (not `whole`), the slow connection's visit
// ends at its first frame: the fast one checks what follows it.
async function throttledLoads(whole) {
  const { server, base } = await serveCompressed(served);
  const figures = {};
  try {
    for (const [name, connection] of Object.entries(CONNECTIONS)) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-profile-"));
      profiles.push(profile);
      const { browser, page } = await launch(profile, SCREENS.phone);
      try {
        const cdp = await page.createCDPSession();
        await cdp.send("Network.enable");
        // The lobby stands for a while before the rest of the set comes: what it asks for
        // meanwhile must be on its way in the rest (the pages' cards it does not show yet), and
        // once the rest has come nothing may be missing.
        const missing = [];
        const missingLate = [];
        page.on("console", message => {
          const found = message.text().match(/resources: .*missing.* \[([^\]]+)\]$/);
          if (found) (restCame ? missingLate : missing).push(found[1]);
        });
        let restCame = false;
        await cdp.send("Network.emulateNetworkConditions",
                       { offline: false, downloadThroughput: connection.download,
                         uploadThroughput: connection.upload, latency: connection.latency });
        await page.goto(`${base}/?seed=11&no-offline&logs${addressOf(SCREENS.phone)}`);
        await page.waitForFunction(() => window.Module && Module.kestruneFrames > 0,
                                   { timeout: 180000, polling: 100 });
        const first = await page.evaluate(() => Module.kestruneFirstFrameMs);
        if (!whole && name === "3g") {
          figures[name] = { ...connection, first_lobby_frame_ms: Math.round(first) };
          continue;
        }
        // A tap (on the lobby's sign, which does nothing) while the rest is still coming waits,
        // and reaches the game once it has come.
        await page.evaluate(() => {
          window.kestruneTapsSeen = [];
          Module.canvas.addEventListener("mousedown", () =>
            window.kestruneTapsSeen.push(Module.kestruneSetComplete === true));
        });
        const isEarly = !(await page.evaluate(() => Module.kestruneSetComplete === true));
        await page.mouse.click(SCREENS.phone.viewport.width / 2, 170);
        if (isEarly) await page.screenshot({ path: path.join(out, `${browserName}-phone-${name}-loading.png`) });
        await page.waitForFunction(() => Module.kestruneSetComplete === true,
                                   { timeout: 180000, polling: 100 });
        restCame = true;
        await pause(200);
        const seen = await page.evaluate(() => window.kestruneTapsSeen);
        if (isEarly) check(seen.length === 1 && seen[0] === true,
                           `${name}: a tap before the rest came reached the game once it came (${JSON.stringify(seen)})`);
        const complete = await page.evaluate(() => Module.kestruneSetCompleteMs);
        const comesLater = new Set(JSON.parse(fs.readFileSync(path.join(site, "rest.json"), "utf8"))
          .files.map(file => file.path));
        const neverComing = missing.filter(file => !comesLater.has(file));
        check(neverComing.length === 0, `${name}: the lobby asked for no file that is in neither part (${neverComing.join("; ")})`);
        // A card asked for before it came is shown once it has: the daily bonus collected (its
        // button, once the dialog has counted up), the lobby turned three pages on.
        await pause(Math.max(0, 8000 - (await page.evaluate(() => performance.now() - Module.kestruneFirstFrameMs))));
        await page.mouse.click(SCREENS.phone.viewport.width / 2, 616);
        await pause(3000);
        for (let i = 0; i < 3; ++i) {
          await page.keyboard.press("ArrowRight");
          await pause(600);
        }
        await pause(1000);
        if (name === "4g") await page.screenshot({ path: path.join(out, `${browserName}-phone-${name}-turned.png`) });
        check(missingLate.length === 0, `${name}: nothing was missing once the rest came (${missingLate.join("; ")})`);
        // What came over the connection (the page's own count: headers and compressed bodies).
        const transferred = await page.evaluate(() =>
          performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
            .reduce((sum, entry) => sum + entry.transferSize, 0));
        figures[name] = { ...connection, first_lobby_frame_ms: Math.round(first),
                          whole_set_ms: Math.round(complete), transferred_bytes: transferred };
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
  return figures;
}

// The bench: every machine visited on one screen; the module's memory (and the JavaScript heap
// where the browser tells it) in the lobby before and after.
async function benchMachines(base) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-profile-"));
  const { browser, page } = await launch(profile, SCREENS.desktop);
  const memory = () => page.evaluate(() => ({
    heap_in_use_bytes: Module._kestrune_heap_in_use(),
    wasm_heap_bytes: Module.HEAP8.length,
    js_heap_used_bytes: performance.memory ? performance.memory.usedJSHeapSize : null,
  }));
  const figures = {};
  try {
    const begun = Date.now();
    await play(page, `${base}/?seed=11&script=all_machines.txt&no-offline`, `${browserName}-bench`,
               400, async shot => { figures[shot] = await memory(); });
    figures.seconds = Math.round((Date.now() - begun) / 1000);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return { before_machines: figures.lobby, after_fourteen_machines: figures.visited,
           seconds: figures.seconds };
}

// The first session on each screen, the page opened again and the browser started again; then
// the page started offline.
async function playSessions(base, server) {
  for (const [screenName, screen] of Object.entries(SCREENS)) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-profile-"));
    profiles.push(profile);
    const prefix = `${browserName}-${screenName}`;
    let { browser, page } = await launch(profile, screen);
    const problems = [];
    page.on("pageerror", error => problems.push(String(error)));
    const figures = {};
    const session = await play(page, `${base}/?seed=11&script=first_session.txt&no-offline${addressOf(screen)}`, prefix,
                               240, async shot => {
      if (shot === "win") figures.frames_while_spinning = await frameTimes(page, 3);
    });
    figures.first_frame_ms = Math.round(session.first_frame_ms);
    figures.wasm_heap_bytes = await page.evaluate(() => Module.HEAP8.length);
    figures.heap_in_use_bytes = await page.evaluate(() => Module._kestrune_heap_in_use());
    if (screen.insets) figures.top_bar = checkTopBar(session.dumps.session, screen, prefix);
    const first = await storedState(page, `${prefix}-first`);
    const spins = stored(first, "SpinCount");
    const won = stored(first, "WinAll");
    const credits = START + DAILY - spins * BET + won;
    check(spins >= 4, `${prefix}: the session played its spins (${spins})`);
    check(new RegExp(`^credits: ${credits}$`, "m").test(first),
          `${prefix}: credits are the start and the daily bonus, less the stakes, plus the wins (${credits})`);
    check(creditsShown(session.dumps.session) === grouped(credits),
          `${prefix}: the lobby shows the credits (${creditsShown(session.dumps.session)})`);
    // The lobby was made before the rest of the set came: the cards it asked for meanwhile are
    // shown now, every one of them.
    const cards = lobbyCards(session.dumps.session);
    check(cards.pages === 14 && cards.without.length === 0,
          `${prefix}: the lobby shows all fourteen machines' pictures (${cards.pages} pages; none for ${cards.without.join(", ")})`);

    // The page opened again: every stored value kept, nothing offered twice, and the
    // cross-promotion picture (asked at a second start) fetched from the loopback server.
    const again = await play(
      page, `${base}/?seed=12&script=next_start_promoted.txt&no-offline&promo=${base}${addressOf(screen)}`, prefix, 60);
    const second = await storedState(page, `${prefix}-reload`);
    check(kept(second) === kept(first), `${prefix}: the reloaded page keeps every stored value`);
    check(creditsShown(again.dumps.next_start) === grouped(credits),
          `${prefix}: the reloaded lobby shows the kept credits`);
    check(!again.dumps.next_start.includes('"DailyBonus"'), `${prefix}: the daily bonus is not offered again`);

    // The browser closed and started again on the same profile.
    await browser.close();
    ({ browser, page } = await launch(profile, screen));
    page.on("pageerror", error => problems.push(String(error)));
    await play(page, `${base}/?seed=13&script=next_start.txt&no-offline${addressOf(screen)}`, prefix, 60);
    const third = await storedState(page, `${prefix}-restart`);
    check(kept(third) === kept(first), `${prefix}: the restarted browser keeps every stored value`);
    await browser.close();
    check(problems.length === 0, `${prefix}: the page had no errors (${problems.join("; ")})`);
    report.screens[screenName] = figures;
  }

  // Started again without the network: the service worker serves what the first visit kept.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-profile-"));
  profiles.push(profile);
  const { browser, page } = await launch(profile, SCREENS.desktop);
  await page.goto(`${base}/`);
  await page.waitForFunction(async () => {
    const keys = await caches.keys();
    if (keys.length !== 1 || !navigator.serviceWorker.controller) return false;
    return (await (await caches.open(keys[0])).keys()).length >= 11;
  }, { timeout: 120000, polling: 500 });
  server.kill();
  await new Promise(resolve => server.once("exit", resolve));
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.kestruneFrames > 5, { timeout: 60000 });
  report.offline_start = "the page started again with the server gone";
  await browser.close();
}

const report = { browser: browserName, screens: {} };
const served = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-site-"));
fs.cpSync(site, served, { recursive: true });
for (const script of ["first_session.txt", "next_start.txt", "next_start_promoted.txt",
                      "all_machines.txt"])
  fs.copyFileSync(path.join(here, script), path.join(served, script));
// The cross-promotion server's answer and picture, beside the page (dist/cross-promotion).
fs.cpSync(path.join(here, "../../dist/cross-promotion/cross"), path.join(served, "cross"),
          { recursive: true });
const { server, base } = await serve(served);
const profiles = [];

try {
  // The whole download, and the part of it that comes before the first lobby frame (the
  // machines' art follows it).
  const sizes = files => files.reduce((sum, file) => {
    const bytes = fs.readFileSync(path.join(site, file));
    return { raw: sum.raw + bytes.length, gzip: sum.gzip + zlib.gzipSync(bytes, { level: 9 }).length };
  }, { raw: 0, gzip: 0 });
  const first = sizes(["index.html", "page.js", "kestrune.js", "kestrune.wasm", "kestrune.data"]);
  const after = sizes(["rest.json", "rest.data"]);
  report.download = { raw_bytes: first.raw + after.raw, gzip_bytes: first.gzip + after.gzip,
                      before_first_frame_raw_bytes: first.raw,
                      before_first_frame_gzip_bytes: first.gzip };
  if (options.bench === "machines") report.memory_over_machines = await benchMachines(base);
  else if (options.bench === "load") report.throttled = await throttledLoads(true);
  else {
    // Network emulation is Chromium's (DevTools); Firefox plays the sessions only.
    if (browserName === "chromium") report.throttled = await throttledLoads(false);
    await playSessions(base, server);
  }

} catch (error) {
  check(false, String(error && error.stack || error));
} finally {
  server.kill();
  for (const profile of profiles) fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(served, { recursive: true, force: true });
}

report.failures = failures;
fs.writeFileSync(path.join(out, `report-${browserName}${options.bench ? "-bench" : ""}.json`), JSON.stringify(report, null, 1));
console.log(JSON.stringify(report, null, 1));
process.exit(failures.length === 0 ? 0 : 1);
