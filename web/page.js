// The page around the program: the canvas, the cursor over it, the bell,
// the keyboard and the on-screen keys, the screen's text for screen
// readers, and starting a run again once one has ended. The module
// (trilloben.js) calls trillobenPage; the page calls the module's exports.
'use strict';

const trillobenPage = (() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const monitor = $('monitor');
  const cursor = $('cursor');
  const ended = $('ended');
  const endedText = $('ended-text');
  const tabToProgram = $('tab-to-program');
  const typing = $('typing');
  let audio = null;
  let running = false;
  let screenTextTimer = null;

  let markReady;

  const page = {
    ready: new Promise((resolve) => { markReady = resolve; }),
    frames: 0,
    bells: 0,
    firstFrameMs: null,
    idle: false, // the program waits for a key and has none left
    problemText: '',
    status: null,
    screenText: '',

    showFrame(rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fitScreen();
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      page.frames += 1;
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },

    // In the picture's own pixels; a zero width hides the cursor.
    showCursor(x, y, w, h, rgb) {
      cursor.hidden = w === 0;
      if (w === 0) return;
      const percent = (v, of) => `${(100 * v) / of}%`;
      cursor.style.left = percent(x, canvas.width);
      cursor.style.top = percent(y, canvas.height);
      cursor.style.width = percent(w, canvas.width);
      cursor.style.height = percent(h, canvas.height);
      cursor.style.background = `#${rgb.toString(16).padStart(6, '0')}`;
      // Each move starts the blink afresh, shown, as a VGA does.
      cursor.style.animation = 'none';
      void cursor.offsetWidth;
      cursor.style.animation = '';
    },

    // The screen's rows as text. A screen reader hears it once the program
    // settles, not at every key of a line being typed.
    showText(text) {
      page.screenText = text;
      clearTimeout(screenTextTimer);
      screenTextTimer = setTimeout(() => { $('screen-text').textContent = text; }, 250);
    },

    // A short square-wave tone; browsers allow sound only after the user
    // has interacted with the page.
    bell() {
      page.bells += 1;
      if (!audio) return;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.2);
    },

    waiting(flag) {
      page.idle = flag !== 0;
    },

    // Something the program did not foresee stopped it: shown, not hidden.
    problem(what) {
      page.problemText = what;
    },

    // The module never came: the page says so where the screen would be.
    loadFailed(why) {
      if (page.loadProblem) return;
      page.loadProblem = why;
      const box = $('load-problem');
      box.textContent = `The calculator cannot run in this browser: ${why}. ` +
        'The design panel needs it too. The command line does the same work: ' +
        'trilloben design astable --frequency 1k --fit.';
      box.hidden = false;
      document.dispatchEvent(new CustomEvent('trilloben-load-failed'));
    },

    // The circuits the module designs, as it describes them: each one's
    // name, label and the values its design asks for.
    circuits() {
      return JSON.parse(Module.UTF8ToString(Module._trilloben_circuits()));
    },

    // Runs a command-line command (["design", name, ...]) in the
    // module: { status, out, err }, what it printed as text.
    runCli(args) {
      const pointers = args.map((a) => Module.allocateUTF8(a));
      const argv = Module._malloc(4 * pointers.length);
      pointers.forEach((p, i) => { Module.HEAPU32[(argv >> 2) + i] = p; });
      try {
        const status = Module._trilloben_cli(pointers.length, argv);
        return { status,
                 out: Module.UTF8ToString(Module._trilloben_cli_out()),
                 err: Module.UTF8ToString(Module._trilloben_cli_err()) };
      } finally {
        pointers.forEach((p) => Module._free(p));
        Module._free(argv);
      }
    },

    start() {
      page.status = null;
      page.bells = 0;
      ended.hidden = true;
      running = true;
      Module.ccall('trilloben_run', 'number', [], [], { async: true }).then(page.end);
    },

    end(status) {
      running = false;
      page.status = status;
      cursor.hidden = true;
      endedText.textContent =
        status === 0 ? 'The program has ended.'
        : status === 255 ? 'The program stopped after an error (exit status 255).'
        : `The program stopped unexpectedly: ${page.problemText}`;
      const wasHere = monitor.contains(document.activeElement);
      ended.hidden = false;
      // Only someone at the screen is moved, to the one thing left there.
      if (wasHere) $('restart').focus({ preventScroll: true });
    },

    // One key as the browser names it, from the keyboard or the on-screen
    // keys: true when it reached the program.
    key({ key, code = '', ctrl = false, alt = false, shift = false, meta = false }) {
      if (!running || typeof Module === 'undefined' || !Module._trilloben_key) return false;
      const points = [...key];
      const single = points.length === 1;
      const taken = withTexts([single ? '' : key, code], (name, codeText) =>
        Module._trilloben_key(name, single ? points[0].codePointAt(0) : 0, codeText, ctrl, alt, shift, meta));
      if (taken) page.idle = false;
      return taken !== 0;
    },

    // Text as typed keys: a line end is Enter; what the program cannot type
    // is passed over.
    type(text) {
      for (const ch of text.replace(/\r\n?/g, '\n')) page.key({ key: ch === '\n' ? 'Enter' : ch });
    },
  };

  // Calls an export with strings, straight: ccall would take the sleeping
  // run's wait for its own and lose the run's end.
  function withTexts(texts, call) {
    const pointers = texts.map((t) => Module.allocateUTF8(t));
    try {
      return call(...pointers);
    } finally {
      pointers.forEach((p) => Module._free(p));
    }
  }

  function wakeAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    audio = new AudioContext();
  }

  // Whole device pixels per picture pixel, so that every stroke is as wide
  // as every other; narrower than the picture (a phone), it fills the width.
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const room = monitor.parentElement.clientWidth;
    const scale = Math.max(1, Math.floor((room * ratio) / canvas.width));
    const whole = (canvas.width * scale) / ratio;
    const width = room < canvas.width ? room : Math.min(room, whole);
    monitor.style.width = `${width}px`;
    monitor.style.height = `${(width * canvas.height) / canvas.width}px`;
  }
  new ResizeObserver(fitScreen).observe(monitor.parentElement);
  fitScreen();

  canvas.addEventListener('keydown', (e) => {
    wakeAudio();
    if (e.isComposing) return;
    // Tab moves through the page unless the user asked for it to type.
    if (e.key === 'Tab' && !tabToProgram.checked) return;
    if (page.key({ key: e.key, code: e.code, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey,
                   meta: e.metaKey })) {
      e.preventDefault();
    }
  });
  canvas.addEventListener('paste', (e) => {
    page.type(e.clipboardData?.getData('text/plain') ?? '');
    e.preventDefault();
  });
  canvas.addEventListener('pointerdown', () => { wakeAudio(); canvas.focus({ preventScroll: true }); });

  // The on-screen keys keep the focus where it is, so that a phone's
  // keyboard stays up while they are used beside it.
  for (const button of document.querySelectorAll('#keyrow button')) {
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      wakeAudio();
      const { char, key, ctrl } = button.dataset;
      page.key(char ? { key: char, code: ctrl ? `Key${char.toUpperCase()}` : '', ctrl: Boolean(ctrl) }
                    : { key });
    });
  }
  // The text field brings up the system's keyboard: what it types goes to
  // the program and the field stays empty.
  typing.addEventListener('input', () => {
    page.type(typing.value);
    typing.value = '';
  });
  typing.addEventListener('keydown', (e) => {
    wakeAudio();
    if (e.isComposing || e.key.length === 1 || e.key === 'Tab' || e.key === 'Unidentified') return;
    if (page.key({ key: e.key, code: e.code, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey })) {
      e.preventDefault();
    }
  });
  $('restart').addEventListener('click', () => {
    page.start();
    canvas.focus({ preventScroll: true });
  });
  page.markReady = () => markReady();
  return page;
})();

var Module = {
  onRuntimeInitialized: () => {
    trillobenPage.start();
    trillobenPage.markReady();
  },
  onAbort: (what) => trillobenPage.loadFailed(`it stopped while loading (${what})`),
};
if (typeof WebAssembly !== 'object') trillobenPage.loadFailed('this browser has no WebAssembly');
