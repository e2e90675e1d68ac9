// The design panel: the command line's `trilloben design` run inside the
// page's module, on the same code, at every change of an input, and shown
// by design_view.js. The inputs live in the address's fragment, so a design
// can be shared as a link.
// Its form is built from the circuits the module describes and the options
// each one's `design` takes, so it names none of them itself.
'use strict';

(() => {
  const panel = document.getElementById('panel');
  const form = document.getElementById('design-form');
  const $ = (id) => document.getElementById(id);
  const FS = () => Module.FS;
  const { capital } = trillobenDesignView;
  const kOut = '/out';
  const kStock = '/stock';

  const readText = (file) => {
    try {
      return FS().readFile(file, { encoding: 'utf8' });
    } catch {
      return null;
    }
  };
  const remove = (file) => {
    try {
      FS().unlink(file);
    } catch {
      // not there
    }
  };
  const makeFolder = (folder) => {
    try {
      FS().mkdirTree(folder);
    } catch {
      // already there
    }
  };

  // --- the command line's messages in the page's words ---------------------

  // The field of an option, and the page's words for it.
  const fieldName = (option) => option.slice(2).replace(/-(\w)/g, (_, c) => c.toUpperCase());
  const fieldOf = (option) => form.querySelector(`[data-option="${option}"], [name="${fieldName(option)}"]`);
  const wordsOf = (option) => fieldOf(option)?.dataset.words ?? `the ${option.slice(2)}`;

  // A message as the page says it: no command, no options, no paths of the
  // page's own memory; and the field it is about.
  function inPageWords(err) {
    let text = err.trim().split('\n').map((l) => l.replace(/^trilloben(?: \w+)?: /, '')).join(' ')
      .replace(/ \(see trilloben[^)]*--help\)/g, '');
    let field = null;
    const lead = text.match(/^(--[a-z-]+)(?: "((?:[^"\\]|\\.)*)")?:? ?/);
    if (lead && fieldOf(lead[1])) {
      const label = wordsOf(lead[1]);
      field = fieldOf(lead[1]).name;
      const rest = text.slice(lead[0].length);
      text = lead[2] !== undefined
        ? `“${lead[2]}” ${rest.replace(/^not a number with an optional unit/, 'is not a number')
                              .replace(/^not a number/, 'is not a number')
                              .replace(/^the number is out of range/, 'is out of range')}`
        : /^(must|needs|takes)\b/.test(rest) ? `${capital(label)} ${rest}` : capital(rest);
    }
    if (/--diode/.test(text)) field = 'diode';
    text = text.replace(/use --diode (\S+) or --diode (\S+)/, 'choose the $1, or none, as the diode')
      .replace(/(--[a-z-]+)/g, (o) => (fieldOf(o) ? wordsOf(o) : o.slice(2)))
      .replace(/(\w+\.DAT) in \/stock\/quorvelt/g, 'your list')
      .replace(/(\w+\.DAT) in \/drive-c\/quorvelt/g, 'the page\'s value file $1')
      .replace(/\/stock\/list\.txt:(\d+): /g, 'Line $1: ')
      .replace(/\/stock\/list\.txt: /g, '')
      .replace(/\/(?:stock|drive-c|out)\/\S*/g, 'the page\'s files');
    return { field, text: capital(text) };
  }

  function clearErrors() {
    for (const e of form.querySelectorAll('.field-error')) {
      e.hidden = true;
      e.textContent = '';
    }
    for (const e of form.querySelectorAll('[aria-invalid]')) e.removeAttribute('aria-invalid');
  }

  // The message beside its field, tied to it; else under the panel's head.
  function showError({ field, text }) {
    const input = field && form.elements[field];
    const box = field && $(`e-${field}`);
    if (input && box) {
      box.textContent = text;
      box.hidden = false;
      input.setAttribute('aria-invalid', 'true');
    } else {
      $('problem').textContent = text;
      $('problem').hidden = false;
    }
    $('design').hidden = true;
  }

  // --- the user's own resistors ---------------------------------------------

  // The file as it was read, byte for byte: its text shown in the box, and
  // its bytes used while the box still shows them, so that the page reads
  // what the command line would (a byte-order mark included).
  let stockFile = null;

  function valuesSummary(out) {
    const m = out.match(/: (\d+) values?, (\S+) to (\S+)/);
    if (!m) return out.trim();
    return m[1] === '1' ? `1 value, ${m[2]}` : `${m[1]} values, ${m[2]} to ${m[3]}`;
  }

  // The user's list as a drive C: of its own: every class's resistor file
  // made from it by `values make`, the shipped potentiometers beside them.
  let stockMade = null;
  function stockDrive() {
    const text = form.stock.value;
    if (stockMade && stockMade.text === text) return stockMade;
    makeFolder(`${kStock}/quorvelt`);
    FS().writeFile(`${kStock}/list.txt`, stockFile && stockFile.text === text ? stockFile.bytes : text);
    let made = null;
    for (const file of ['1RESARY.DAT', '5RESARY.DAT', '10RESARY.DAT']) {
      const dat = `${kStock}/quorvelt/${file}`;
      remove(dat);
      made = trillobenPage.runCli(['values', 'make', `${kStock}/list.txt`, dat]);
      if (made.status !== 0) {
        const problem = inPageWords(made.err || `exit status ${made.status}`).text;
        const bom = text.startsWith('\uFEFF')
          ? ' The list begins with a byte-order mark, which the command line refuses too: save it as UTF-8 without one.'
          : '';
        stockMade = { text, problem: problem + bom };
        return stockMade;
      }
    }
    FS().writeFile(`${kStock}/quorvelt/POTARRAY.DAT`, FS().readFile('/drive-c/quorvelt/POTARRAY.DAT'));
    stockMade = { text, summary: valuesSummary(made.out) };
    return stockMade;
  }

  // --- the command ----------------------------------------------------------

  // The circuits as the module describes them, each with the options its
  // `design` takes; until the module is there, none.
  let circuits = [];
  const bom = () => chosen().options.has('--bom');
  const chosen = () => circuits.find((c) => c.name === form.elements.circuit.value) ?? circuits[0];

  // The command as a user would type it; `fit` false gives the program's
  // own design of the same ask. The circuit's own values first, then the
  // options it takes, in the form's order, each left out at its default.
  function designArgs(fit = form.elements.fit.checked) {
    const circuit = chosen();
    const args = ['design', circuit.name];
    for (const input of circuit.inputs) args.push(input.option, fieldOf(input.option).value.trim());
    const asked = new Set(circuit.inputs.map((i) => i.option));
    const given = (e) => !asked.has(e.dataset.option) && circuit.options.has(e.dataset.option) &&
                         e.value.trim() !== (e.dataset.omit ?? '');
    const fitFields = [...$('fit-fields').querySelectorAll('[data-option]')];
    for (const e of form.querySelectorAll('#fields [data-option]')) if (given(e)) args.push(e.dataset.option, e.value.trim());
    if (fit) {
      args.push('--fit');
      for (const e of fitFields) if (given(e)) args.push(e.dataset.option, e.value.trim());
    }
    return args;
  }

  // What a set of inputs gave, kept for the last few sets: typing a value
  // and taking it back, or changing an option the program's own design does
  // not take, works nothing out again. Each command's outcome follows from
  // its arguments and the list of resistors alone.
  const kKept = 32;
  const kept = new Map();
  function worked(args, stockKey, work) {
    const key = JSON.stringify([work.name, args, stockKey]);
    let entry = kept.get(key);
    if (entry) {
      kept.delete(key);
    } else {
      const started = performance.now();
      entry = work(args);
      entry.ms = performance.now() - started;
      if (kept.size >= kKept) kept.delete(kept.keys().next().value);
    }
    kept.set(key, entry);
    return entry;
  }
  const runJson = (args) => trillobenPage.runCli([...args, '--format', 'json']);
  const parsed = (entry) => {
    if (!('json' in entry)) entry.json = entry.run.status === 0 ? JSON.parse(entry.run.out) : null;
    return entry.json;
  };
  const plainDesign = (args) => ({ run: runJson(args) });

  // The design with its files: without the netlist where it has none (yet),
  // since it is still a design, shown without it.
  function designed(args) {
    makeFolder(kOut);
    const paths = { svg: `${kOut}/schematic.svg`, netlist: `${kOut}/design.cir`, bom: `${kOut}/bom.csv` };
    Object.values(paths).forEach(remove);
    const common = [...args, '--schematic', paths.svg, ...(bom() ? ['--bom', paths.bom] : [])];
    let run = runJson([...common, '--spice', paths.netlist]);
    let noNetlist = '';
    if (run.status !== 0) {
      const withoutNetlist = runJson(common);
      if (withoutNetlist.status === 0) {
        noNetlist = inPageWords(run.err).text;
        run = withoutNetlist;
      }
    }
    const files = { svg: readText(paths.svg), netlist: noNetlist ? null : readText(paths.netlist),
                    bom: bom() ? readText(paths.bom) : null };
    return { run, noNetlist, files };
  }
  const quoted = (a) => (/^[\w.,%+\-/:=]+$/.test(a) ? a : `'${a.replaceAll("'", "'\\''")}'`);

  function design() {
    try {
      designOnce();
    } finally {
      panel.dataset.runs = String(Number(panel.dataset.runs ?? 0) + 1);
    }
  }

  function designOnce() {
    $('result').hidden = false;
    $('problem').hidden = true;
    clearErrors();
    const args = designArgs();
    const useStock = form.elements.useStock.checked;
    $('command').textContent = `trilloben ${args.map(quoted).join(' ')}${useStock ? ' --drive-c YOUR-DRIVE-C' : ''}`;
    const extra = [];
    if (useStock) {
      const stock = stockDrive();
      $('stock-status').textContent = stock.problem
        ? 'Your list cannot be used as it is.'
        : `Your resistors: ${stock.summary}; kept in this page only.`;
      if (stock.problem) {
        $('summary').textContent = 'No design: your list of resistors has a problem.';
        return showError({ field: 'stock', text: stock.problem });
      }
      extra.push('--drive-c', kStock);
    }
    const stockKey = useStock ? form.stock.value : null;
    const made = worked([...args, ...extra], stockKey, designed);
    // The fit's options leave the program's own design as it was.
    const faithful = made.run.status === 0 && form.elements.fit.checked && parsed(made).faithful_parts
      ? worked([...designArgs(false), ...extra], stockKey, plainDesign)
      : null;
    const { run, noNetlist } = made;
    const ms = made.ms + (faithful?.ms ?? 0);
    panel.dataset.lastRunMs = ms.toFixed(1);
    if (run.status !== 0) {
      $('summary').textContent = 'No design: see the message at the field.';
      return showError(inPageWords(run.err || `The design stopped (exit status ${run.status}).`));
    }
    let json, faithfulJson;
    try {
      json = parsed(made);
      faithfulJson = faithful ? parsed(faithful) : null;
    } catch {
      return showError({ field: null, text: 'The design gave no readable JSON.' });
    }
    $('design').hidden = false;
    $('timing').textContent = `(worked out in ${ms.toFixed(0)} ms)`;
    trillobenDesignView.show(json, { ...made.files, json: run.out, faithful: faithful?.run.out ?? null }, faithfulJson);
    $('no-netlist').textContent = noNetlist ? `No netlist: ${noNetlist}` : '';
  }

  // --- the address ------------------------------------------------------------

  const kDefaults = {};
  const fieldNames = () => [...new Set([...form.elements].map((e) => e.name).filter((n) => n && n !== 'stockFile'))];
  const fieldValue = (name) => {
    const e = form.elements[name];
    return e.type === 'checkbox' ? (e.checked ? '1' : '0') : e.value;
  };
  const setField = (name, v) => {
    const e = form.elements[name];
    if (e instanceof RadioNodeList) {
      for (const r of e) r.checked = r.value === v;
    } else if (e.type === 'checkbox') {
      e.checked = v === '1';
    } else {
      e.value = v;
    }
  };

  // The inputs that differ from the page's own, in the fragment; replacing
  // the address neither scrolls nor adds to the history.
  function saveAddress() {
    const params = new URLSearchParams();
    for (const name of fieldNames()) {
      if (name === 'stock' && !form.elements.useStock.checked) continue;
      if (fieldValue(name) !== kDefaults[name]) params.set(name, fieldValue(name));
    }
    const hash = params.toString();
    if (hash !== location.hash.slice(1)) history.replaceState(null, '', hash ? `#${hash}` : location.pathname);
  }

  function readAddress() {
    const params = new URLSearchParams(location.hash.slice(1));
    for (const name of fieldNames()) setField(name, params.has(name) ? params.get(name) : kDefaults[name]);
    showCircuit();
  }

  // The fields the chosen circuit's `design` takes, and only those.
  function showCircuit() {
    const circuit = chosen();
    if (!circuit) return;
    // A value the fit takes of one circuit (the duty) may be what another
    // asks for: then it stands with the values asked, in that one's words.
    const fixed = $('fields').querySelector('[data-option]:not([data-input])')?.closest('.field') ?? null;
    for (const field of form.querySelectorAll('.field[data-fit-label]')) {
      const e = field.querySelector('[data-option]');
      const input = circuit.inputs.find((i) => i.option === e.dataset.option);
      const home = input ? $('fields') : $('fit-fields');
      if (field.parentElement !== home) home.insertBefore(field, input ? fixed : home.firstChild);
      const label = input ? capital(input.help.split(',')[0]) : field.dataset.fitLabel;
      const placeholder = input ? `${input.lowest} to ${input.highest}` : field.dataset.fitPlaceholder;
      if (field.querySelector('label').textContent !== label) field.querySelector('label').textContent = label;
      if (e.placeholder !== placeholder) e.placeholder = placeholder;
    }
    for (const e of form.querySelectorAll('.field [data-option]')) {
      const field = e.closest('.field'), hidden = !circuit.options.has(e.dataset.option);
      if (field.hidden !== hidden) field.hidden = hidden;
    }
  }

  // --- the form, from the circuits' own descriptions --------------------------

  const element = (name, attributes, text) => {
    const e = document.createElement(name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // A circuit's choice, as the page had it or new.
  function choice(circuit) {
    const label = circuit.label.replace(/\.$/, '');
    let radio = [...form.querySelectorAll('input[name="circuit"]')].find((r) => r.value === circuit.name);
    if (!radio) {
      radio = element('input', { type: 'radio', name: 'circuit', value: circuit.name });
      const box = element('label', {});
      box.append(radio, '');
      form.querySelector('.choice').append(box);
    }
    radio.nextSibling.textContent = ` ${label}`;
  }

  // A value a circuit asks for: its field as the page had it, or new, with
  // its words from the description ("output frequency, 0.09 Hz to 108 MHz").
  function asked(input, before) {
    const what = input.help.split(',')[0];
    let e = fieldOf(input.option);
    if (!e) {
      const name = fieldName(input.option);
      e = element('input', { id: `f-${name}`, name, 'aria-describedby': `e-${name}`, 'data-option': input.option,
                             'data-input': '' });
      const field = element('div', { class: 'field' });
      field.append(element('label', { for: e.id }, capital(what)), e,
                   element('p', { class: 'field-error', id: `e-${name}`, hidden: '' }));
      $('fields').insertBefore(field, before);
      kDefaults[name] = '';
    }
    if ('input' in e.dataset) {
      e.closest('.field').querySelector('label').textContent = capital(what);
      e.placeholder = `${input.lowest} to ${input.highest}`;
    }
    e.dataset.words ??= `the ${what}`;
  }

  // A word a circuit asks for ("--trigger button|pulse"): a list of its
  // words, the first (its default) left off the command.
  function worded(choice, before) {
    if (fieldOf(choice.option)) return;
    const name = fieldName(choice.option);
    const e = element('select', { id: `f-${name}`, name, 'aria-describedby': `e-${name}`, 'data-option': choice.option,
                                  'data-omit': choice.words[0], 'data-words': `the ${choice.option.slice(2)}` });
    for (const w of choice.words) e.append(element('option', {}, w));
    const field = element('div', { class: 'field' });
    field.append(element('label', { for: e.id }, capital(choice.help.split(':')[0])), e,
                 element('p', { class: 'field-error', id: `e-${name}`, hidden: '' }));
    $('fields').insertBefore(field, before);
    kDefaults[name] = choice.words[0];
  }

  function describe() {
    circuits = trillobenPage.circuits().map((c) => ({
      ...c, options: new Set(trillobenPage.runCli(['design', c.name, '--help']).out.match(/^ +--[\w-]+/gm)
        .map((o) => o.trim())),
    }));
    const fixed = $('fields').querySelector('[data-option]:not([data-input])')?.closest('.field') ?? null;
    for (const c of circuits) {
      choice(c);
      for (const input of c.inputs) asked(input, fixed);
      for (const ch of c.choices ?? []) worded(ch, fixed);
    }
    for (const e of $('fit-fields').querySelectorAll('[data-option]')) {
      const field = e.closest('.field');
      field.dataset.fitLabel = field.querySelector('label').textContent;
      field.dataset.fitPlaceholder = e.placeholder ?? '';
    }
    for (const r of form.querySelectorAll('input[name="circuit"]')) {
      if (!circuits.some((c) => c.name === r.value)) r.closest('label').remove();
    }
  }

  // --- as the user types ------------------------------------------------------

  // The time of the last key or click in the form, for the time from it to
  // the frame with the results (data-last-frame-ms) and to that frame
  // painted (data-last-redraw-ms).
  let since = null;
  form.addEventListener('keydown', (e) => { since = e.timeStamp; }, true);
  form.addEventListener('pointerdown', (e) => { since = e.timeStamp; }, true);

  let ready = false;
  function changed() {
    if (!ready) return;
    showCircuit();
    saveAddress();
    design();
    const from = since;
    since = null;
    // To the frame that shows the results, and to its paint done, the
    // schematic (decoded with the frame) in it.
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => {
        if (from !== null) {
          panel.dataset.lastFrameMs = (frame - from).toFixed(2);
          panel.dataset.lastRedrawMs = (performance.now() - from).toFixed(2);
        }
        panel.dataset.redraws = String(Number(panel.dataset.redraws ?? 0) + 1);
      }, 0);
    });
  }

  form.addEventListener('input', (e) => {
    // A duty is asked of a fit: typing one ticks the box, in sight.
    if ('impliesFit' in e.target.dataset && e.target.closest('#fit-fields') && e.target.value.trim() !== '') {
      form.elements.fit.checked = true;
    }
    if (e.target.name === 'stock') form.elements.useStock.checked = true;
    if (e.target.name === 'stockFile') return;
    changed();
  });
  form.elements.stockFile.addEventListener('change', async () => {
    const file = form.elements.stockFile.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
    stockFile = { text, bytes };
    form.stock.value = text;
    form.elements.useStock.checked = true;
    changed();
  });
  form.addEventListener('submit', (e) => e.preventDefault());
  window.addEventListener('hashchange', () => {
    readAddress();
    changed();
  });

  for (const name of fieldNames()) kDefaults[name] = fieldValue(name);
  readAddress();
  document.addEventListener('trilloben-load-failed', () => {
    $('result').hidden = false;
    $('summary').textContent = 'No designs here: the calculator that works them out did not load.';
    for (const e of form.elements) e.disabled = true;
  });
  // The module comes first: until then there is nothing to design with.
  trillobenPage.ready.then(() => {
    const had = new Set(fieldNames());
    describe();
    // The address may name fields only the module's circuits have.
    const params = new URLSearchParams(location.hash.slice(1));
    for (const name of fieldNames()) if (!had.has(name) && params.has(name)) setField(name, params.get(name));
    ready = true;
    changed();
  });
})();
