// The browser test (scripts/test.sh --web): headless Chromium opens the page served on localhost
// and plays it as a person would, reading what the game shows of itself through the page's
// probe (Module.probe(): the on-screen controls' centres, the bus, the stored values).
//   city:     the city level's first frames: a lit sky above a drawn scene, not one flat colour;
//             the time to the first frame and the median frame time are printed.
//   start:    the page opened as a player opens it: its first drawn frame is the splash and the
//             page's loading screen is gone; the page's timeline is printed (screenshot
//             browser-start.png).
//   address:  options in the address that the command line refuses are shown in the page with
//             the command line's own message, and the game does not start; options it does not
//             know are not passed at all.
//   touch:    at twice the pixel density, a finger taps the engine button and holds the race
//             pedal: the engine runs and the bus drives off; the page's sound plays after that
//             first gesture and is not silence (the mixed sound is kept as a WAV file, the
//             picture while driving as browser-shot-driving.png).
//   gamepad:  a pad in the standard layout, as the Gamepad API gives it: its Y button starts the
//             engine and its right trigger drives the bus off.
//   saves:    a tap on "music off" is stored, written out to IndexedDB, and back after a reload,
//             as are the analytics lines (the reloaded game a new session after them);
//             so is a tap on "music on" made just before the page is hidden (no more frames);
//             a damaged copy there is moved aside by the store, which starts empty, and the game
//             plays on.
//   frontend: a first play from the start: the splash, the privacy, name (typed on the keys),
//             avatar and flag panels, the menu, the garage, the city mode and its first level.
//   autoplay: ?autoplay=career&levels=N - the autopilot plays a whole career level in the page
//             and the level's completion is printed.
//   phone:    a phone held sideways (844x390 CSS pixels at density 3, touch, a notch's safe-area
//             insets): upright the page asks to turn it; on a slow network the loading screen's
//             bar fills; sideways the game fills the safe area and nothing pinches, zooms or
//             scrolls; the game reads the screen's density from the pixel ratio; every control
//             is inside the safe area and at least 48 CSS pixels across (each smaller one
//             fails the step);
//             the first tap makes the page full screen; two fingers hold the race pedal and the
//             right steering button for 3 s and the bus drives off turning right; the menu
//             (screenshots browser-phone-portrait.png, -loading.png, -driving.png, -menu.png).
//   offline:  after one visit the service worker holds the build; with the network gone the
//             page reloads and plays, and the saves are there; a new build's worker replaces
//             the old cache and the saves stay.
// Speaks the DevTools protocol over a WebSocket (Debian's node-ws).
//   node web/browser_test.js BASE_URL OUT_DIR [STEP...]   (steps: all of them by default)
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');
const WebSocket = require('ws');

const [base, outDir, ...chosen] = process.argv.slice(2);
const kSteps =
    ['city', 'start', 'address', 'touch', 'gamepad', 'saves', 'frontend', 'phone', 'offline', 'autoplay'];
const steps = chosen.length ? chosen : kSteps;
for (const s of steps)
    if (!kSteps.includes(s)) throw new Error('no step \'' + s + '\': ' + kSteps);
const kTimeoutMs = 15 * 60 * 1000;  // the whole run, against a page that hangs
const kAutoplayLevel = 6;           // the career's shortest level (about 150 s of play)

let failures = 0;
function fail(message) {
    console.error('browser: FAILED: ' + message);
    ++failures;
}
function say(message) { console.log('browser: ' + message); }

const chromium = spawn(
    'chromium',
    [
        '--headless=new',
        '--no-sandbox',
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--ignore-gpu-blocklist',
        '--window-size=1280,720',
        '--remote-debugging-port=0',
        '--user-data-dir=' + fs.mkdtempSync('/tmp/busgame-chromium-'),
        'about:blank',
    ],
    {stdio: ['ignore', 'ignore', 'pipe']});
const timer = setTimeout(() => {
    fail('timed out');
    chromium.kill();
    process.exit(1);
}, kTimeoutMs);

let endpoint = '';
chromium.stderr.on('data', (chunk) => {
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(chunk.toString());
    if (m && !endpoint) {
        endpoint = m[1];
        run().catch((e) => fail(e.stack || String(e))).finally(() => {
            clearTimeout(timer);
            chromium.kill();
            process.exitCode = failures ? 1 : 0;
        });
    }
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function connect() {
    const socket = new WebSocket(endpoint);
    await new Promise((resolve, reject) => {
        socket.on('open', resolve);
        socket.on('error', reject);
    });
    let next = 1;
    const waiting = new Map();
    const page = {lines: [], socket};
    socket.on('message', (data) => {
        const message = JSON.parse(data.toString());
        if (message.id && waiting.has(message.id)) {
            const {resolve, reject} = waiting.get(message.id);
            waiting.delete(message.id);
            if (message.error)
                reject(new Error(JSON.stringify(message.error)));
            else
                resolve(message.result);
        } else if (message.method === 'Runtime.consoleAPICalled') {
            page.lines.push(message.params.args.map((a) => a.value).join(' '));
        } else if (message.method === 'Runtime.exceptionThrown') {
            page.lines.push(
                'exception: ' + message.params.exceptionDetails.text + ' ' +
                JSON.stringify(message.params.exceptionDetails.exception || {}));
        }
    });
    const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
        const id = next++;
        waiting.set(id, {resolve, reject});
        socket.send(JSON.stringify({id, method, params, sessionId}));
    });
    const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
    page.call = (method, params) => send(method, params, sessionId);
    page.browser = send;
    page.evaluate = async (expression, awaitPromise = false) => {
        const answer =
            await page.call('Runtime.evaluate', {expression, returnByValue: true, awaitPromise});
        if (answer.exceptionDetails)
            throw new Error(expression + ': ' + answer.exceptionDetails.text);
        return answer.result.value;
    };
    // The probe starts with the frame after it is first asked for.
    page.probe = () => until(
        page, 'the page\'s probe',
        () => page.evaluate(
            'typeof Module !== \'undefined\' && Module.probe ? Module.probe() : null'),
        10000);
    await page.call('Runtime.enable');
    await page.call('Page.enable');
    return page;
}

