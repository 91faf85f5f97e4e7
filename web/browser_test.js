// The browser test (scripts/test.sh --web): headless Chromium opens the page served on
// localhost at the city level, waits for its frames, saves a screenshot and checks what a player
// must see there - a lit sky above a drawn scene, not one flat colour - and prints the time to the
// first frame and the median frame time; and sees the saves written out to IndexedDB. Speaks the DevTools protocol over a WebSocket (Debian's
// node-ws).
//   node web/browser_test.js URL SCREENSHOT.png
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const WebSocket = require("ws");

const [url, shot] = process.argv.slice(2);
const kFrames = 120;  // frames to wait for once the first one is drawn
const kTimeoutMs = 120000;

function fail(message) {
  console.error("browser: " + message);
  process.exitCode = 1;
}

const chromium = spawn("chromium", [
  "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist", "--window-size=1280,720", "--remote-debugging-port=0",
  "--user-data-dir=" + fs.mkdtempSync("/tmp/busgame-chromium-"), "about:blank",
], { stdio: ["ignore", "ignore", "pipe"] });
const timer = setTimeout(() => { fail("timed out"); chromium.kill(); process.exit(1); }, kTimeoutMs);

let endpoint = "";
chromium.stderr.on("data", (chunk) => {
  const m = /DevTools listening on (ws:\/\/\S+)/.exec(chunk.toString());
  if (m && !endpoint) {
    endpoint = m[1];
    run().catch((e) => fail(e.stack || String(e))).finally(() => {
      clearTimeout(timer);
      chromium.kill();
    });
  }
});

async function run() {
  const socket = new WebSocket(endpoint);
  await new Promise((resolve, reject) => { socket.on("open", resolve); socket.on("error", reject); });
  let next = 1;
  const waiting = new Map();
  const consoleLines = [];
  socket.on("message", (data) => {
    const message = JSON.parse(data.toString());
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method === "Runtime.consoleAPICalled") {
      consoleLines.push(message.params.args.map((a) => a.value).join(" "));
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params, sessionId }));
  });
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) =>
    (await page("Runtime.evaluate", { expression, returnByValue: true })).result.value;
  await page("Runtime.enable");
  await page("Page.enable");
  const started = Date.now();
  await page("Page.navigate", { url });

  let frames = 0;
  while (frames < kFrames) {
    await new Promise((r) => setTimeout(r, 250));
    frames = (await evaluate("typeof Module !== 'undefined' && Module.frames || 0")) || 0;
    const stopped = consoleLines.find((l) => /exception|Aborted|error:/i.test(l));
    if (stopped) throw new Error("the page stopped: " + stopped);
  }
  const figures = await evaluate(`(() => {
    const t = Module.frameTimes.slice().sort((a, b) => a - b);
    return { first: Module.firstFrameAt, median: t[Math.floor(t.length / 2)] };
  })()`);
  const wall = Date.now() - started;
  const png = await page("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(shot, Buffer.from(png.data, "base64"));
  // What the canvas shows: the top rows' mean colour and the spread of the whole picture.
  const look = await evaluate(`(() => {
    const c = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = 160; copy.height = 90;
    const g = copy.getContext("2d");
    g.drawImage(c, 0, 0, 160, 90);
    const px = g.getImageData(0, 0, 160, 90).data;
    let top = [0, 0, 0], n = 0, sum = 0, sq = 0;
    for (let y = 0; y < 90; ++y) for (let x = 0; x < 160; ++x) {
      const i = (y * 160 + x) * 4, v = (px[i] + px[i + 1] + px[i + 2]) / 3;
      sum += v; sq += v * v;
      if (y < 10) { top[0] += px[i]; top[1] += px[i + 1]; top[2] += px[i + 2]; ++n; }
    }
    const mean = sum / (160 * 90);
    return { top: top.map((v) => Math.round(v / n)), spread: Math.sqrt(sq / (160 * 90) - mean * mean) };
  })()`);
  console.log(`browser: ${frames} frames; first frame ${Math.round(figures.first)} ms after the ` +
              `page started (${wall} ms of wall time for ${frames} frames); median frame ` +
              `${figures.median.toFixed(1)} ms; sky ${look.top.join(",")}; spread ${look.spread.toFixed(1)}`);
  if (Math.max(...look.top) < 60) fail("the top of the picture is dark: no sky drawn");
  if (look.spread < 8) fail("the picture is one flat colour: no scene drawn");

  // The store's file, as the page's persistence writes it to the browser's database.
  await new Promise((r) => setTimeout(r, 1500));
  const stored = await page("Runtime.evaluate", { awaitPromise: true, returnByValue: true,
    expression: `new Promise((resolve) => {
      const open = indexedDB.open("/saves");
      open.onerror = () => resolve([]);
      open.onsuccess = () => {
        const keys = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
        keys.onerror = () => resolve([]);
      };
    })` });
  const files = stored.result.value || [];
  console.log("browser: in IndexedDB: " + files.join(", "));
  if (!files.includes("/saves/store.db")) fail("the saves never reached IndexedDB");
  socket.close();
}
