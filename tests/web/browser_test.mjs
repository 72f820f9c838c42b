// The browser build, played in headless chromium emulating a phone: the page loads, a tap
// and a drag play the first stage, the autoplayer wins it, the money is saved in the page's
// storage and a reload keeps it, and a screenshot shows the arena's colours where they
// belong. It asserts on the game's own dump (window.huebrawl.dump()), as the headless tests do.
//
// usage: node browser_test.mjs PAGE_DIR SERVE_SCRIPT OUT_DIR
// Prints "ok ..." lines, and timings as "figure NAME VALUE"; exits 1 on the first failure.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [pageDir, serveScript, outDir] = process.argv.slice(2).map((p) => resolve(p));
const require = createRequire(join(outDir, "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

function check(condition, what, detail) {
  if (!condition) {
    throw new Error(what + (detail === undefined ? "" : ": " + JSON.stringify(detail)));
  }
  console.log("ok " + what);
}

async function serve() {
  const server = spawn("python3", [serveScript, pageDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once("data", (line) => {
      const m = String(line).match(/http:\/\/127\.0\.0\.1:\d+\//);
      m ? resolve(m[0]) : reject(new Error("server said: " + line));
    });
    server.once("exit", (code) => reject(new Error("server exited with " + code)));
  });
  return { server, url };
}

// Above the emulated phone's CSS pixels (393 x 851), well below its device pixels.
const kPixels = 600000;

const dump = (page) => page.evaluate(() => window.huebrawl.dump());

// Where the page's dump parts from the headless game's, as its documented schema has it:
// keys it must have, keys it does not know, and values of the wrong JSON type.
const schema = JSON.parse(readFileSync(new URL("../../docs/dump.schema.json", import.meta.url), "utf8"));
function schemaFaults(d) {
  const typeOf = (v) => (Array.isArray(v) ? "array" : v === null ? "null" : Number.isInteger(v) ? "integer" : typeof v);
  const faults = (schema.required || []).filter((k) => !(k in d)).map((k) => "missing " + k);
  for (const [k, v] of Object.entries(d)) {
    const want = schema.properties[k];
    if (!want) faults.push("unknown " + k);
    else if (want.type && !(want.type === typeOf(v) || (want.type === "number" && typeOf(v) === "integer")))
      faults.push(k + " is " + typeOf(v) + ", not " + want.type);
  }
  return faults;
}

// Polls the dump until pred holds; the last dump on success, an error naming what on time-out.
async function until(page, what, pred, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page);
    if (pred(last)) return last;
    await new Promise((r) => setTimeout(r, 250));
  }
  const brief = last && { phase: last.phase, frame: last.frame, record: last.record && { money: last.record.money, stage: last.record.stage }, log: last.log };
  throw new Error("timed out waiting for " + what + " (last dump " + JSON.stringify(brief) + ")");
}

async function open(page, url) {
  const began = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.huebrawl && (window.huebrawl.firstFrameMs !== null || window.huebrawl.stopped), { timeout: 90000 });
  const state = await page.evaluate(() => ({ first: window.huebrawl.firstFrameMs, runtime: window.huebrawl.runtimeMs,
                                              stopped: window.huebrawl.stopped }));
  check(!state.stopped, "the game starts on " + url, state.stopped);
  return { firstFrameMs: state.first, runtimeMs: state.runtime, wallMs: Date.now() - began };
}

