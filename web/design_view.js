// The design panel's view of one design: the command line's JSON shown as
// tables, a summary, its warnings, a picture of the signal and the files
// offered as downloads. Every number shown carries the JSON's own value
// (data-key, data-value), so it can be checked against the command line;
// a table whose cells did not change is left as it is drawn.
'use strict';

const trillobenDesignView = (() => {
  const $ = (id) => document.getElementById(id);
  const { si } = trillobenNumbers;

  const percent = (fraction, digits = 2) =>
    typeof fraction === 'number' ? `${(100 * fraction).toFixed(digits)} %` : '—';
  const signedPercent = (fraction) =>
    typeof fraction === 'number' ? `${fraction >= 0 ? '+' : '−'}${Math.abs(100 * fraction).toFixed(3)} %` : '—';
  // A part in the tool's notation when the JSON has it.
  const partText = (p) => p.text ?? si(p.value, p.unit);

  // A cell as data, so that a table whose cells did not change is left as
  // it is drawn.
  function cell(text, key, value, source) {
    const c = { text };
    if (key !== undefined && typeof value === 'number') Object.assign(c, { key, value: String(value), source });
    return c;
  }
  function cellElement(c) {
    const td = document.createElement('td');
    td.textContent = c.text;
    if (c.key !== undefined) {
      td.className = 'number';
      td.dataset.key = c.key;
      td.dataset.value = c.value;
      if (c.source) td.dataset.source = c.source;
    }
    return td;
  }
  const drawn = new WeakMap();
  function fillTable(table, headings, rows) {
    const signature = JSON.stringify([headings, rows]);
    if (drawn.get(table) === signature) return;
    drawn.set(table, signature);
    table.replaceChildren();
    const head = table.createTHead().insertRow();
    for (const h of headings) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = h;
      head.appendChild(th);
    }
    const body = table.createTBody();
    for (const cells of rows) body.insertRow().append(...cells.map(cellElement));
  }
  function clearTable(table) {
    drawn.delete(table);
    table.replaceChildren();
  }

  function partsRows(parts, keyPrefix) {
    return (parts ?? []).map((p, i) => [
      cell(p.part), cell(partText(p), `${keyPrefix}.${i}.value`, p.value), cell(p.shown ?? ''),
    ]);
  }

  const partsSummary = (parts) =>
    (parts ?? []).filter((p) => typeof p.value === 'number' && ['ohm', 'F'].includes(p.unit))
      .map((p) => `${p.part} ${partText(p)}`).join(', ');

  // The figure a run delivers, by its key: the frequency, the pulse.
  const kNotFigures = ['pot', 'unit', 'ratio', 'duty', 'status'];
  const figureOf = (run) => Object.keys(run ?? {}).find((k) => !kNotFigures.includes(k)) ?? '';
  const figureOfDesign = (json) => figureOf(json.delivered?.runs?.[0]);
  const capital = (s) => s.charAt(0).toUpperCase() + s.slice(1);

  // What an alternative delivers at half track, however the JSON gives it.
  function halfTrack(delivered) {
    if (typeof delivered === 'number') return { value: delivered, key: '' };
    const runs = delivered?.runs ?? [];
    const i = Math.max(0, runs.findIndex((r) => r.pot === 0.5));
    const run = runs[i];
    if (!run) return { value: null, key: '' };
    const field = figureOf(run);
    return { value: run[field], unit: run.unit, key: `.runs.${i}.${field}` };
  }

  function deliveredRows(json, source) {
    const duty = 'duty' in (json.delivered?.runs?.[0] ?? {});
    const field = figureOfDesign(json);
    return (json.delivered?.runs ?? []).map((r, i) => {
      const key = `delivered.runs.${i}`;
      const row = [cell(r.pot === null ? '—' : String(r.pot), `${key}.pot`, r.pot, source),
                   cell(si(r[field], r.unit), `${key}.${field}`, r[field], source),
                   cell(percent(r.ratio), `${key}.ratio`, r.ratio, source)];
      if (duty) row.push(cell(percent(r.duty, 1), `${key}.duty`, r.duty, source));
      if (r.status !== undefined) row.push(cell(r.status ?? ''));
      return row;
    });
  }
  const deliveredHeadings = (json) => {
    const run = json.delivered?.runs?.[0] ?? {};
    return ['R3', capital(figureOf(run)), 'Of asked', ...('duty' in run ? ['Duty'] : []),
            ...('status' in run ? ['Timing'] : [])];
  };

  // What every build delivers, at R3's ends and the fit's aim: the worst
  // case and the ±3σ band over the parts' tolerances, supply and temperature.
  // One column a setting of R3, so that the table fits the panel.
  const kSpreadRows = [['min', 'Lowest'], ['typical', 'Typical'], ['max', 'Highest'], ['sigma_low', '−3σ'],
                       ['sigma_high', '+3σ'], ['duty_min', 'Duty, lowest'], ['duty_max', 'Duty, highest']];
  function spreadRows(spread) {
    const runs = spread?.runs ?? [];
    return kSpreadRows.filter(([f]) => runs.some((r) => f in r)).map(([f, name]) => [cell(name), ...runs.map((r, i) =>
      cell(f.startsWith('duty') ? percent(r[f], 1) : si(r[f], r.unit), `spread.runs.${i}.${f}`, r[f]))]);
  }
  const spreadHeadings = (spread) => ['Builds', ...(spread?.runs ?? []).map((r) => `R3 at ${r.pot}`)];
  function spreadNote(json) {
    const s = json.spread;
    const asked = si(json.delivered?.asked, s.runs?.[0]?.unit);
    const range = (r, unit) => `${si(r?.[0], unit)} to ${si(r?.[1], unit)}`;
    return [`Every build of these parts, over a supply of ${range(s.supply_range, 'V')} and ` +
            `${range(s.temperature_range, '°C')}, with each part off by its tolerance.`,
            s.runs?.some((r) => r.min === null) ? 'Some builds do not work at a setting marked —.' : '',
            s.trim_covers === true ? `R3's trim can bring every build onto the ${asked} asked.`
            : s.trim_covers === false ? `R3's trim cannot bring every build onto the ${asked} asked.` : '']
      .filter(Boolean).join(' ');
  }
  function showSpread(json) {
    $('spread-block').hidden = !json.spread;
    if (!json.spread) return clearTable($('spread'));
    setText('spread-note', spreadNote(json));
    fillTable($('spread'), spreadHeadings(json.spread), spreadRows(json.spread));
  }

  // "astable-1kHz": the downloads are named after the design.
  function baseName(json) {
    const asked = json.delivered?.asked;
    const unit = json.delivered?.runs?.[0]?.unit;
    const what = typeof asked === 'number' ? `-${si(asked, unit, '')}` : '';
    return `${json.circuit}${what}`.replace('µ', 'u').replace(/[^\w.-]+/g, '_');
  }

  // A circuit designed from standard values has no trim to judge: its fit
  // is said by the ask alone.
  function fitVerdict(json) {
    const trim = figureOfDesign(json);
    if (!json.faithful_parts) {
      return [json.fit.meets_goal ? 'The design is within the tolerance of the ask.'
                                  : 'No standard values are within the tolerance of the ask; these come closest.'];
    }
    return [
      json.fit.meets_goal ? `The fit is within the tolerance at half track, and R3 reaches the ${trim} asked.`
                          : `No fit is within the tolerance at half track with R3 reaching the ${trim} asked.`,
      json.fit.covers_spread ? 'R3 still reaches it with the resistors off by their tolerance.'
                             : 'With the resistors off by their tolerance, R3 may not reach it.',
    ];
  }

  function showFit(json) {
    const alternatives = json.fit?.alternatives ?? [];
    $('fit').hidden = !json.fit;
    if (!json.fit) return clearTable($('alternatives'));
    setText('fit-verdict', [...fitVerdict(json), json.fit.rule ?? ''].join(' ').trim());
    const at = json.delivered?.runs?.[0]?.pot === null ? 'Delivers' : 'At half track';
    fillTable($('alternatives'), ['No.', 'Parts', at, 'Error'], alternatives.map((a, i) => {
      const half = halfTrack(a.delivered);
      return [cell(String(i + 1)), cell(partsSummary(a.parts)),
              cell(si(half.value, half.unit), `fit.alternatives.${i}.delivered${half.key}`, half.value),
              cell(signedPercent(a.error), `fit.alternatives.${i}.error`, a.error)];
    }));
  }


  function showBom(json) {
    const rows = Array.isArray(json.bom) ? json.bom : null;
    $('bom-block').hidden = !rows;
    if (!rows) return clearTable($('bom'));
    const rating = (r) => (r?.power_w != null ? si(r.power_w, 'W') : r?.voltage_v != null ? si(r.voltage_v, 'V') : '');
    fillTable($('bom'), ['Parts', 'Qty', 'Value', 'Tolerance', 'Rating', 'Type', 'Part number'], rows.map((r, i) => [
      cell((r.references ?? []).join(', ')), cell(String(r.quantity ?? ''), `bom.${i}.quantity`, r.quantity),
      cell(r.text ?? si(r.value, r.unit)),
      cell(typeof r.tolerance === 'number' ? `${Number((100 * r.tolerance).toPrecision(3))} %` : ''),
      cell(rating(r.rating)), cell([r.type, r.description].filter(Boolean).join(': ')), cell(r.part_number ?? ''),
    ]));
  }

  // One sentence on what the design delivers, fitted or not, and what the
  // program's own values would.
  function summary(json, faithful) {
    const run = (j) => j?.delivered?.runs?.find((r) => r.pot === 0.5) ?? j?.delivered?.runs?.[0];
    const field = figureOfDesign(json);
    const asked = si(json.delivered?.asked, run(json)?.unit);
    const mine = run(json), theirs = run(faithful ?? json);
    const delivers = (r) => `${si(r?.[field], r?.unit)}, ${percent(r?.ratio, 1)} of the ${asked} asked`;
    if (!mine) return '';
    if (json.fitted && !json.faithful_parts) {
      return `Standard values: ${partsSummary(json.parts)} deliver ${delivers(mine)}` +
             `${mine.pot === null ? '' : ', at half track'}.`;
    }
    if (json.fitted) {
      return `Fitted: ${partsSummary(json.parts)} deliver ${delivers(mine)}, at half track. ` +
             (theirs ? `The program's own values deliver ${delivers(theirs)}.` : '');
    }
    return `The program's own values deliver ${delivers(mine)}, at half track; ` +
           'tick “Fit standard values” to have values chosen that deliver it.';
  }

  // A download of `text`, as a data address: a blob's address costs more
  // to make than the whole design, at every key. Left as it is while the
  // text is the same, so that neither the link nor the picture made from
  // it changes.
  const linked = new Map();
  function link(id, text, type, name) {
    const a = $(id);
    a.hidden = text === null || text === undefined;
    if (a.hidden) {
      linked.delete(id);
      a.removeAttribute('href');
      return null;
    }
    if (linked.get(id)?.text !== text) {
      linked.set(id, { text, url: `data:${type};charset=utf-8,${encodeURIComponent(text)}` });
      a.href = linked.get(id).url;
    }
    a.download = name;
    return linked.get(id).url;
  }

  function showWarnings(warnings) {
    const signature = JSON.stringify(warnings);
    if (drawn.get($('warnings')) === signature) return;
    drawn.set($('warnings'), signature);
    $('warnings').replaceChildren(...(warnings.length ? warnings : [{ text: 'none' }]).map((w) => {
      const li = document.createElement('li');
      li.textContent = w.text;
      if (w.code) li.dataset.code = w.code;
      return li;
    }));
  }

  const setText = (id, text) => {
    if ($(id).textContent !== text) $(id).textContent = text;
  };

  function showDesign(json, files, faithful) {
    setText('title', json.title ?? '');
    // A circuit designed from standard values has no design of the
    // program's own beside its fit.
    const fitted = json.fitted === true && json.faithful_parts !== null;
    setText('parts-title', fitted ? 'Fitted parts' : 'Parts');
    fillTable($('parts'), ['Part', 'Value', 'On the screen'], partsRows(json.parts, 'parts'));
    fillTable($('delivered'), deliveredHeadings(json), deliveredRows(json));
    showSpread(json);
    $('faithful').hidden = !fitted;
    if (fitted) {
      fillTable($('faithful-parts'), ['Part', 'Value', 'On the screen'], partsRows(json.faithful_parts, 'faithful_parts'));
      if (faithful) fillTable($('faithful-delivered'), deliveredHeadings(faithful), deliveredRows(faithful, 'faithful'));
      else clearTable($('faithful-delivered'));
    } else {
      for (const id of ['faithful-parts', 'faithful-delivered']) clearTable($(id));
    }
    setText('summary', summary(json, faithful));
    showWarnings(json.warnings ?? []);
    showFit(json);
    showBom(json);
    if (drawn.get($('wave')) !== files.json) {
      drawn.set($('wave'), files.json);
      trillobenWave.draw($('wave'), json);
    }

    const base = baseName(json);
    link('download-json', files.json, 'application/json', `${base}.json`);
    link('download-netlist', files.netlist, 'text/plain', `${base}.cir`);
    link('download-bom', files.bom, 'text/csv', `${base}-bom.csv`);
    link('download-faithful', fitted ? files.faithful : null, 'application/json', `${base}-faithful.json`);
    const svg = link('download-svg', files.svg, 'image/svg+xml', `${base}-schematic.svg`);
    if (svg && $('schematic').getAttribute('src') !== svg) $('schematic').src = svg;
    $('schematic').hidden = !svg;
  }

  return { show: showDesign, capital };
})();
