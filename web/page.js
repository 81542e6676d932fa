// The page around the program: the city picker, the URL parameters (?city=big&vehicles=1000
// &seed=3&camera=iso), the messages when WebGL 2 is missing or a city fails to load, the
// program's console and log lines in the browser's console, the screenshot download, and
// window.ardevon for tests and the benchmark page.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const messageBox = document.getElementById('message');
  const statusLine = document.getElementById('status');
  const citySelect = document.getElementById('city');
  const vehiclesInput = document.getElementById('vehicles');

  // What tests and the benchmark page read.
  const state = {
    started: false,
    running: false,
    ended: false,
    exitStatus: null,
    message: '',
    firstFrameMs: null, // from the page's start to the first frame drawn
    frames: [],         // per drawn frame: [browser time ms, work ms]
    captures: {},       // frame number -> PNG data URL, for frames asked for
    capturesWanted: new Set(),
    output: [],         // the program's console lines
  };
  // The program's exported functions take its loop (Module.ardevonLoop, set by main) first.
  const call = (name, returns, types, args) =>
    Module.ccall(name, returns, ['number', ...types], [Module.ardevonLoop || 0, ...args]);
  window.ardevon = {
    state,
    hud: () => (state.running || state.ended) && Module.ccall
      ? call('ardevon_hud_text', 'string', [], []) : '',
    framesDrawn: () => state.running ? call('ardevon_frames_drawn', 'number', [], []) : 0,
    setCamera: (name) => call('ardevon_set_camera', 'number', ['string'], [name]) === 1,
    holdAfter: (frames) => call('ardevon_hold_after', null, ['number'], [frames]),
    // Draws on after a hold: up to the frame count given (counting from the first), or on.
    resume: (upTo = -1) => {
      call('ardevon_hold_after', null, ['number'], [upTo]);
      call('ardevon_resume', null, [], []);
    },
    // Off, every frame is drawn whole; the counts of pictures kept and restored (-1: the
    // browser cannot keep one).
    keepPicture: (on) => call('ardevon_keep_picture', null, ['number'], [on ? 1 : 0]),
    picturesKept: () => call('ardevon_pictures_kept', 'number', [], []),
    picturesRestored: () => call('ardevon_pictures_restored', 'number', [], []),
    // While on, each attribute push compares the GL state the page shadows with GL's:
    // [pushes checked, values that differed] since it was switched.
    checkGlState: (on) => call('ardevon_check_gl_state', null, ['number'], [on ? 1 : 0]),
    glStateChecked: () => [call('ardevon_gl_state_checks', 'number', [], []),
                           call('ardevon_gl_state_differences', 'number', [], [])],
    // The picture of frame n (counting from 1) as a PNG data URL once it is drawn.
    captureFrame: (n) => state.capturesWanted.add(n),
    // The same for the frame `ahead` frames after the last one drawn; returns its number.
    captureAhead: (ahead) => {
      const n = window.ardevon.framesDrawn() + ahead;
      state.capturesWanted.add(n);
      return n;
    },
    resetTimes: () => { state.frames = []; },
  };

  function showMessage(text) {
    state.message = text;
    messageBox.textContent = text;
    messageBox.style.display = 'block';
    console.warn('ardevon: ' + text.replace(/\n/g, ' '));
  }

  function webgl2Missing() {
    try {
      return !document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return true;
    }
  }

  // Lines the program printed, and the log file's, a line each in the console.
  let logLinesShown = 0;
  function showLogLines() {
    if (!Module.FS) return;
    let text;
    try {
      text = new TextDecoder().decode(Module.FS.readFile('/log.txt'));
    } catch (e) {
      return;
    }
    const lines = text.split('\n');
    lines.pop(); // the part after the last line end, if any, waits for its end
    for (; logLinesShown < lines.length; ++logLinesShown)
      console.log('log.txt: ' + lines[logLinesShown]);
  }

  function downloadCanvas(name) {
    // The picture is taken now, while the drawing buffer holds the frame just drawn.
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  }

  const pageStart = performance.now();

  var Module = window.Module = {
    canvas,
    arguments: [],
    print: (text) => { state.output.push(text); console.log(text); },
    // Emscripten's own notices come this way too; failures are reported by the exit.
    printErr: (text) => { state.output.push(text); console.warn(text); },
    screenshotWanted: null, // the file name F12 asked for, taken when the frame is drawn
    onFrameDrawn: (n, clockMs, workMs) => {
      const now = performance.now();
      if (n === 1) {
        state.firstFrameMs = now - pageStart;
        statusLine.textContent = 'Running. Press H in the picture for the keys, F12 for a screenshot.';
        console.log('ardevon: first frame ' + state.firstFrameMs.toFixed(0) + ' ms after the page opened');
      }
      state.frames.push([now, workMs]);
      if (Module.screenshotWanted) {
        downloadCanvas(Module.screenshotWanted);
        Module.screenshotWanted = null;
      }
      // A frame asked for is taken as drawn, or the first drawn after it.
      for (const wanted of state.capturesWanted) {
        if (wanted > n) continue;
        state.captures[wanted] = canvas.toDataURL('image/png');
        state.capturesWanted.delete(wanted);
      }
      if (n % 30 === 1) showLogLines();
    },
    // Every end of the program comes here: main returning (0 once the page's loop is set
    // up), a start-up failure's exit, and Esc's.
    quit: (status, toThrow) => {
      if (state.inMain && status === 0) throw toThrow;
      const wasRunning = state.running;
      state.running = false;
      state.ended = true;
      state.exitStatus = status;
      if (wasRunning) call('ardevon_hold_after', null, ['number'], [0]);
      showLogLines();
      ended(status);
      throw toThrow;
    },
  };
  function ended(status) {
      if (status === 0) {
        statusLine.textContent = 'The run has ended. Reload the page to start again.';
        return;
      }
      // The program's last words say why: the loader's reason, or the command line's.
      const said = state.output.filter((l) => l.trim() !== '' && !l.startsWith('WARNING'));
      const reason = said.slice(-2).join('\n');
      showMessage('The city "' + state.city + '" could not be started (status ' + status + '):\n' +
                  reason);
  }
  window.addEventListener('error', (e) => {
    if (state.started && !state.ended) showMessage('The program stopped: ' + e.message);
  });

  function start(city, vehicles, seed, camera, hold) {
    if (state.started) return;
    state.started = true;
    state.city = city;
    const args = [city, '--window'];
    if (vehicles !== null) args.push('--vehicles', String(vehicles));
    if (seed !== null) args.push('--seed', String(seed));
    statusLine.textContent = 'Loading ' + city + '...';
    Module.onRuntimeInitialized = () => {
      state.inMain = true;
      try {
        Module.callMain(args);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
      } finally {
        state.inMain = false;
      }
      if (state.ended) return;
      state.running = true;
      if (camera && !window.ardevon.setCamera(camera))
        showMessage('There is no camera "' + camera + '": Free, Third person, Iso, Fixed 1 to 4.');
      if (hold !== null) window.ardevon.holdAfter(hold);
      canvas.focus();
    };
    loadProgram();
  }

  // The data package is fetched compressed when the build made it so, and handed over
  // whole; otherwise the program's loader fetches it itself.
  async function loadProgram() {
    try {
      const response = await fetch('ardevon.data.gz');
      if (response.ok && typeof DecompressionStream !== 'undefined') {
        const stream = response.body.pipeThrough(new DecompressionStream('gzip'));
        const data = await new Response(stream).arrayBuffer();
        Module.getPreloadedPackage = () => data;
      }
    } catch (e) {
      // the plain package, below
    }
    const script = document.createElement('script');
    script.src = 'ardevon.js';
    script.onerror = () => showMessage('The program (ardevon.js) could not be loaded.');
    document.body.appendChild(script);
  }

  function number(name) {
    if (!params.has(name)) return null;
    const value = Number(params.get(name));
    return Number.isInteger(value) ? value : NaN;
  }

  async function setUp() {
    if (webgl2Missing()) {
      showMessage('This page needs WebGL 2, which this browser does not offer (or has turned ' +
                  'off). Try a current Firefox, Chrome or Safari, with hardware acceleration on.');
      document.getElementById('start').disabled = true;
      return;
    }
    let cities = ['small', 'medium', 'big'];
    try {
      const response = await fetch('cities.json');
      if (response.ok) cities = await response.json();
    } catch (e) {
      // the shipped three
    }
    for (const name of cities) {
      const option = document.createElement('option');
      option.value = option.textContent = name;
      citySelect.appendChild(option);
    }
    const vehicles = number('vehicles');
    const seed = number('seed');
    const hold = number('hold');
    for (const [name, value] of [['vehicles', vehicles], ['seed', seed], ['hold', hold]]) {
      if (Number.isNaN(value) || (value !== null && value < 0)) {
        showMessage('The parameter ' + name + '=' + params.get(name) + ' is not a whole number.');
        return;
      }
    }
    if (vehicles !== null) vehiclesInput.value = vehicles;
    document.getElementById('start').onclick = () => {
      citySelect.disabled = vehiclesInput.disabled = true;
      start(citySelect.value, Number(vehiclesInput.value), seed, params.get('camera'), hold);
    };
    document.getElementById('fullscreen').onclick = () => canvas.requestFullscreen();
    if (params.has('city')) {
      const city = params.get('city');
      // A name of the maps folder only: no paths from a link.
      if (!/^[A-Za-z0-9_-]+$/.test(city)) {
        showMessage('The city "' + city + '" is not a city name (letters, digits, - and _).');
        return;
      }
      if (!cities.includes(city)) {
        const known = cities.join(', ');
        showMessage('There is no city "' + city + '" here. The cities are: ' + known + '.');
        return;
      }
      citySelect.value = city;
      citySelect.disabled = vehiclesInput.disabled = true;
      start(city, vehicles, seed, params.get('camera'), hold);
    }
  }
  setUp();
})();
