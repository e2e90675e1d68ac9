// Drives the browser page in headless Chromium. Types designs into the
// canvas and checks after each step that its pixels are those of the
// headless picture of the same keys; ends the program, starts it again;
// fills the design panel and checks what it shows and offers against the
// command line's own JSON, netlist and SVG for the same inputs; and fails on
// anything that reaches the browser's console as an error.
//   node browser_test.mjs SITE_DIR TRILLOBEN WORK_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer, { KnownDevices } from 'puppeteer-core';

const [site, program, work] = process.argv.slice(2);
if (!work) {
  console.error('usage: node browser_test.mjs SITE_DIR TRILLOBEN WORK_DIR');
  process.exit(2);
}
fs.mkdirSync(work, { recursive: true });

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
};

// Key-file text ("1000\n", "{Left}") as presses on the page's keyboard.
const kNamed = {
  backspace: ['Backspace'], delete: ['Delete'], insert: ['Insert'], left: ['ArrowLeft'],
  right: ['ArrowRight'], up: ['ArrowUp'], down: ['ArrowDown'], home: ['Home'], end: ['End'],
  esc: ['Escape'], tab: ['Tab'], 'ctrl+c': ['Control', 'c'], 'ctrl+left': ['Control', 'ArrowLeft'],
  'ctrl+end': ['Control', 'End'],
};
async function typeKeys(page, text) {
  for (const token of text.split(/(\{[^}]*\})/)) {
    if (token.startsWith('{')) {
      const keys = kNamed[token.slice(1, -1).toLowerCase()];
      if (!keys) throw new Error(`no key for ${token}`);
      for (const k of keys) await page.keyboard.down(k);
      for (const k of [...keys].reverse()) await page.keyboard.up(k);
    } else {
      for (const ch of token) {
        if (ch === '\n') await page.keyboard.press('Enter');
        else await page.keyboard.type(ch);
      }
    }
  }
}

// The program has taken every key and waits for the next, or has ended.
const settled = (page) =>
  page.waitForFunction(() => trillobenPage.idle || trillobenPage.status !== null, { timeout: 20000 });

async function canvasRgb(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4) s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: c.width, height: c.height, base64: btoa(s) };
  });
  return { width, height, rgb: Buffer.from(base64, 'base64') };
}

// The headless run of the same keys: its picture (through netpbm) and snapshot.
let runs = 0;
function headless(keys) {
  const base = path.join(work, `step${++runs}`);
  fs.writeFileSync(`${base}.keys`, keys);
  spawnSync(program, ['--headless', '--keys', `${base}.keys`, '--png', `${base}.png`,
                      '--snapshot', `${base}.snap`]);
  const ppm = execFileSync('pngtopnm', [`${base}.png`]);
  const header = ppm.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const snapshot = fs.readFileSync(`${base}.snap`, 'utf8');
  return {
    width: Number(header[1]), height: Number(header[2]), rgb: ppm.subarray(header[0].length),
    beeps: Number(snapshot.match(/^beeps (\d+)$/m)[1]),
    ended: /^state ended$/m.test(snapshot), base,
    cursor: snapshot.match(/^cursor (\d+) (\d+)$/m).slice(1).map(Number),
  };
}

async function expectSame(page, keys, what) {
  await settled(page);
  const shown = await canvasRgb(page);
  const want = headless(keys);
  const same = shown.width === want.width && shown.height === want.height && shown.rgb.equals(want.rgb);
  if (!same) fs.writeFileSync(`${want.base}-canvas.rgb`, shown.rgb);
  check(same, `${what}: the canvas (${shown.width} x ${shown.height}) shows the headless picture ` +
              `(${want.width} x ${want.height}) of the same keys`);
  const ended = await page.evaluate(() => trillobenPage.status !== null);
  check(ended === want.ended, `${what}: ${ended ? 'ended' : 'running'}, as the headless run`);
  // The blinking cursor stands over the canvas, on the bottom lines of the
  // cell the headless run's cursor is in (column 81, the pending column,
  // shows on column 80).
  const cursor = await page.evaluate(() => {
    const c = document.getElementById('cursor');
    return c.hidden ? null : { left: c.style.left, top: c.style.top, height: c.style.height };
  });
  if (cursor && !want.ended) {
    const [row, column] = want.cursor;
    const left = (100 * (Math.min(column, 80) - 1) * 8) / want.width;
    const bottom = (100 * row * 16) / want.height;
    const at = parseFloat(cursor.left), foot = parseFloat(cursor.top) + parseFloat(cursor.height);
    check(Math.abs(at - left) < 1e-3 && Math.abs(foot - bottom) < 1e-3,
          `${what}: the cursor is on row ${row}, column ${column} (${cursor.left}, ${cursor.top})`);
  }
  const bells = await page.evaluate(() => trillobenPage.bells);
  check(bells === want.beeps, `${what}: ${bells} bells, as the headless run's ${want.beeps}`);
}

// The design panel, filled as a user would: each field set, and then the
// input event typing into it gives; the panel works the design out at once.
async function panelDesign(page, fields) {
  const runs = await page.$eval('#panel', (p) => Number(p.dataset.runs ?? 0));
  await page.evaluate((f) => {
    const form = document.getElementById('design-form');
    for (const [name, value] of Object.entries(f)) {
      const input = form.elements[name];
      if (input instanceof RadioNodeList) {
        for (const r of input) r.checked = r.value === value;
      } else if (input.type === 'checkbox') input.checked = value;
      else input.value = value;
    }
    form.elements.supply.dispatchEvent(new Event('input', { bubbles: true }));
  }, fields);
  await page.waitForFunction((n) => Number(document.getElementById('panel').dataset.runs) > n,
                             { timeout: 20000 }, runs);
  return panelShows(page);
}

