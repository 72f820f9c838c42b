// Starts the game on the page: checks for WebGL 2, turns the URL's parameters into the
// game's command line, shows the download's progress, and reports how the game started and
// stopped. window.huebrawl is the page's handle on the running game (dump(), firstFrameMs).
"use strict";
(function () {
  // Times in ms since navigation: the code and data are in (runtimeMs), the first frame is
  // drawn (firstFrameMs).
  const api = (window.huebrawl = { runtimeMs: null, firstFrameMs: null, stopped: null });
  const loading = document.getElementById("loading");
  const fill = document.getElementById("bar-fill");
  const status = document.getElementById("status");

  function problem(text) {
    loading.hidden = true;
    document.getElementById("problem-text").textContent = text;
    document.getElementById("problem").hidden = false;
  }

  if (!document.createElement("canvas").getContext("webgl2")) {
    problem("Huebrawl needs WebGL 2, which this browser does not offer (or has switched " +
            "off). A current Chrome, Firefox, Edge or Safari plays it; check that hardware " +
            "acceleration is on.");
    api.stopped = { status: 4, message: "no WebGL 2" };
    return;
  }

  // ?seed=N fixes the game's random seed; ?bot=1 lets the autoplayer play; ?script=URL plays
  // the script commands at URL first (after "bot on" when both are given).
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  const scriptUrl = params.get("script");
  const bot = params.get("bot") === "1";

  const Module = (window.Module = {
    arguments: args,
    preRun: [],
    setStatus(text) {
      // "Downloading data... (loaded/total)" while the data comes in.
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = Math.round((100 * m[1]) / m[2]) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, "…");
    },
    onRuntimeInitialized() {
      api.runtimeMs = performance.now();
    },
    onFirstFrame() {
      api.firstFrameMs = performance.now();
      loading.hidden = true;
      console.log("huebrawl: first frame " + Math.round(api.firstFrameMs) + " ms after navigation");
    },
    onGameStopped(code, message) {
      api.stopped = { status: code, message };
      if (code === 4) {
        problem("Huebrawl needs WebGL 2, which this browser does not offer.");
      } else if (code !== 0) {
        problem("Huebrawl stopped: " + message);
      } else {
        problem("Thanks for playing. Reload the page to play again.");
      }
    },
  });

  if (bot || scriptUrl) {
    const scriptFile = "/run/script.txt";
    args.push("--script", scriptFile);
    Module.preRun.push(() => {
      addRunDependency("script");
      const text = scriptUrl
        ? fetch(scriptUrl).then((r) => {
            if (!r.ok) throw new Error("HTTP " + r.status);
            return r.text();
          })
        : Promise.resolve("");
      text
        .then((body) => {
          FS.mkdir("/run");
          FS.writeFile(scriptFile, (bot ? "bot on\n" : "") + body);
          removeRunDependency("script");
        })
        .catch((e) => problem("The script " + scriptUrl + " cannot be read: " + e.message));
    });
  }

  // A phone's keyboard comes up only for a text field of the page: while the game's name
  // field is being edited, this hidden one has the focus and hands over what is typed.
  const entry = document.createElement("input");
  entry.type = "text";
  entry.autocomplete = "off";
  entry.setAttribute("autocapitalize", "words");
  entry.setAttribute("aria-label", "Name");
  // 16px keeps iOS from zooming the page when the field takes the focus.
  entry.style.cssText = "position:absolute;left:0;bottom:0;width:1px;height:1px;opacity:0;" +
                        "border:0;padding:0;font-size:16px;";
  document.body.appendChild(entry);
  let typed = "";
  entry.addEventListener("input", () => {
    typed += entry.value;
    entry.value = "";
  });
  Module.textEntry = {
    want(on) {
      if (on) entry.focus({ preventScroll: true });
      else entry.blur();
    },
    focused: () => document.activeElement === entry,
    take() {
      const text = typed;
      typed = "";
      return text;
    },
  };

  // Browsers start sound only after a gesture; the game's sound resumes at the first one.
  for (const type of ["touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, () => Module.resumeAudio && Module.resumeAudio(), true);
  }

  const script = document.createElement("script");
  script.src = "huebrawl.js";
  script.onerror = () => problem("The game's code cannot be downloaded. Check the connection and reload.");
  document.body.appendChild(script);
})();