// Polls until `test` gives a true value (returned); throws after `ms` with what was awaited.
async function until(page, what, test, ms = 60000) {
    const end = Date.now() + ms;
    for (;;) {
        const stopped = page.lines.find((l) => /^exception|Aborted\(/.test(l));
        if (stopped) throw new Error('the page stopped: ' + stopped);
        const value = await test();
        if (value) return value;
        if (Date.now() > end) throw new Error('waited ' + ms / 1000 + ' s for ' + what);
        await sleep(100);
    }
}

async function framesNow(page) {
    return (await page.evaluate('typeof Module !== \'undefined\' && Module.frames || 0')) || 0;
}

async function waitFrames(page, count) {
    const start = await framesNow(page);
    await until(page, count + ' more frames', async () => (await framesNow(page)) >= start + count);
}

// Opens `query` at the given pixel density and waits for the game's first frames.
async function open(page, query, density) {
    await page.call(
        'Emulation.setDeviceMetricsOverride',
        {width: 1280, height: 720, deviceScaleFactor: density, mobile: false});
    page.lines.length = 0;
    const started = Date.now();
    await page.call('Page.navigate', {url: base + '/busgame.html' + query});
    await until(
        page, 'the first frames of ' + query, async () => (await framesNow(page)) >= 5, 120000);
    return started;
}

// Where a point of the game's UI (its pixels, origin bottom-left) is on the page, in CSS pixels.
async function pagePoint(page, at) {
    const box = await page.evaluate(`(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  })()`);
    const {screen} = await page.probe();
    return {
        x: box.left + at[0] * box.width / screen[0],
        y: box.top + (screen[1] - at[1]) * box.height / screen[1]
    };
}

async function touchDown(page, at) {
    const p = await pagePoint(page, at);
    await page.call('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [p]});
}
async function touchUp(page) {
    await page.call('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
async function tap(page, at) {
    await touchDown(page, at);
    await waitFrames(page, 2);
    await touchUp(page);
    await waitFrames(page, 2);
}

// A control the probe shows, waited for: its centre. `name` is its path, or a pattern of it.
// An advertisement shown over the game meanwhile is closed, as a player would.
async function control(page, name, ms = 60000) {
    return until(page, 'the control ' + name + ' to show', async () => {
        const {controls} = await page.probe();
        const ad = Object.keys(controls).find((p) => /^AdServiceScreen\/.*\/Close$/.test(p));
        if (ad && name !== ad) {
            say('closing the advertisement shown (' + ad + ')');
            await tap(page, controls[ad]);
            return null;
        }
        if (typeof name === 'string') return controls[name];
        const found = Object.keys(controls).find((p) => name.test(p));
        return found && controls[found];
    }, ms);
}

async function scene(page, name, ms = 60000) {
    await until(page, 'the scene ' + name, async () => (await page.probe()).scene === name, ms);
}

// Typed on the keyboard, key by key, as the page's keys reach the game.
async function typeText(page, text) {
    for (const ch of text) {
        const key = {key: ch, code: 'Key' + ch.toUpperCase(), text: ch};
        await page.call('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
        await page.call('Input.dispatchKeyEvent', {type: 'keyUp', key: ch, code: key.code});
    }
}

async function clearSaves(page) {
    await page.call('Page.navigate', {url: base + '/'});
    await sleep(500);
    await page.evaluate(
        `new Promise((resolve, reject) => {
    const gone = indexedDB.deleteDatabase("/saves");
    gone.onsuccess = resolve;
    gone.onerror = () => reject(gone.error);
  })`,
        true);
}

// The stored files as IndexedDB holds them: path -> { time (ms), size }.
async function storedFiles(page) {
    return page.evaluate(
        `new Promise((resolve) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => resolve({});
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve({});
      const all = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      const files = {};
      all.onsuccess = () => {
        const c = all.result;
        if (!c) return resolve(files);
        const v = c.value;
        files[c.key] = { time: new Date(v.timestamp).getTime(), size: v.contents ? v.contents.length : -1 };
        c.continue();
      };
      all.onerror = () => resolve(files);
    };
  })`,
        true);
}

// A stored file's text as IndexedDB holds it ("" when there is none).
async function storedText(page, file) {
    const key = JSON.stringify(file);
    return page.evaluate(
        `new Promise((resolve) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => resolve("");
    open.onsuccess = () => {
      const got = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(${key});
      got.onsuccess = () => resolve(got.result ? new TextDecoder().decode(got.result.contents) : "");
      got.onerror = () => resolve("");
    };
  })`,
        true);
}

function lastSession(analytics) {
    return Math.max(0, ...analytics.split('\n').filter((l) => l).map((l) => JSON.parse(l).session));
}

// The page's start as its own marks tell it (shell.html, pre.js, the game's), in ms after the
// page started, in the order they came: the HTML's arrival, the downloads, the WebAssembly
// compiled and instantiated, the game's script run, the saves read, main(), the engine made,
// the drawing set up, the first scene built, its first drawn frame handed to the browser and
// the next frame's start (the browser has shown the first by then), the sound device opened.
async function startTimeline(page) {
    const steps = await page.evaluate(`(() => {
    const steps = [["html", performance.getEntriesByType("navigation")[0].responseEnd]];
    for (const m of performance.getEntriesByType("mark"))
      if (m.name.startsWith("busgame:")) steps.push([m.name.slice(8), m.startTime]);
    return steps.sort((a, b) => a[1] - b[1]).map(([step, at]) => [step, Math.round(at)]);
  })()`);
    const at = Object.fromEntries(steps);
    if (at['first-frame'] === undefined || at['first-frame-shown'] === undefined)
        fail('the page\'s timeline has no first drawn frame: ' + JSON.stringify(at));
    return {at, text: steps.map(([step, ms]) => step + ' ' + ms).join(', ') + ' ms'};
}

// Whether the page's loading screen still covers the game.
function loadingShown(page) {
    return page.evaluate('getComputedStyle(document.getElementById("loading")).display !== "none"');
}

async function city(page) {
    const started = await open(page, '?scene=Gameplay', 1);
    await waitFrames(page, 120);
    const timeline = await startTimeline(page);
    const figures = await page.evaluate(`(() => {
    const t = Module.frameTimes.slice().sort((a, b) => a - b);
    return { median: t[Math.floor(t.length / 2)], frames: Module.frames };
  })()`);
    const wall = Date.now() - started;
    // When each download ended, in ms after the page started.
    const arrived = await page.evaluate(`(() => {
    const ends = {};
    for (const e of performance.getEntriesByType("resource"))
      ends[e.name.split("/").pop()] = Math.round(e.responseEnd);
    return ends;
  })()`);
    const png = await page.call('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(path.join(outDir, 'browser-shot.png'), Buffer.from(png.data, 'base64'));
    // What the canvas shows: the top rows' mean colour and the spread of the whole picture.
    const look = await page.evaluate(`(() => {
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
    say(`city: ${figures.frames} frames; first drawn frame ${
            timeline.at['first-frame']} ms after the page ` +
        `started, shown by ${timeline.at['first-frame-shown']} ms (${
            wall} ms of wall time); median frame ${figures.median.toFixed(1)} ms; ` +
        `sky ${look.top.join(',')}; spread ${look.spread.toFixed(1)}; downloads done at ` +
        ['busgame.wasm', 'busgame.data', 'busgame.js'].map((f) => f + ' ' + arrived[f]).join(', ') +
        ' ms');
    say('city: timeline: ' + timeline.text);
    if (await loadingShown(page)) fail('city: the loading screen still covers the game');
    if (Math.max(...look.top) < 60) fail('city: the top of the picture is dark: no sky drawn');
    if (look.spread < 8) fail('city: the picture is one flat colour: no scene drawn');
}

async function start(page) {
    await open(page, '', 1);
    const timeline = await startTimeline(page);
    const shown = (await page.probe()).scene;
    await screenshot(page, 'browser-start.png');
    say(`start: first drawn frame ${timeline.at['first-frame']} ms after the page started, ` +
        `shown by ${timeline.at['first-frame-shown']} ms, the ${shown}; timeline: ${
            timeline.text}`);
    if (shown !== 'Splash') fail('start: the first scene shown is ' + shown + ', not the splash');
    if (await loadingShown(page)) fail('start: the loading screen still covers the splash');
}

async function address(page) {
    const refused = [
        ['?level=abc', '--level: \'abc\' is not a number'],
        ['?scene=Gameplay&level=40', '--level: \'40\' is not a number from 0 to 9'],
        ['?scene=Nowhere', 'there is no scene \'Nowhere\''],
        ['?autoplay=bogus', '--autoplay: \'bogus\' is not a mode the autopilot plays'],
        [
            '?autoplay=career&levels=1-99',
            '--levels: \'1-99\' is not a level or range of levels 1 to 10'
        ],
    ];
    for (const [query, message] of refused) {
        page.lines.length = 0;
        await page.call('Page.navigate', {url: base + '/busgame.html' + query});
        const shown = await until(
                          page, 'the page to show why ' + query + ' was refused',
                          () => page.evaluate(`(() => {
        const p = document.getElementById("problem");
        return p && getComputedStyle(p).display !== "none" && p.textContent;
      })()`),
                          60000)
                          .catch((e) => {
                              fail('address: ' + e.message);
                              return '';
                          });
        const frames = await framesNow(page);
        say(`address: ${query} -> "${shown}" (${frames} frames)`);
        if (shown && !shown.includes(message))
            fail(`address: ${query} showed "${shown}", not "${message}"`);
        if (frames > 0) fail('address: the game started with ' + query);
    }
    // Not the command line's to take from an address: the saves folder stays the page's own.
    await open(page, '?scene=Gameplay&data-dir=/tmp/elsewhere&headless=1', 1);
    const saves = page.lines.find((l) => /busgame: saves in /.test(l)) || '';
    say('address: unknown options left out: ' + saves.trim());
    if (!saves.includes('/saves/store.db'))
        fail('address: an option from the address moved the saves');
}

// A 48 kHz stereo 16-bit WAV of the stretches the page kept.
function writeWav(file, chunks) {
    const samples = chunks.reduce((n, c) => n + c.length, 0);
    const out = Buffer.alloc(44 + samples * 2);
    out.write('RIFF', 0);
    out.writeUInt32LE(36 + samples * 2, 4);
    out.write('WAVE', 8);
    out.write('fmt ', 12);
    out.writeUInt32LE(16, 16);
    out.writeUInt16LE(1, 20);
    out.writeUInt16LE(2, 22);
    out.writeUInt32LE(48000, 24);
    out.writeUInt32LE(48000 * 4, 28);
    out.writeUInt16LE(4, 32);
    out.writeUInt16LE(16, 34);
    out.write('data', 36);
    out.writeUInt32LE(samples * 2, 40);
    let at = 44;
    for (const c of chunks)
        for (const v of c) {
            out.writeInt16LE(v, at);
            at += 2;
        }
    fs.writeFileSync(file, out);
    let sq = 0;
    for (const c of chunks)
        for (const v of c) sq += v * v;
    return {seconds: samples / 2 / 48000, rms: samples ? Math.sqrt(sq / samples) / 32768 : 0};
}

async function touch(page) {
    // The third level opens with the engine button showing and the bus held until it is pressed.
    await open(page, '?scene=Gameplay&level=2', 2);
    const before = await page.evaluate('Module.sound || null');
    const engineButton = await control(page, 'Canvas/Engine_Button1');
    const atStart = (await page.probe()).bus;
    if (!atStart || atStart.engine) fail('touch: no bus, or its engine runs before the button');
    await page.evaluate('Module.soundTail = []');
    await tap(page, engineButton);
    const running =
        await until(page, 'the engine to start after the tap on the engine button', async () => {
            const p = await page.probe();
            return p.bus.engine && p;
        }, 10000).catch((e) => {
            fail('touch: ' + e.message);
            return null;
        });
    if (!running) return;
    if (running.controls['Canvas/Engine_Button1'])
        fail('touch: the engine button still shows after its tap');

    const race = await control(page, 'Canvas/Race_Btn/Race');
    const {moved, fastest} = await drive(
        page, () => touchDown(page, race), () => touchUp(page), 'browser-shot-driving.png');
    say(`touch: engine started by a tap; with the race pedal held for 150 frames the bus moved ` +
        `${moved.toFixed(1)} m, at up to ${fastest.toFixed(1)} km/h`);
    if (moved < 3) fail('touch: the bus moved only ' + moved.toFixed(2) + ' m with the pedal held');
    if (fastest < 5) fail('touch: the bus never passed 5 km/h with the pedal held');

    const sound = await page.evaluate('Module.sound || null');
    const tail = await page.evaluate('Module.soundTail.map((c) => Array.from(c))');
    await page.evaluate('Module.soundTail = null');
    const wav = writeWav(path.join(outDir, 'browser-sound.wav'), tail);
    say(`sound: before the first gesture ${JSON.stringify(before)}; after ${
            JSON.stringify(sound)}; ` +
        `kept ${wav.seconds.toFixed(1)} s, RMS ${wav.rms.toFixed(4)} (browser-sound.wav)`);
    if (!sound || sound.state !== 'running')
        fail('sound: the page\'s audio is not running after a tap');
    if (!sound || sound.played <= (before ? before.played : 0))
        fail('sound: Web Audio played none of the mixed sound after the tap');
    if (wav.rms < 0.002) fail('sound: the mixed sound is silent while the engine runs');
}

// Holds a control of the bus for 150 frames: how far it went and its top speed; `shot` names
// a screenshot taken before it is let go.
async function drive(page, hold, letGo, shot) {
    const from = (await page.probe()).bus.position;
    await hold();
    let fastest = 0;
    const held = await framesNow(page);
    while ((await framesNow(page)) < held + 150) {
        fastest = Math.max(fastest, (await page.probe()).bus.speed);
        await sleep(100);
    }
    const to = (await page.probe()).bus.position;
    if (shot) {
        const png = await page.call('Page.captureScreenshot', {format: 'png'});
        fs.writeFileSync(path.join(outDir, shot), Buffer.from(png.data, 'base64'));
    }
    await letGo();
    return {moved: Math.hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]), fastest};
}

async function gamepad(page) {
    await open(page, '?scene=Gameplay&level=2', 1);
    await control(page, 'Canvas/Engine_Button1');
    // The page's gamepads are this one pad; the test moves its buttons as a player's hands would.
    await page.evaluate(`(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.testPad = { id: "browser test pad", index: 0, connected: true, mapping: "standard",
                       timestamp: 0, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
    navigator.getGamepads = () => [window.testPad];
  })()`);
    const setButton = (i, value) => page.evaluate(`window.testPad.buttons[${i}] = { pressed: ${
        value > 0.5}, touched: ${value > 0}, value: ${value} }`);
    await until(
        page, 'the page to see the pad',
        async () => page.lines.some((l) => /platform: gamepad connected/.test(l)), 10000);
    await setButton(3, 1);  // Y
    await waitFrames(page, 3);
    await setButton(3, 0);
    const started = await until(
                        page, 'the engine to start on the pad\'s Y button',
                        async () => (await page.probe()).bus.engine, 10000)
                        .catch((e) => {
                            fail('gamepad: ' + e.message);
                            return false;
                        });
    if (!started) return;
    const run = await drive(page, () => setButton(7, 1), () => setButton(7, 0));
    say(`gamepad: engine started with Y; with the right trigger held for 150 frames the bus moved ` +
        `${run.moved.toFixed(1)} m, at up to ${run.fastest.toFixed(1)} km/h`);
    if (run.moved < 3)
        fail('gamepad: the bus moved only ' + run.moved.toFixed(2) + ' m on the trigger');
    if (run.fastest < 5) fail('gamepad: the bus never passed 5 km/h on the trigger');
}

async function saves(page) {
    await open(page, '?scene=Gameplay&level=2', 1);
    await tap(page, await control(page, 'Canvas/Control_panel/Open_Aids'));
    const off = await control(page, 'Canvas/Control_panel/Aids/Music_OFF');
    const pressed = Date.now();
    await tap(page, off);
    await until(
        page, 'the music setting to change after the tap on music off',
        async () => (await page.probe()).store.Music === 2, 10000);
    // The store flushes within a few seconds and the page writes its file out within one more.
    const written = await until(page, 'the store\'s flush to reach IndexedDB', async () => {
        const files = await storedFiles(page);
        return Object.entries(files).some(
                   ([f, at]) => f.startsWith('/saves/store.db') && at.time >= pressed) &&
            files;
    }, 20000);
    say('saves: in IndexedDB after the tap: ' + JSON.stringify(written));

    const events = await storedText(page, '/saves/analytics.jsonl');
    await page.call('Page.reload');
    await until(
        page, 'the reloaded page\'s frames', async () => (await framesNow(page)) >= 5, 120000);
    const reloaded = await page.probe();
    // The analytics file goes on across the reload: its lines kept, the new run a new session.
    const later =
        await until(page, 'the reloaded page\'s analytics to reach IndexedDB', async () => {
            const text = await storedText(page, '/saves/analytics.jsonl');
            return lastSession(text) > lastSession(events) && text;
        }, 20000).catch((e) => {
            fail('saves: ' + e.message);
            return '';
        });
    say(`saves: analytics before the reload ${events.split('\n').length - 1} lines up to session ` +
        `${lastSession(events)}; after, ${later.split('\n').length - 1} lines up to session ` +
        `${lastSession(later)}`);
    if (!events || !later.startsWith(events))
        fail('saves: the analytics lines before the reload were not kept');
    say('saves: after the reload, Music = ' + reloaded.store.Music);
    if (reloaded.store.Music !== 2)
        fail('saves: the music setting did not come back after a reload');

    // Going to the background: a hidden page gets no more animation frames, yet what the player
    // just did is stored before the page can be closed.
    // The level does not read the setting back (the music plays again after a reload): music
    // off, then on.
    await tap(page, await control(page, 'Canvas/Control_panel/Open_Aids'));
    await tap(page, await control(page, 'Canvas/Control_panel/Aids/Music_OFF'));
    const on = await control(page, 'Canvas/Control_panel/Aids/Music_ON');
    const tapped = Date.now();
    await tap(page, on);
    await until(
        page, 'the music setting to change after the tap on music on',
        async () => (await page.probe()).store.Music === 1, 10000);
    // No more animation frames, as in a hidden page; the frame already asked for is let run.
    await page.evaluate('window.requestAnimationFrame = () => 0');
    let last = -1;
    await until(page, 'the frames to stop', async () => {
        const now = await framesNow(page);
        const stopped = now === last;
        last = now;
        await sleep(400);
        return stopped;
    }, 10000);
    await page.evaluate(`(() => {
    Object.defineProperty(document, "hidden", { get: () => true, configurable: true });
    Object.defineProperty(document, "visibilityState", { get: () => "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);
    await until(
        page, 'the store\'s flush on going to the background to reach IndexedDB', async () => {
            const files = await storedFiles(page);
            return Object.entries(files).some(
                ([f, at]) => f.startsWith('/saves/store.db') && at.time >= tapped);
        }, 20000);
    await page.call('Page.reload');
    await until(
        page, 'the reloaded page\'s frames', async () => (await framesNow(page)) >= 5, 120000);
    const back = (await page.probe()).store.Music;
    say('saves: hidden at once after a tap on music on; after the reload, Music = ' + back);
    if (back !== 1) fail('saves: the change made just before the page was hidden was lost');

    // A damaged copy: the main file overwritten with text, its log gone - done from another page
    // of the site, so the game's page cannot write its own copy back over the damage.
    await page.call('Page.navigate', {url: base + '/'});
    await sleep(500);
    await page.evaluate(
        `new Promise((resolve, reject) => {
    const open = indexedDB.open("/saves");
    open.onsuccess = () => {
      const t = open.result.transaction("FILE_DATA", "readwrite"), files = t.objectStore("FILE_DATA");
      files.get("/saves/store.db").onsuccess = (got) => {
        const entry = got.target.result;
        entry.contents = new TextEncoder().encode("not a database at all ".repeat(200));
        entry.timestamp = new Date();
        files.put(entry, "/saves/store.db");
        files.delete("/saves/store.db-wal");
      };
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
    open.onerror = () => reject(open.error);
  })`,
        true);
    page.lines.length = 0;
    await page.call('Page.navigate', {url: base + '/busgame.html?scene=Gameplay&level=2'});
    await until(
        page, 'frames after the damaged saves', async () => (await framesNow(page)) >= 5, 120000);
    await waitFrames(page, 30);
    const line = page.lines.find((l) => /store: could not read .*moved it to/.test(l));
    const after = await page.probe();
    const kept =
        await until(page, 'the moved-aside copy to reach IndexedDB', async () => {
            const files = await storedFiles(page);
            return Object.keys(files).find((f) => f.startsWith('/saves/store.db.corrupt')) && files;
        }, 20000).catch((e) => {
            fail('saves: ' + e.message);
            return {};
        });
    say('saves: damaged copy: ' + (line || 'no line') +
        '; then in IndexedDB: ' + Object.keys(kept).join(', '));
    if (!line) fail('saves: the store said nothing of the damaged file');
    if (after.scene !== 'Gameplay' || !after.bus)
        fail('saves: the game did not play on after the damaged file');
    if (after.store.Music !== undefined) fail('saves: values came from a damaged file');
}

async function frontend(page) {
    await clearSaves(page);
    await open(page, '', 1);
    await tap(page, await control(page, 'Canvas/Privacy_Panel/Frame/AcceptPolicy'));
    await tap(page, await control(page, /\/nameInputField$/));
    await typeText(page, 'Ada');
    await tap(page, await control(page, /\/avatars\[2\]$/));
    await tap(page, await control(page, 'Canvas/Avatar_Panel/Frame/Next'));
    await tap(page, await control(page, /\/flags\[3\]$/));
    await tap(page, await control(page, 'Canvas/Flag_Panel/Frame/Done'));
    await tap(page, await control(page, 'Canvas/mainP/Play'));
    await tap(page, await control(page, /\/selectButton$/));
    await scene(page, 'LevelSellection');
    await tap(page, await control(page, 'Canvas/modepannel/City_Mode_Card/City_Mode'));
    await tap(page, await control(page, 'Canvas/level_pannel/Level_View/Pages/Page1/Level1'));
    await scene(page, 'Gameplay');
    const p = await page.probe();
    say(`frontend: from the splash to the city's first level by taps and keys; player ` +
        `"${p.store.PlayerName}", avatar ${p.store.PlayerAvatar}, flag ${p.store.PlayerFlag}`);
    if (p.store.PlayerName !== 'Ada') fail('frontend: the typed name was not stored');
    if (p.store.PlayerAvatar !== 2 || p.store.PlayerFlag !== 3)
        fail('frontend: the avatar or flag tapped was not stored');
}

async function autoplay(page) {
    const started = await open(page, '?autoplay=career&levels=' + kAutoplayLevel, 1);
    const row = await until(
        page, 'the autopilot\'s table',
        async () => page.lines.find(
            (l) => new RegExp('^\\s*' + kAutoplayLevel + '\\s+\\S+\\s+[0-9.]+ s').test(l)),
        8 * 60 * 1000);
    say(`autoplay: "${row.trim()}" after ${
        ((Date.now() - started) / 1000).toFixed(0)} s of wall time`);
    if (!/completed/.test(row)) fail('autoplay: the level was not completed');
}

// A phone held sideways, its notch on the left and its home bar below (CSS pixels); upright, the
// notch at the top.
const kPhone = {
    width: 844,
    height: 390,
    deviceScaleFactor: 3,
    mobile: true
};
const kSideways = {
    left: 47,
    right: 47,
    top: 0,
    bottom: 21
};
const kUpright = {
    left: 0,
    right: 0,
    top: 47,
    bottom: 34
};
const kSmallestControl = 48;  // CSS pixels across, about 9 mm
// The controls held while driving: the pedals and the steering buttons or wheel.
const kDrivingControl = /\/(Race|Brake|Steer_Left|Steer_Right|Steering_Wheel)$/;

async function holdPhone(page, upright) {
    await page.call('Emulation.setDeviceMetricsOverride', {
        ...kPhone,
        ...(upright ? {width: kPhone.height, height: kPhone.width} : {}),
        screenOrientation: upright ? {type: 'portraitPrimary', angle: 0} :
                                     {type: 'landscapePrimary', angle: 90},
    });
    await page.call(
        'Emulation.setSafeAreaInsetsOverride', {insets: upright ? kUpright : kSideways});
}

// Several fingers on the screen at once: [finger, point of the game's UI] for each one held,
// newly down (touchStart) or moved there (touchMove).
async function fingers(page, held, type = 'touchStart') {
    const touchPoints = [];
    for (const [id, at] of held) touchPoints.push({...(await pagePoint(page, at)), id});
    await page.call('Input.dispatchTouchEvent', {type, touchPoints});
}

// The page's layout as a phone shows it: the canvas box, its pixels, what scrolls, the notice.
function pageLayout(page) {
    return page.evaluate(`(() => {
    const c = document.getElementById("canvas");
    if (!c || !document.getElementById("fill")) return null;
    const r = c.getBoundingClientRect();
    const shown = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
    const s = document.scrollingElement;
    return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom,
             width: r.width, height: r.height, pixels: [c.width, c.height],
             scrolls: s.scrollWidth > innerWidth || s.scrollHeight > innerHeight,
             zoom: visualViewport.scale, turn: shown("turn"), loading: shown("loading"),
             fill: parseFloat(document.getElementById("fill").style.width) || 0,
             amount: document.getElementById("amount").textContent };
  })()`);
}

async function screenshot(page, name) {
    const png = await page.call('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(path.join(outDir, name), Buffer.from(png.data, 'base64'));
}

async function phone(page) {
    // A first visit: no worker, cache or HTTP cache from the steps before, and a network of about
    // 12 Mbit/s.
    await page.call(
        'Storage.clearDataForOrigin',
        {origin: new URL(base).origin, storageTypes: 'service_workers,cache_storage'});
    await page.call('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.call('Network.enable');
    await page.call('Network.clearBrowserCache');
    await page.call(
        'Network.emulateNetworkConditions',
        {offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 5e5});
    try {
        await holdPhone(page, false);
        page.lines.length = 0;
        await page.call('Page.navigate', {url: base + '/busgame.html?scene=Gameplay&level=2'});
        let midway = null;
        await until(page, 'the first frames on the phone', async () => {
            const layout = await pageLayout(page);
            if (!midway && layout && layout.loading && layout.fill > 0 && layout.fill < 100) {
                midway = layout;
                await screenshot(page, 'browser-phone-loading.png');
            }
            return (await framesNow(page)) >= 5;
        }, 120000);
        const loaded = await pageLayout(page);
        say('phone: the loading screen part way: ' +
            (midway ? `bar at ${midway.fill.toFixed(0)}%, "${midway.amount}"` : 'never seen') +
            `; at the end ${loaded.fill.toFixed(0)}%, "${loaded.amount}"`);
        if (!midway) fail('phone: the loading screen showed no progress while the data came');
        if (loaded.fill < 99.5) fail('phone: the loading bar stopped short of the end');
        await page.call(
            'Network.emulateNetworkConditions',
            {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});

        await holdPhone(page, true);
        await waitFrames(page, 3);
        const upright = await pageLayout(page);
        await screenshot(page, 'browser-phone-portrait.png');
        say(`phone: upright, the turn notice ${upright.turn ? 'shows' : 'does not show'}`);
        if (!upright.turn) fail('phone: held upright, the page does not ask to turn the phone');

        await holdPhone(page, false);
        await waitFrames(page, 3);
        const engineButton = await control(page, 'Canvas/Engine_Button1');
        // A pinch in the middle of the screen zooms nothing.
        await page.call('Input.synthesizePinchGesture', {
            x: kPhone.width / 2,
            y: kPhone.height / 3,
            scaleFactor: 2.5,
            gestureSourceType: 'touch'
        });
        await waitFrames(page, 3);
        const sideways = await pageLayout(page);
        say(`phone: sideways, the game in ${sideways.width}x${sideways.height} CSS px at ` +
            `(${sideways.left}, ${sideways.top}), ${sideways.pixels.join('x')} pixels; zoom ` +
            `${sideways.zoom} after a pinch; the turn notice ${
                sideways.turn ? 'shows' : 'hidden'}`);
        if (sideways.turn) fail('phone: held sideways, the turn notice still shows');
        for (const edge of ['left', 'right', 'top', 'bottom'])
            if (Math.abs(sideways[edge] - kSideways[edge]) > 0.5)
                fail(
                    `phone: the game's ${edge} edge is ${sideways[edge]} CSS px in, not the ` +
                    `safe area's ${kSideways[edge]}`);
        if (Math.abs(sideways.pixels[0] - sideways.width * kPhone.deviceScaleFactor) > 1 ||
            Math.abs(sideways.pixels[1] - sideways.height * kPhone.deviceScaleFactor) > 1)
            fail('phone: the canvas pixels are not its CSS size times the pixel density');
        if (sideways.scrolls) fail('phone: the page is larger than the screen and scrolls');
        if (sideways.zoom !== 1) fail('phone: a pinch zoomed the page to ' + sideways.zoom);

        // Every control wholly on the game's screen and big enough for a thumb.
        const {screen, controls, sizes, pixels_per_mm} = await page.probe();
        const cssPerPixel = sideways.width / screen[0];
        // The game sizes what a thumb taps by the screen's density: density 3 at phones' CSS
        // pixel of 9/48 mm is 16 pixels a millimetre.
        say(`phone: the game reads the screen as ${pixels_per_mm.toFixed(2)} pixels a millimetre`);
        if (Math.abs(pixels_per_mm - kPhone.deviceScaleFactor * 48 / 9) > 0.01)
            fail('phone: the game reads the screen\'s density as ' + pixels_per_mm +
                 ' pixels a millimetre, not that of density ' + kPhone.deviceScaleFactor);
        const small = [], off = [];
        for (const [name, [x, y]] of Object.entries(controls)) {
            const [w, h] = sizes[name];
            if (Math.min(w, h) * cssPerPixel < kSmallestControl - 0.5)
                small.push(
                    `${name} ${(w * cssPerPixel).toFixed(0)}x${(h * cssPerPixel).toFixed(0)}`);
            if (x - w / 2 < 0 || y - h / 2 < 0 || x + w / 2 > screen[0] || y + h / 2 > screen[1])
                off.push(name);
        }
        const driving = Object.keys(controls).filter((n) => kDrivingControl.test(n));
        say(`phone: ${Object.keys(controls).length} controls showing (${driving.length} to drive ` +
            `with), ${off.length} past the screen's edge; under ${kSmallestControl} CSS px: ` +
            (small.join(', ') || 'none'));
        if (driving.length < 3) fail('phone: the pedal and steering buttons do not show');
        if (small.length) fail('phone: controls too small for a thumb: ' + small.join(', '));
        if (off.length) fail('phone: controls past the edge of the screen: ' + off.join(', '));

        await tap(page, engineButton);
        const full = await page.evaluate('document.fullscreenElement !== null');
        say('phone: after the first tap the page is ' + (full ? 'full screen' : 'not full screen'));
        if (!full) fail('phone: the first tap did not make the page full screen');
        await until(
            page, 'the engine to start on the phone', async () => (await page.probe()).bus.engine,
            10000);

        // Two thumbs: the race pedal held, then the right steering button beside it.
        const race = await control(page, 'Canvas/Race_Btn/Race');
        const right = await control(page, 'Canvas/Controlls/Steer_Buttons/Steer_Right');
        const before = (await page.probe()).bus;
        await fingers(page, [[1, race]]);
        await waitFrames(page, 2);
        // Thumbs are never quite still: each finger wanders a pixel or two while held.
        await fingers(page, [[1, race], [2, right]]);
        await waitFrames(page, 2);
        // The throttle and the steering the bus is asked for stay on all the while.
        const end = Date.now() + 3000;
        let samples = 0, dropped = 0;
        const seen = [];
        for (let i = 0; Date.now() < end; ++i) {
            const wobble = (at, k) => [at[0] + ((i + k) % 3) - 1, at[1] + ((i + k + 1) % 3) - 1];
            await fingers(page, [[1, wobble(race, 0)], [2, wobble(right, 1)]], 'touchMove');
            await sleep(50);
            const {bus} = await page.probe();
            ++samples;
            seen.push(`${bus.throttle.toFixed(1)}/${bus.steer.toFixed(1)}`);
            if (!(bus.throttle > 0.5 && bus.steer > 0.5)) ++dropped;
        }
        const after = (await page.probe()).bus;
        await screenshot(page, 'browser-phone-driving.png');
        await touchUp(page);
        const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        const moved = after.position.map((v, i) => v - before.position[i]);
        const turned = Math.asin(Math.max(-1, Math.min(1, dot(after.forward, before.right))));
        say(`phone: two fingers on the race pedal and the right steering button for 3 s: the ` +
            `bus moved ${Math.hypot(...moved).toFixed(1)} m (${
                dot(moved, before.right).toFixed(1)} m ` +
            `to its right), turned ${(turned * 180 / Math.PI).toFixed(1)} degrees right, at ` +
            `${after.speed.toFixed(1)} km/h`);
        say(`phone: of ${samples} looks while both were held, ${dropped} found the throttle or ` +
            `the steering let go (throttle/steer: ${seen.join(', ')})`);
        if (dropped) fail('phone: a held control let go while the other finger was down');
        if (Math.hypot(...moved) < 3) fail('phone: the bus did not drive off under two fingers');
        if (turned < 5 * Math.PI / 180 || dot(moved, before.right) < 0.5)
            fail('phone: the bus did not turn right while the right steering button was held');

        // The front end's menu as the phone shows it, to be looked at.
        await page.call('Page.navigate', {url: base + '/busgame.html?scene=Garage'});
        await until(
            page, 'the menu on the phone',
            () => page.evaluate('location.search === "?scene=Garage" && ' +
                                '(typeof Module !== "undefined" && Module.frames || 0) >= 30'));
        await screenshot(page, 'browser-phone-menu.png');
        say('phone: the menu drawn (browser-phone-menu.png)');
    } finally {
        await page.call(
            'Network.emulateNetworkConditions',
            {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
        await page.call('Emulation.setTouchEmulationEnabled', {enabled: false});
        await page.call('Emulation.setSafeAreaInsetsOverride', {insets: {}});
        await page.call('Emulation.clearDeviceMetricsOverride');
    }
}

// The network gone for the page and for its service worker (its own requests are its own).
async function goOffline(page, offline) {
    const conditions = {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1};
    await page.call('Network.enable');
    await page.call('Network.emulateNetworkConditions', conditions);
    const {targetInfos} = await page.browser('Target.getTargets');
    for (const t of targetInfos.filter((t) => t.type === 'service_worker')) {
        const {sessionId} =
            await page.browser('Target.attachToTarget', {targetId: t.targetId, flatten: true});
        await page.browser('Network.enable', {}, sessionId);
        await page.browser('Network.emulateNetworkConditions', conditions, sessionId);
    }
}

// The page's caches: name -> the number of files held.
function cachedFiles(page) {
    return page.evaluate(
        `(async () => {
    const held = {};
    for (const name of await caches.keys()) held[name] = (await (await caches.open(name)).keys()).length;
    return held;
  })()`,
        true);
}

async function offline(page) {
    const workerFile = path.join(outDir, 'busgame-sw.js');
    const worker = fs.readFileSync(workerFile, 'utf8');
    const version = /const kVersion = '([^']+)'/.exec(worker)[1];
    const files = /const kFiles = \[([^\]]*)\]/.exec(worker)[1].split(',').filter((f) => f.trim());
    await clearSaves(page);
    await open(page, '?scene=Gameplay&level=2', 1);
    await tap(page, await control(page, 'Canvas/Control_panel/Open_Aids'));
    await tap(page, await control(page, 'Canvas/Control_panel/Aids/Music_OFF'));
    const tapped = Date.now();
    await until(page, 'the music setting to be stored', async () => {
        const stored = await storedFiles(page);
        return Object.entries(stored).some(
            ([f, at]) => f.startsWith('/saves/store.db') && at.time >= tapped);
    }, 20000);
    const kept = await until(page, 'the service worker to keep the build', async () => {
        const held = await cachedFiles(page);
        const ready = await page.evaluate('navigator.serviceWorker.controller !== null');
        return ready && held['busgame-' + version] === files.length && held;
    }, 60000);
    say('offline: after one visit the caches hold ' + JSON.stringify(kept));

    try {
        await goOffline(page, true);
        const gone = await page.evaluate(
            'fetch("not-kept.txt?" + Date.now()).then(() => false, () => true)', true);
        if (!gone) fail('offline: the network still answers with it emulated away');
        page.lines.length = 0;
        const started = Date.now();
        await page.call('Page.reload');
        await until(
            page, 'the frames of the page reloaded offline',
            async () => (await framesNow(page)) >= 5, 120000);
        const drew = Date.now() - started;
        const back = await page.probe();
        await tap(page, await control(page, 'Canvas/Engine_Button1'));
        await until(
            page, 'the engine to start offline', async () => (await page.probe()).bus.engine,
            10000);
        const race = await control(page, 'Canvas/Race_Btn/Race');
        const run = await drive(page, () => touchDown(page, race), () => touchUp(page));
        say(`offline: with no network the page reloaded and drew in ${drew} ms; ` +
            `Music = ${back.store.Music}; the race pedal took the bus ${run.moved.toFixed(1)} m`);
        if (back.store.Music !== 2) fail('offline: the saves were not there offline');
        if (run.moved < 3) fail('offline: the bus did not drive offline');
    } finally {
        await goOffline(page, false);
    }

    // A new build: its worker (another version) replaces the old cache; the saves stay.
    const next = version + '-next';
    const stat = fs.statSync(workerFile);
    fs.writeFileSync(workerFile, worker.replace(version, next));
    try {
        await page.evaluate(
            'navigator.serviceWorker.getRegistration().then((r) => r.update())', true);
        const replaced =
            await until(page, 'the new build\'s worker to replace the cache', async () => {
                const held = await cachedFiles(page);
                return held['busgame-' + next] === files.length && !held['busgame-' + version] &&
                    held;
            }, 60000);
        await page.call('Page.reload');
        await until(
            page, 'the frames after the update', async () => (await framesNow(page)) >= 5, 120000);
        const music = (await page.probe()).store.Music;
        say(`offline: a new build's worker left the caches ${JSON.stringify(replaced)}; ` +
            `Music = ${music} after it`);
        if (music !== 2) fail('offline: the saves were lost in the update');
    } finally {
        fs.writeFileSync(workerFile, worker);
        fs.utimesSync(workerFile, stat.atime, stat.mtime);
    }
}

async function run() {
    const page = await connect();
    // The browser's own start: its drawing side (the GPU process, on a software rasteriser here)
    // is still starting for about a second after launch, which a phone's running browser has
    // long done; a blank page's WebGL 2 context waits for it before any step opens the game.
    const began = Date.now();
    if (!await page.evaluate('!!document.createElement("canvas").getContext("webgl2")'))
        fail('the browser gives no WebGL 2 context');
    say(`the browser's drawing side answered after ${Date.now() - began} ms`);
    const table = {city, start, address, touch, gamepad, saves, frontend, phone, offline, autoplay};
    for (const step of steps) {
        try {
            await table[step](page);
        } catch (e) {
            fail(step + ': ' + e.message);
        }
    }
    page.socket.close();
    say(failures ? failures + ' failed' : 'all passed (' + steps.join(', ') + ')');
}