async function panelShows(page) {
  return page.evaluate(async () => {
    const $ = (id) => document.getElementById(id);
    const text = async (id) => ($(id).hidden || !$(id).href ? null : (await fetch($(id).href)).text());
    const errors = [...document.querySelectorAll('.field-error:not([hidden])')].map((e) => {
      const input = document.querySelector(`[aria-describedby~="${e.id}"]`);
      return { id: e.id, text: e.textContent, field: input?.name ?? null,
               invalid: input?.getAttribute('aria-invalid') === 'true' };
    });
    return {
      command: $('command').textContent,
      problem: $('problem').hidden ? null : $('problem').textContent,
      errors,
      json: $('design').hidden ? null : await text('download-json'),
      faithful: $('design').hidden ? null : await text('download-faithful'),
      netlist: await text('download-netlist'),
      svg: await text('download-svg'),
      bom: await text('download-bom'),
      names: ['download-json', 'download-netlist', 'download-svg', 'download-bom', 'download-faithful']
        .filter((id) => !$(id).hidden).map((id) => $(id).download),
      cells: [...document.querySelectorAll('#design [data-key]')].map((e) => [e.dataset.key, e.dataset.value,
                                                                          e.textContent, e.dataset.source ?? '']),
      noNetlist: $('no-netlist').textContent,
      spreadNote: $('spread-block').hidden ? null : $('spread-note').textContent,
      warnings: [...document.querySelectorAll('#warnings li[data-code]')].map((li) => [li.dataset.code,
                                                                               li.textContent]),
      ms: Number($('panel').dataset.lastRunMs),
      stockStatus: $('stock-status').textContent,
      wave: (() => {
        const svg = document.querySelector('#wave svg');
        if (!svg) return null;
        return { out: svg.querySelector('path.out').getAttribute('d'), perUnit: Number(svg.dataset.secondsPerUnit),
                 origin: Number(svg.dataset.origin),
                 bands: [...svg.querySelectorAll('rect.band')].map((r) => [Number(r.getAttribute('x')),
                                                                           Number(r.getAttribute('width'))]) };
      })(),
    };
  });
}

// The command line's outputs for the same design; without the netlist when
// it has none for this design (the panel then says why).
function commandLine(args, driveC, bom) {
  const base = path.join(work, `cli${++runs}`);
  const outputs = [...args, '--format', 'json', '--schematic', `${base}.svg`, ...(driveC ? ['--drive-c', driveC] : []),
                   ...(bom ? ['--bom', `${base}.csv`] : [])];
  const read = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : null);
  const run = (more) => {
    const r = spawnSync(program, [...outputs, ...more], { encoding: 'utf8' });
    return { status: r.status, out: r.stdout, err: r.stderr, svg: read(`${base}.svg`), netlist: read(`${base}.cir`),
             bom: read(`${base}.csv`) };
  };
  const full = run(['--spice', `${base}.cir`]);
  if (full.status === 0) return full;
  const withoutNetlist = run([]);
  return withoutNetlist.status === 0 ? { ...withoutNetlist, noNetlist: full.err.trim() } : full;
}

const at = (json, key) => key.split('.').reduce((v, k) => (v == null ? undefined : v[k]), json);

// The output's edges in the picture, read back from its path: the times of
// its vertical strokes.
function waveEdges(wave) {
  const times = [];
  let x = null;
  for (const [, command, number] of wave.out.matchAll(/([MHV])\s*([-\d.e]+)/g)) {
    if (command === 'H' || command === 'M') x = Number(number);
    if (command === 'V') times.push((x - wave.origin) * wave.perUnit);
  }
  return times;
}

// The edges the delivered figures at half track give, worked out here.
function expectedEdges(json) {
  const runs = json.delivered.runs;
  const run = runs.find((r) => r.pot === 0.5) ?? runs[0];
  // by the figure, not the name: every oscillator's picture is the same
  if ('frequency' in run) {
    const period = 1 / run.frequency, high = run.duty * period;
    return { times: [high, period, period + high, 2 * period], span: 2 * period };
  }
  return { times: [run.pulse / 4, run.pulse / 4 + run.pulse], span: 1.5 * run.pulse };
}

// The spread's worst case around the edges that end each period, or the
// pulse, at half track: where builds of these parts put that edge.
function expectedBands(json) {
  const runs = json.spread?.runs ?? [];
  const run = runs.find((r) => r.pot === 0.5) ?? runs[0];
  if (typeof run?.min !== 'number') return [];
  if ('frequency' in json.delivered.runs[0]) return [1, 2].map((n) => [n / run.max, n / run.min]);
  const start = expectedEdges(json).times[0];
  return [[start + run.min, start + run.max]];
}

// The panel's words: no command, no option, no path of the page's memory.
const pageWords = (text) => !/--|trilloben|\/stock|\/drive-c|\/out\b/.test(text);