// The screenshot's pixels, decoded by the page itself: mean colours and counts in regions
// given as fractions of the picture.
async function measure(page, png, regions) {
  return page.evaluate(async (b64, regions) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const out = {};
    for (const [name, [x0, y0, x1, y1]] of Object.entries(regions)) {
      const x = Math.floor(x0 * c.width), y = Math.floor(y0 * c.height);
      const w = Math.max(1, Math.floor((x1 - x0) * c.width)), h = Math.max(1, Math.floor((y1 - y0) * c.height));
      const d = g.getImageData(x, y, w, h).data;
      let grass = 0, red = 0, green = 0, grey = 0, n = 0;
      for (let i = 0; i < d.length; i += 4) {
        const r = d[i], gg = d[i + 1], b = d[i + 2];
        ++n;
        if (gg > r + 25 && gg > b + 25) ++grass;
        if (r > 170 && gg < 110 && b < 110) ++red;
        if (gg > 140 && r < 120 && b < 120) ++green;
        if (Math.abs(r - gg) < 14 && Math.abs(gg - b) < 14 && r > 90 && r < 235) ++grey;
      }
      out[name] = { grass: grass / n, red, green, grey, n };
    }
    return out;
  }, png.toString("base64"), regions);
}

async function main() {
  const { server, url } = await serve();
  const profile = mkdtempSync(join(tmpdir(), "huebrawl-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const chromium = process.env.HB_CHROMIUM || "/usr/bin/chromium";
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  const figures = {};
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    const lines = [];
    page.on("console", (m) => {
      lines.push(m.text());
      if (m.type() === "error") errors.push(m.text());
    });
    await page.emulate(puppeteer.KnownDevices["Pixel 5"]);
    const phone = page.viewport();
    check(phone.hasTouch && phone.height > phone.width, "the page is a touch phone in portrait", phone);

    // A fresh player (the browser profile is new): stage 1 opens on the aim prompt.
    // Software GL fills pixels slowly; the cap is the page's, asked lower so the game keeps
    // to real time.
    const first = await open(page, url + "?seed=7&pixels=" + kPixels);
    figures.firstFrameMs = Math.round(first.firstFrameMs);
    figures.runtimeReadyMs = Math.round(first.runtimeMs);
    let d = await until(page, "the aim prompt of stage 1", (s) => s.phase === 1, 30);
    check(d.scene === "Gameplay1" && d.record.level === 1 && d.record.stage === 1 && d.record.money === 0,
          "a fresh record on stage 1", d.record);
    check(d.ui.some((e) => e.name === "dragToAimPanel"), "the stage waits under its aim prompt", d.ui.map((e) => e.name));
    check(schemaFaults(d).length === 0, "window.huebrawl.dump() is the headless game's dump", schemaFaults(d));
    // Stage 1's aim prompt plays no clip and nothing has been touched yet, so the audio device
    // (a Web Audio context, slow to make) must not be there yet: it waits for either.
    const earlyAudio = await page.evaluate(() => typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx.state : "none");
    check(earlyAudio === "none", "the audio device waits for the first gesture or sound",
          { earlyAudio, sounds: d.sounds });

    // The canvas's size follows the CSS size and the device pixel ratio, within the cap.
    const size = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
    });
    check(size.cw === phone.width && size.ch === phone.height, "the canvas fills the phone's screen", size);
    check(size.w > size.cw && Math.abs(size.w / size.h - size.cw / size.ch) < 0.01 && size.w * size.h <= kPixels,
          "the canvas renders above CSS resolution, in proportion, within the cap", size);

    // A tap starts the stage's play (the opponent starts throwing); then a drag up and to
    // the right throws a red ball that way.
    const cx = phone.width / 2;
    await page.touchscreen.tap(cx, phone.height * 0.5);
    d = await until(page, "the stage to start after a tap", (s) => s.phase === 2, 10);
    check(!d.ui.some((e) => e.name === "dragToAimPanel"), "a tap starts the stage", d.phase);
    const redFlying = (s) => (s.balls || []).filter((b) => b.color === 1 && b.flying);
    await until(page, "the tap's ball to land", (s) => redFlying(s).length === 0, 10);
    await page.touchscreen.touchStart(cx, phone.height * 0.8);
    for (let i = 1; i <= 12; ++i) {
      await page.touchscreen.touchMove(cx + phone.width * 0.015 * i, phone.height * (0.8 - 0.03 * i));
      await new Promise((r) => setTimeout(r, 25));
    }
    await page.touchscreen.touchEnd();
    d = await until(page, "a red ball after the drag", (s) => redFlying(s).length > 0, 10);
    check(redFlying(d).some((b) => b.owner === "player" && b.velocity[0] > 0.3 && b.velocity[2] > 0),
          "the drag throws a red ball up the arena, to the right", redFlying(d));

    // The throw is heard: the game asked for its sounds, OpenAL holds their clips (made at
    // their first play) and its Web Audio context runs.
    const sounds = (d.sounds || []).concat((await dump(page)).sounds || []);
    const audio = await page.evaluate(() => typeof AL !== "undefined" && AL.currentCtx
      ? { state: AL.currentCtx.audioCtx.state, clips: Object.values(AL.buffers).filter((b) => b && b.id).length } : { state: "none", clips: 0 });
    check(sounds.length > 0, "the throw asks for sounds", sounds);
    check(audio.state === "running" && audio.clips > 0, "the clips play on a running audio context", audio);

    // The arena as drawn: meadow grass over the play area, grey fighters on it, the two
    // score bars' red and green in the top-left corner.
    check(d.theme && d.theme.name === "meadow", "stage 1 is played on the meadow", d.theme);
    const shot = await page.screenshot({ path: join(outDir, "phone-portrait.png") });
    const m = await measure(page, shot, { floor: [0.1, 0.55, 0.9, 0.8], crowd: [0.15, 0.3, 0.85, 0.55], scores: [0, 0, 0.3, 0.12] });
    check(m.floor.grass > 0.6, "the arena's floor is the meadow's green", m.floor);
    check(m.crowd.grey > 50, "grey fighters stand in the middle of the arena", m.crowd);
    check(m.scores.red > 20 && m.scores.green > 20, "the score bars show red and green at the top left", m.scores);

    // Out of view the game stops under its pause menu, and its frames stand still.
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await new Promise((r) => setTimeout(r, 300));
    const hidden = await dump(page);
    await new Promise((r) => setTimeout(r, 700));
    const later = await dump(page);
    check(hidden.paused === true, "a hidden page pauses the game", hidden.paused);
    check(later.frame === hidden.frame, "a hidden page runs no frames", [hidden.frame, later.frame]);
    check(errors.length === 0, "the page logged no errors", errors);

    // The autoplayer wins the first stage; the money is in the page's storage once it shows.
    await page.evaluate(() => localStorage.clear());
    await open(page, url + "?seed=7&bot=1&pixels=" + kPixels);
    const playBegan = Date.now();
    d = await until(page, "the autoplayer to win stage 1", (s) => s.record && s.record.stage === 2 && s.record.money >= 100, 240);
    figures.botStageSeconds = Math.round((Date.now() - playBegan) / 1000);
    figures.botGameSeconds = d.time;
    check(d.record.level === 1 && d.record.stage === 2, "the autoplayer wins the first stage", d.record);
    const stored = await page.evaluate(() => localStorage.getItem("huebrawl:UserData"));
    check(stored !== null && stored[0] === "s" && JSON.parse(stored.slice(1)).money === d.record.money,
          "the money is in the page's storage", stored && stored.slice(0, 80));
    const money = d.record.money;

    // A reload (without the autoplayer) starts from the saved progress.
    await open(page, url + "?seed=7&pixels=" + kPixels);
    d = await until(page, "the reloaded game", (s) => s.record !== undefined, 30);
    check(d.record.money === money && d.record.stage === 2, "a reload keeps the money and the stage", d.record);
    check(errors.length === 0, "the page logged no errors", errors);
    figures.reloadFirstFrameMs = Math.round(await page.evaluate(() => window.huebrawl.firstFrameMs));

    // A script given by URL plays before the game goes on (here a tester's edit of the record).
    const scriptFile = join(pageDir, "browser-test-script.txt");
    writeFileSync(scriptFile, "set record.money 4321\nframes 30\nclick playernameInputField\nframes 2\n");
    try {
      await open(page, url + "?seed=7&script=browser-test-script.txt&pixels=" + kPixels);
      d = await until(page, "the script's edit", (s) => s.record && s.record.money === 4321, 20);
      check(d.record.money === 4321, "a script by URL runs in the page", d.record.money);

      // The script's click opened the name field: the page's own text field takes the
      // typing (a phone shows its keyboard for it), and the name is kept.
      await page.waitForFunction(() => Module.textEntry.focused(), { timeout: 20000 });
      await page.keyboard.type("Ada");
      await page.keyboard.press("Enter");
      d = await until(page, "the typed name", (s) => s.record && s.record.playerName === "Ada", 20);
      check(d.record.playerName === "Ada", "a name typed into the page's field is the player's", d.record.playerName);
      check(d.record.level === 1 && d.record.stage === 2, "typing a name is not the testers' stage keys", d.record);
    } finally {
      unlinkSync(scriptFile);
    }

    // The page on a desktop screen, landscape: the game stands in a centred 9:16 column.
    // Leaving the phone's emulation reloads the page, so it is opened afresh (the script
    // of the last URL is gone).
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
    await open(page, url + "?seed=7");
    d = await until(page, "the game on a desktop screen", (s) => s.record && s.record.stage === 2, 30);
    const column = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { left: r.left, width: r.width, height: r.height, page: innerWidth };
    });
    check(Math.abs(column.width - column.height * 9 / 16) <= 1 && Math.abs(2 * column.left + column.width - column.page) <= 1,
          "on a landscape screen the game is a centred 9:16 column", column);
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: join(outDir, "desktop-landscape.png") });

    // A mouse plays as a finger does: a click leaves the start panel for the aim prompt,
    // the next starts the stage, and a drag throws.
    const mx = column.left + column.width / 2;
    check(d.phase === 0, "stage 2 opens on its start panel", d.phase);
    await page.mouse.click(mx, 400);
    await until(page, "the aim prompt after a click", (s) => s.phase === 1, 10);
    await page.mouse.click(mx, 400);
    await until(page, "the stage to start after a second click", (s) => s.phase === 2, 10);
    await until(page, "the click's ball to land", (s) => redFlying(s).length === 0, 10);
    await page.mouse.move(mx, 640);
    await page.mouse.down();
    for (let i = 1; i <= 12; ++i) {
      await page.mouse.move(mx - 4 * i, 640 - 20 * i);
      await new Promise((r) => setTimeout(r, 25));
    }
    await page.mouse.up();
    d = await until(page, "a red ball after the mouse drag", (s) => redFlying(s).length > 0, 10);
    check(redFlying(d).some((b) => b.owner === "player" && b.velocity[0] < -0.3 && b.velocity[2] > 0),
          "a mouse drag throws a red ball up the arena, to the left", redFlying(d));
    await browser.close();

    // A browser without WebGL 2 gets the page's message, not a blank canvas.
    const bare = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile,
                                          args: [...args, "--disable-3d-apis"] });
    try {
      const p = await bare.newPage();
      await p.goto(url + "?seed=7", { waitUntil: "load" });
      await p.waitForFunction(() => window.huebrawl && window.huebrawl.stopped, { timeout: 30000 });
      const said = await p.evaluate(() => ({ stopped: window.huebrawl.stopped,
        shown: !document.getElementById("problem").hidden,
        text: document.getElementById("problem-text").textContent }));
      check(said.stopped.status === 4 && said.shown && /WebGL 2/.test(said.text),
            "without WebGL 2 the page says the game needs it", said);
    } finally {
      await bare.close();
    }
  } finally {
    if (browser.connected) await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  for (const [k, v] of Object.entries(figures)) console.log("figure " + k + " " + v);
  writeFileSync(join(outDir, "figures.json"), JSON.stringify(figures, null, 2));
}

main().catch((e) => {
  console.error("FAILED: " + e.message);
  process.exit(1);
});