async function expectPanel(page, fields, args, what, driveC) {
  const shown = await panelDesign(page, fields);
  check(shown.command.startsWith(`trilloben ${args.join(' ')}`), `${what}: the panel names the command ${shown.command}`);
  const cli = commandLine(args, driveC, supportsBom);
  if (cli.status !== 0) {
    const error = shown.errors[0] ?? { text: shown.problem ?? '' };
    check(shown.json === null && (shown.errors.length > 0 || shown.problem !== null),
          `${what}: the panel shows no design and a message, as the command line refuses it`);
    check(pageWords(error.text), `${what}: the message is in the page's words (${error.text})`);
    return { ...shown, cli };
  }
  check(shown.problem === null && shown.errors.length === 0,
        `${what}: no problem shown (${shown.problem ?? shown.errors.map((e) => e.text).join('; ')})`);
  check(shown.json === cli.out, `${what}: the panel's JSON is the command line's, byte for byte`);
  if (cli.noNetlist) {
    check(shown.netlist === null && shown.noNetlist.startsWith('No netlist: ') && pageWords(shown.noNetlist),
          `${what}: no netlist, and the panel says why in its words (${shown.noNetlist})`);
  } else {
    check(shown.netlist === cli.netlist, `${what}: the panel's netlist is the command line's`);
  }
  check(shown.svg === cli.svg, `${what}: the panel's SVG is the command line's`);
  if (supportsBom) check(shown.bom === cli.bom, `${what}: the panel's parts list (CSV) is the command line's`);
  const json = JSON.parse(cli.out);
  let faithful = null;
  // A circuit designed from standard values has no design of the program's
  // own to set beside its fit.
  if (json.fitted && json.faithful_parts === null) {
    check(shown.faithful === null, `${what}: no other design is offered beside the fit, as the JSON has none`);
  } else if (json.fitted) {
    const plain = args.slice(0, args.indexOf('--fit'));
    const faithfulRun = spawnSync(program, [...plain, '--format', 'json', ...(driveC ? ['--drive-c', driveC] : [])],
                                  { encoding: 'utf8' });
    faithful = JSON.parse(faithfulRun.stdout);
    check(shown.faithful === faithfulRun.stdout,
          `${what}: the program's own design beside the fit is the command line's, byte for byte`);
  }
  const wrong = shown.cells.filter(([key, value, , source]) =>
    Number(value) !== at(source === 'faithful' ? faithful : json, key));
  check(shown.cells.length > 0 && wrong.length === 0,
        `${what}: all ${shown.cells.length} numbers shown are the JSON's${wrong.map((w) => `\n  ${w}`).join('')}`);
  const warnings = json.warnings.map((w) => [w.code, w.text]);
  check(JSON.stringify(shown.warnings) === JSON.stringify(warnings),
        `${what}: the warnings shown are the JSON's (${shown.warnings.map((w) => w[0]).join(', ') || 'none'})`);
  const expectedParts = json.parts.filter((p) => typeof p.value === 'number').length;
  const partCells = shown.cells.filter(([key]) => key.startsWith('parts.')).length;
  check(partCells === expectedParts, `${what}: every part's value is shown (${partCells} of ${expectedParts})`);
  const textParts = json.parts.filter((p) => typeof p.text === 'string');
  if (textParts.length > 0) {
    const shownTexts = shown.cells.filter(([key]) => key.startsWith('parts.')).map((c) => c[2]);
    check(textParts.filter((p) => typeof p.value === 'number').every((p) => shownTexts.includes(p.text)),
          `${what}: the parts are written as the JSON's own text`);
  }
  // Named after the design: its circuit and what was asked.
  check(shown.names.length >= 3 && shown.names.every((n) => n.startsWith(`${json.circuit}-`)) &&
        new Set(shown.names).size === shown.names.length,
        `${what}: the downloads are named after the design (${shown.names.join(', ')})`);
  if (shown.wave) {
    const want = expectedEdges(json);
    const got = waveEdges(shown.wave);
    const close = got.length === want.times.length &&
      got.every((t, i) => Math.abs(t - want.times[i]) <= 1e-9 * want.span);
    check(close, `${what}: the signal's edges stand at the delivered figures' times ` +
                 `(${got.map((t) => t.toPrecision(6)).join(', ')} s)`);
    const bands = expectedBands(json);
    const toTime = (x) => (x - shown.wave.origin) * shown.wave.perUnit;
    const near = (a, b) => Math.abs(a - b) <= 1e-6 * want.span;
    // A band narrower than a unit is drawn a unit wide, from its start.
    const placed = shown.wave.bands.length === bands.length && shown.wave.bands.every(([x, width], i) =>
      near(toTime(x), bands[i][0]) && (width <= 1 || near(toTime(x + width), bands[i][1])));
    check(placed, `${what}: the signal's spread bands stand where the worst-case builds put its edges ` +
                  `(${bands.map(([a, b]) => `${a.toPrecision(4)} to ${b.toPrecision(4)} s`).join(', ') || 'none'})`);
  } else {
    check(false, `${what}: the signal is drawn`);
  }
  // The spread in the tables: every run of it, and the trim's verdict.
  const spreadRuns = (json.spread?.runs ?? []).filter((r) => typeof r.min === 'number').length;
  const spreadCells = shown.cells.filter(([key]) => /^spread\.runs\.\d+\.min$/.test(key)).length;
  const verdict = json.spread?.trim_covers;
  check(spreadCells === spreadRuns && (json.spread ? shown.spreadNote !== null : shown.spreadNote === null) &&
        (verdict === null || verdict === undefined || /cannot/.test(shown.spreadNote) === !verdict),
        `${what}: the spread is shown at each of its ${spreadRuns} settings, with the trim's verdict ` +
        `(${shown.spreadNote ?? 'none'})`);
  return { ...shown, cli, json };
}

let supportsBom = false;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
const consoleErrors = [];
const pageUrl = pathToFileURL(path.join(site, 'index.html')).href;
const watch = (page) => {
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));
  return page;
};
const panelReady = (page) =>
  page.waitForFunction(() => Number(document.getElementById('panel').dataset.runs ?? 0) > 0, { timeout: 20000 });
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1,
                                                                           Math.ceil(q * values.length) - 1)];
const axeSource = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
                                            'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

// The snapshot's rows, as a screen reader is given them: no spaces at the end.
const snapshotText = (base) => {
  const lines = fs.readFileSync(`${base}.snap`, 'utf8').split('\n');
  const from = lines.indexOf('chars') + 1, to = lines.indexOf('fg');
  return lines.slice(from, to).map((l) => l.replace(/ +$/, '')).join('\n') + '\n';
};

try {
  const page = watch(await browser.newPage());
  await page.setViewport({ width: 1400, height: 1000 });

  // Straight from disk: no server. The time to the first frame is counted
  // from the start of the navigation, over a few loads.
  const firstFrames = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(pageUrl);
    await settled(page);
    firstFrames.push(await page.evaluate(() => trillobenPage.firstFrameMs));
  }
  firstFrames.sort((a, b) => a - b);
  console.log(`first frame after ${firstFrames[2].toFixed(0)} ms (median of 5 loads; ` +
              `${firstFrames[0].toFixed(0)} to ${firstFrames[4].toFixed(0)} ms; the page asks under 300 ms)`);
  await panelReady(page);
  supportsBom = await page.evaluate(() => /--bom\b/.test(trillobenPage.runCli(['design', 'astable', '--help']).out));
  const left = await page.evaluate(() => ({ active: document.activeElement === document.body, y: scrollY }));
  check(left.active && left.y === 0, 'the page loads with the focus and the scroll left alone');

  // The screen's whole-number scale: device pixels per picture pixel.
  for (const [width, ratio] of [[1400, 1], [1920, 1], [1000, 2]]) {
    await page.setViewport({ width, height: 1000, deviceScaleFactor: ratio });
    await new Promise((r) => setTimeout(r, 100));
    const scale = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return (c.getBoundingClientRect().width * devicePixelRatio) / c.width;
    });
    check(Math.abs(scale - Math.round(scale)) < 1e-6 && scale >= 1,
          `at ${width} px and ${ratio} device pixels a pixel, the screen is scaled by a whole number (${scale})`);
  }
  await page.setViewport({ width: 1400, height: 1000 });
  await page.focus('#screen');

  let keys = '';
  const step = async (more, what) => {
    keys += more;
    await typeKeys(page, more);
    await expectSame(page, keys, what);
  };
  await expectSame(page, keys, 'title screen');
  await new Promise((r) => setTimeout(r, 400));
  check(await page.$eval('#screen-text', (e) => e.textContent) === snapshotText(headless(keys).base),
        'the screen reader\'s text is the title screen\'s, row for row');

  // Tab leaves the screen, and the program never sees it; the box lets it type.
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'tab-to-program',
        'Tab moves from the screen to the next control');
  await expectSame(page, keys, 'Tab left the screen: the program did not take it');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check(await page.evaluate(() => document.activeElement.id) === 'screen', 'Shift+Tab comes back to the screen');
  await page.click('#tab-to-program');
  await page.focus('#screen');
  await step('{Tab}', 'with the box ticked, Tab types into the program');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check(await page.evaluate(() => document.activeElement.id) !== 'screen', 'with the box ticked, Shift+Tab still leaves');
  await page.click('#tab-to-program');
  await page.click('#keyrow [data-key="Tab"]');
  keys += '{Tab}';
  await expectSame(page, keys, 'the on-screen Tab key types Tab');
  await page.focus('#screen');

  // The browser's own shortcuts are left to it: the page does not cancel them.
  const shortcuts = [['F5'], ['F11'], ['F12'], ['r', 'KeyR', { ctrlKey: true }], ['l', 'KeyL', { ctrlKey: true }],
                     ['f', 'KeyF', { ctrlKey: true }], ['p', 'KeyP', { ctrlKey: true }],
                     ['ArrowLeft', 'ArrowLeft', { altKey: true }], ['-', 'Minus', { ctrlKey: true }],
                     ['=', 'Equal', { ctrlKey: true }], ['0', 'Digit0', { ctrlKey: true }]];
  const cancelled = await page.evaluate((list) => list.filter(([key, code, mods]) => {
    const e = new KeyboardEvent('keydown', { key, code: code ?? key, bubbles: true, cancelable: true, ...mods });
    document.getElementById('screen').dispatchEvent(e);
    return e.defaultPrevented;
  }).map(([key, , mods]) => `${Object.keys(mods ?? {}).join('+')}${key}`), shortcuts);
  check(cancelled.length === 0, `the browser keeps F5, F11, F12, Ctrl+R, Ctrl+L, Ctrl+F, Ctrl+P, Alt+Left ` +
                                `and the zoom keys (cancelled: ${cancelled.join(', ') || 'none'})`);
  await expectSame(page, keys, 'the browser\'s shortcuts did not reach the program');

  await step('\n', 'main menu');
  await step('{Up}7{Backspace}1', 'a menu line typed with editing keys and a bell');
  await step('\n1000\n5\n', 'astable results, 1000 Hz at 5 %');
  await step('\n2\n0.0x{Backspace}01\n', 'monostable form');
  await step('18{Home}{Delete}{End}{Left}{Insert}9{Delete}\n', 'monostable supply, edited');
  await step('5\n', 'monostable results, 1 ms at 9 V and 5 %');
  await step('\n3\n', 'selection 3');
  check(await page.evaluate(() => trillobenPage.status) === 0, 'selection 3 ends the run with status 0');
  check(await page.$eval('#ended', (e) => !e.hidden), 'the page offers to start again');

  await page.click('#restart');
  keys = '';
  await expectSame(page, keys, 'started again: title screen');
  await step('\n12{Ctrl+C}', 'Ctrl+C while a line is typed');
  await step('x', 'the key after *Break*');
  check(await page.evaluate(() => trillobenPage.status) === 0, 'Ctrl+C ends the run with status 0');
  await page.click('#restart');
  keys = '';
  await expectSame(page, keys, 'started again for the keyboard walk');

  // A keyboard alone reaches every control, forward and back.
  // From the top of the page, as a keyboard user arrives.
  await page.click('header h1');
  const reachable = await page.evaluate(() => [...document.querySelectorAll(
    'a[href], button, input, select, textarea, canvas[tabindex]')]
    .filter((e) => !e.disabled && e.offsetParent !== null && e.tabIndex >= 0)
    .filter((e) => !(e.type === 'radio' && !e.checked))
    .map((e) => e.id || e.name || e.dataset.key || e.dataset.char || e.textContent.trim()));
  const walk = async (back) => {
    const seen = [];
    for (let i = 0; i < reachable.length + 3; ++i) {
      if (back) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (back) await page.keyboard.up('Shift');
      const at = await page.evaluate(() => {
        const e = document.activeElement;
        return e === document.body ? null : (e.id || e.name || e.dataset.key || e.dataset.char || e.textContent.trim());
      });
      if (at === null || seen.includes(at)) break;
      seen.push(at);
    }
    return seen;
  };
  const forth = await walk(false);
  const missed = reachable.filter((r) => !forth.includes(r));
  check(missed.length === 0 && forth.length === reachable.length,
        `Tab reaches all ${reachable.length} controls in turn (missed: ${missed.join(', ') || 'none'})`);
  const back = await walk(true);
  check(JSON.stringify(back.slice(1)) === JSON.stringify(forth.slice(0, -1).reverse()),
        `Shift+Tab goes back through them in the reverse order (${back.length} steps)`);
  await expectSame(page, keys, 'the walk typed nothing into the program');

  // The panel offers every circuit the command line designs, each with a
  // field for every value its design needs, from the module's own
  // descriptions of them.
  const usages = [...execFileSync(program, ['design', '--help'], { encoding: 'utf8' })
    .matchAll(/trilloben design ([a-z][\w-]*) (--[^[\n]*)/g)].map(([, name, needs]) => [name, needs.match(/--[\w-]+/g) ?? []]);
  for (const [name, needs] of usages) {
    const offered = await page.evaluate((circuit, options) => {
      const form = document.getElementById('design-form');
      const radio = [...form.querySelectorAll('input[name="circuit"]')].find((r) => r.value === circuit);
      if (!radio) return null;
      radio.click();
      return options.filter((o) => {
        const e = form.querySelector(`[data-option="${o}"]`);
        return e && !e.closest('.field').hidden && document.querySelector(`label[for="${e.id}"]`)?.textContent;
      });
    }, name, needs);
    check(offered !== null && offered.length === needs.length,
          `panel: ${name} is offered, with a labelled field for each of ${needs.join(', ')} (${offered ?? 'not offered'})`);
  }
  check(usages.length === await page.$$eval('input[name="circuit"]', (r) => r.length),
        `panel: it offers the command line's ${usages.length} circuits and no others`);

  // The panel against the command line, the program's own designs first.
  await expectPanel(page, { circuit: 'astable', frequency: '1000', supply: '9', tolerance: '5', fit: false },
                    ['design', 'astable', '--frequency', '1000', '--supply', '9', '--tolerance', '5'],
                    'panel, astable 1000 Hz at 5 %');
  await expectPanel(page, { circuit: 'monostable', pulse: '1ms', supply: '9V', tolerance: '10', timer: 'TLC555' },
                    ['design', 'monostable', '--pulse', '1ms', '--supply', '9V', '--tolerance', '10',
                     '--timer', 'TLC555'],
                    'panel, monostable 1 ms at 9 V and 10 %, a TLC555');
  await expectPanel(page, { circuit: 'astable', frequency: '150kHz', supply: '3', tolerance: '1',
                            timer: 'ICM7555', diode: 'none' },
                    ['design', 'astable', '--frequency', '150kHz', '--supply', '3', '--tolerance', '1',
                     '--timer', 'ICM7555', '--diode', 'none'],
                    'panel, astable 150 kHz on an ICM7555 at 3 V, no diode');

  // The tool's own circuits: each one's values, its words as a list of
  // them, and its fit, as the command line designs them.
  for (const { name: circuit, choices } of await page.evaluate(() => trillobenPage.circuits())) {
    const listed = await page.evaluate((name, wanted) => {
      const form = document.getElementById('design-form');
      [...form.querySelectorAll('input[name="circuit"]')].find((r) => r.value === name).click();
      return wanted.map((ch) => {
        const e = form.querySelector(`select[data-option="${ch.option}"]`);
        return e && !e.closest('.field').hidden && document.querySelector(`label[for="${e.id}"]`)?.textContent
          ? [...e.options].map((o) => o.value) : null;
      });
    }, circuit, choices);
    check(choices.every((ch, i) => JSON.stringify(listed[i]) === JSON.stringify(ch.words)),
          `panel: ${circuit} offers each word it takes as a labelled list (${JSON.stringify(listed)})`);
  }
  const kTool = { supply: '9', tolerance: '1', timer: 'NE555', diode: '', alternatives: '5' };
  const kToolDesigns = [
    [{ circuit: 'datasheet-astable', frequency: '1k', duty: '30', fit: false },
     ['design', 'datasheet-astable', '--frequency', '1k', '--duty', '30', '--supply', '9', '--tolerance', '1'],
     'datasheet astable 1 kHz at 30 %'],
    [{ circuit: 'datasheet-astable', frequency: '25k', duty: '70', supply: '12', tolerance: '5', fit: true },
     ['design', 'datasheet-astable', '--frequency', '25k', '--duty', '70', '--supply', '12', '--tolerance', '5',
      '--fit', '--alternatives', '5'],
     'datasheet astable 25 kHz at 70 %, fitted'],
    [{ circuit: 'cmos-astable', frequency: '10k', supply: '5', timer: 'TLC555', fit: false },
     ['design', 'cmos-astable', '--frequency', '10k', '--supply', '5', '--tolerance', '1', '--timer', 'TLC555'],
     'CMOS astable 10 kHz on a TLC555 at 5 V'],
    [{ circuit: 'pwm', frequency: '1k', leastDuty: '10', mostDuty: '90', fit: true },
     ['design', 'pwm', '--frequency', '1k', '--least-duty', '10', '--most-duty', '90', '--supply', '9',
      '--tolerance', '1', '--fit', '--alternatives', '5'],
     'PWM 1 kHz from 10 % to 90 %, fitted'],
    [{ circuit: 'datasheet-monostable', pulse: '100m', trigger: 'pulse', fit: false },
     ['design', 'datasheet-monostable', '--pulse', '100m', '--trigger', 'pulse', '--supply', '9', '--tolerance', '1'],
     'datasheet monostable 100 ms fired by a pulse'],
    [{ circuit: 'datasheet-monostable', pulse: '2', trigger: 'button', tolerance: '5', timer: 'ICM7555', fit: false },
     ['design', 'datasheet-monostable', '--pulse', '2', '--supply', '9', '--tolerance', '5', '--timer', 'ICM7555'],
     'datasheet monostable 2 s on a push button, an ICM7555'],
  ];
  for (const [fields, args, what] of kToolDesigns) {
    const tool = await expectPanel(page, { ...kTool, ...fields }, args, `panel, ${what}`);
    check(tool.command === `trilloben ${args.join(' ')}`, `panel, ${what}: the command is all it asks (${tool.command})`);
  }
  await panelDesign(page, { circuit: 'astable', fit: false });

  // A refused value: at its field, tied to it, in the page's words; the
  // focus stays with the user.
  await page.focus('#f-frequency');
  const refused = await expectPanel(page, { circuit: 'astable', frequency: '1,5k', supply: '9', tolerance: '1',
                                            timer: 'NE555', diode: '' },
                                    ['design', 'astable', '--frequency', '1,5k', '--supply', '9', '--tolerance', '1'],
                                    'panel, a frequency that is not a number');
  const atField = refused.errors.find((e) => e.field === 'frequency');
  check(atField?.invalid === true && /1,5k/.test(atField.text) && refused.cli.status === 2,
        `panel: the message stands at the frequency, which is marked invalid (${atField?.text})`);
  check(await page.evaluate(() => document.activeElement.id) === 'f-frequency', 'panel: the focus stays in the field');
  const duty = await expectPanel(page, { frequency: '1k', fit: true, duty: '99', alternatives: '5' },
                                 ['design', 'astable', '--frequency', '1k', '--supply', '9', '--tolerance', '1', '--fit',
                                  '--duty', '99'],
                                 'panel, a duty out of range');
  check(duty.errors.some((e) => e.field === 'duty' && e.invalid), 'panel: a duty out of range is told at the duty');
  const slowDiode = await panelDesign(page, { duty: '', frequency: '1.9k', diode: '1N4001' });
  const diodeError = slowDiode.errors.find((e) => e.field === 'diode');
  check(diodeError?.invalid && pageWords(diodeError.text) && /1N4148/.test(diodeError.text),
        `panel: a diode too slow for the fit is told at the diode, with the remedy (${diodeError?.text})`);
  const many = await panelDesign(page, { frequency: '1k', duty: '', diode: '', alternatives: '500' });
  check(many.errors.some((e) => e.field === 'alternatives' && e.invalid && pageWords(e.text)),
        `panel: too many alternatives are told at the field, not in a bubble (${many.errors[0]?.text})`);

  // Typing a duty ticks the fit, in sight.
  await panelDesign(page, { alternatives: '5', fit: false });
  await page.focus('#f-duty');
  await page.keyboard.type('40');
  await page.waitForFunction(() => document.getElementById('command').textContent.includes('--duty 40'));
  check(await page.$eval('[name="fit"]', (e) => e.checked), 'panel: typing a duty ticks the fit box');
  await page.$eval('#f-duty', (e) => { e.value = ''; });

  // The user's own stock, as `values make` reads it, against the command
  // line given the same list as its drive C:.
  const list = '# my drawer\n1000\n2200\n4700\n10000\n15000\n22000\n47000\n100000\n';
  const drive = path.join(work, 'stock-drive');
  fs.mkdirSync(path.join(drive, 'quorvelt'), { recursive: true });
  fs.writeFileSync(path.join(work, 'stock.txt'), list);
  for (const f of ['1RESARY.DAT', '5RESARY.DAT', '10RESARY.DAT']) {
    execFileSync(program, ['values', 'make', path.join(work, 'stock.txt'), path.join(drive, 'quorvelt', f)]);
  }
  fs.copyFileSync(path.join(path.dirname(program), 'drive-c', 'quorvelt', 'POTARRAY.DAT'),
                  path.join(drive, 'quorvelt', 'POTARRAY.DAT'));
  await expectPanel(page, { circuit: 'astable', frequency: '1000', supply: '9', tolerance: '5', stock: list,
                            useStock: true, fit: false },
                    ['design', 'astable', '--frequency', '1000', '--supply', '9', '--tolerance', '5'],
                    'panel, astable from my own resistors', drive);
  const bad = await panelDesign(page, { stock: '1000\n4k7x\n', useStock: true });
  const badError = bad.errors.find((e) => e.field === 'stock');
  check(/4k7x/.test(badError?.text ?? '') && /line 2/i.test(badError.text) && pageWords(badError.text) && badError.invalid,
        `panel: a list with a word that is no value is refused at the list, naming it (${badError?.text})`);
  const one = await panelDesign(page, { stock: '4700\n', useStock: true });
  check(/^Your resistors: 1 value, 4k7;/.test(one.stockStatus), `panel: a list of one value is "1 value" (${one.stockStatus})`);

  // A list read from a file: with a byte-order mark and without, the page
  // and the command line agree.
  for (const [name, bytes] of [['with a byte-order mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(list)])],
                               ['without one', Buffer.from(list)]]) {
    const file = path.join(work, `list ${name}.txt`);
    fs.writeFileSync(file, bytes);
    const made = spawnSync(program, ['values', 'make', file, path.join(work, 'made.DAT')]);
    const runsBefore = await page.$eval('#panel', (p) => Number(p.dataset.runs));
    const input = await page.$('input[name="stockFile"]');
    await input.uploadFile(file);
    await page.waitForFunction((n) => Number(document.getElementById('panel').dataset.runs) > n, {}, runsBefore);
    const shown = await panelShows(page);
    const refusedHere = shown.errors.some((e) => e.field === 'stock');
    check(refusedHere === (made.status !== 0) && (!refusedHere || pageWords(shown.errors[0].text)),
          `panel: a list ${name} is ${refusedHere ? 'refused' : 'taken'} by the page, as by the command line ` +
          `(status ${made.status})`);
  }

  const fitArgs = ['design', 'astable', '--frequency', '1000', '--supply', '9', '--tolerance', '5', '--fit',
                   '--alternatives', '10'];
  const fit = await expectPanel(page, { circuit: 'astable', frequency: '1000', supply: '9', tolerance: '5',
                                        stock: '', useStock: false, fit: true, alternatives: '10' },
                                fitArgs, 'panel, a fit with 10 alternatives');
  check(fit.problem === null, 'panel: the fit runs in the page');
  await expectPanel(page, { circuit: 'monostable', pulse: '4.7m', supply: '12', tolerance: '1', timer: 'NE555',
                            alternatives: '3' },
                    ['design', 'monostable', '--pulse', '4.7m', '--supply', '12', '--tolerance', '1', '--fit',
                     '--alternatives', '3'],
                    'panel, a fitted monostable');
  const wide = await panelDesign(page, { circuit: 'astable', frequency: '7'.repeat(5000) });
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
  check(wide.errors.length > 0 && widths[0] <= widths[1],
        `panel: a 5,000-character input leaves the page as wide as the window (${widths[0]} of ${widths[1]} px)`);

  // Opened from the address, the inputs give the same JSON.
  const shared = await expectPanel(page, { circuit: 'astable', frequency: '38k', supply: '5', tolerance: '1',
                                           timer: 'TLC555', diode: '1N4148', alternatives: '3', series: 'E24' },
                                   ['design', 'astable', '--frequency', '38k', '--supply', '5', '--tolerance', '1',
                                    '--timer', 'TLC555', '--diode', '1N4148', '--fit', '--alternatives', '3',
                                    '--series', 'E24'],
                                   'panel, a fitted 38 kHz astable from E24');
  check(shared.names.includes('astable-38kHz.json'), `panel: its JSON is astable-38kHz.json (${shared.names[0]})`);
  const address = await page.evaluate(() => location.href);
  const opened = watch(await browser.newPage());
  await opened.goto(address);
  await panelReady(opened);
  const reopened = await panelShows(opened);
  check(address.includes('#') && reopened.json === shared.cli.out,
        `the address (${address.slice(address.indexOf('#'))}) opens the same design, its JSON byte for byte`);
  await opened.close();

  // Keystroke to redrawn results, for a fit with 5 alternatives: digits
  // typed into 100 Hz and taken back, 1000 to 1900 Hz and 100 Hz in turn.
  await panelDesign(page, { circuit: 'astable', frequency: '100', supply: '9', tolerance: '5', timer: 'NE555',
                            diode: '', fit: true, alternatives: '5', series: '', duty: '' });
  await page.focus('#f-frequency');
  await page.$eval('#f-frequency', (e) => e.setSelectionRange(1, 1));
  const redraws = [], frames = [];
  let refusedKeys = 0;
  for (let i = 0; i < 40; ++i) {
    const before = await page.$eval('#panel', (p) => Number(p.dataset.redraws ?? 0));
    await page.keyboard.press(i % 2 ? 'Backspace' : String((i / 2) % 10));
    await page.waitForFunction((n) => Number(document.getElementById('panel').dataset.redraws) > n, {}, before);
    const [frame, redraw] = await page.$eval('#panel', (p) => [Number(p.dataset.lastFrameMs),
                                                             Number(p.dataset.lastRedrawMs)]);
    frames.push(frame);
    redraws.push(redraw);
    if (await page.$eval('#design', (d) => d.hidden)) refusedKeys += 1;
  }
  check(refusedKeys === 0, `panel: every design typed key by key was shown (${refusedKeys} refused)`);
  console.log(`fit with 5 alternatives, keystroke to redrawn results: ${quantile(frames, 0.95).toFixed(1)} ms p95 ` +
              `to the frame with them, ${quantile(redraws, 0.95).toFixed(1)} ms p95 to that frame painted ` +
              `(medians ${quantile(frames, 0.5).toFixed(1)} and ${quantile(redraws, 0.5).toFixed(1)} ms, ` +
              `${redraws.length} keys; the page asks at most 50 ms)`);

  // The fit's own time, over a few runs of the same design.
  const fitTimes = [];
  for (let i = 0; i < 5; ++i) {
    fitTimes.push((await panelDesign(page, { alternatives: '10', frequency: i % 2 ? '1000' : '1k' })).ms);
  }
  fitTimes.sort((a, b) => a - b);
  console.log(`fit with 10 alternatives in the page: ${fitTimes[2]} ms (median of 5; ` +
              `${fitTimes[0]} to ${fitTimes[4]} ms; with the program's own design beside it)`);

  // axe, in both schemes, with a design shown and with a message at a field.
  await page.evaluate(axeSource);
  for (const [state, fields] of [['a design', { frequency: '1k' }], ['a message', { frequency: '1,5k' }]]) {
    await panelDesign(page, fields);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      const violations = await page.evaluate(async () =>
        (await axe.run(document, { resultTypes: ['violations'], preload: false })).violations
          .map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join('; ')}`));
      check(violations.length === 0,
            `axe finds nothing in the ${scheme} scheme, with ${state} shown${violations.map((v) => `\n  ${v}`).join('')}`);
    }
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);

  // Smaller windows: nothing moves by itself on load.
  for (const [width, height] of [[800, 600], [1024, 640]]) {
    const small = watch(await browser.newPage());
    await small.setViewport({ width, height });
    await small.goto(pageUrl);
    await panelReady(small);
    await new Promise((r) => setTimeout(r, 200));
    const state = await small.evaluate(() => ({ y: scrollY, active: document.activeElement === document.body,
                                                wide: document.documentElement.scrollWidth > innerWidth }));
    check(state.y === 0 && state.active && !state.wide,
          `at ${width} x ${height}, the page loads unscrolled, unfocused and no wider than the window`);
    await small.close();
  }
  // A slow machine: the user is in the frequency before the module is.
  const slow = watch(await browser.newPage());
  const cdp = await slow.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
  await slow.goto(pageUrl, { waitUntil: 'domcontentloaded' });
  await slow.focus('#f-frequency');
  await panelReady(slow);
  check(await slow.evaluate(() => document.activeElement.id) === 'f-frequency',
        'on a slow machine, the focus stays in the frequency while the program loads');
  await slow.close();

  // A phone: touch alone types an astable design into the program.
  const phone = watch(await browser.newPage());
  await phone.emulate(KnownDevices['Pixel 5']);
  await phone.goto(pageUrl);
  await settled(phone);
  await panelReady(phone);
  const tap = async (selector) => phone.tap(selector);
  await tap('#keyrow [data-key="Enter"]');
  await tap('#keyrow [data-char="1"]');
  await tap('#keyrow [data-key="Enter"]');
  await tap('#typing');
  await phone.keyboard.sendCharacter('1000');
  await tap('#keyrow [data-key="Enter"]');
  await tap('#keyrow [data-char="5"]');
  await tap('#keyrow [data-key="Enter"]');
  await expectSame(phone, '\n1\n1000\n5\n', 'a phone, by touch: astable results, 1000 Hz at 5 %');
  check(await phone.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
        'a phone: the page is no wider than its screen');
  await phone.close();
} finally {
  await browser.close();
}

// Fallbacks: the module missing, and JavaScript off.
const fallbackBrowser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const broken = path.join(work, 'no-module');
  fs.mkdirSync(broken, { recursive: true });
  for (const f of fs.readdirSync(site)) if (f !== 'trilloben.js') fs.copyFileSync(path.join(site, f), path.join(broken, f));
  const page = await fallbackBrowser.newPage();
  await page.goto(pathToFileURL(path.join(broken, 'index.html')).href);
  await page.waitForFunction(() => !document.getElementById('load-problem').hidden, { timeout: 10000 });
  const told = await page.evaluate(() => ({ text: document.getElementById('load-problem').textContent,
                                            disabled: document.querySelector('[name="frequency"]').disabled }));
  check(/cannot run/.test(told.text) && told.disabled,
        `without its module the page says so where the screen would be (${told.text.slice(0, 60)}...)`);
  const off = await fallbackBrowser.newPage();
  await off.setJavaScriptEnabled(false);
  await off.goto(pageUrl);
  const noscript = await off.$eval('body > noscript', (e) => e.textContent);
  const shown = await off.evaluate(() => ['program', 'panel'].map((id) =>
    getComputedStyle(document.getElementById(id)).display));
  check(/JavaScript is off/.test(noscript) && shown.every((d) => d === 'none'),
        `with JavaScript off the page says why nothing runs, in place of the screen and the panel (${shown})`);
} finally {
  await fallbackBrowser.close();
}

check(consoleErrors.length === 0, `no errors on the console${consoleErrors.map((e) => `\n  ${e}`).join('')}`);
const bytes = fs.readdirSync(site).reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
console.log(`the page's files: ${(bytes / 1024).toFixed(0)} KiB (${(bytes / 1e6).toFixed(3)} MB; the page asks under 2 MB)`);
check(bytes < 2e6, `the page's files come to under 2 MB (${(bytes / 1e6).toFixed(3)} MB)`);
console.log(failures.length === 0 ? 'all passed' : `${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
