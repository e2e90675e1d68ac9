// Numbers as the panel writes them, and the signal of a design drawn as SVG:
// the output and the timing capacitor's voltage, with the trigger and
// threshold levels, over two periods of a signal that repeats, or around
// its one pulse. The edges stand at the times the design's own delivered
// figures give (half track); the capacitor between them follows the 555's
// exponential charge and discharge between its levels.
'use strict';

const trillobenNumbers = (() => {
  const kUnits = { ohm: 'Ω', F: 'F', Hz: 'Hz', s: 's', V: 'V' };
  const kPrefixes = [[1e9, 'G'], [1e6, 'M'], [1e3, 'k'], [1, ''], [1e-3, 'm'], [1e-6, 'µ'],
                     [1e-9, 'n'], [1e-12, 'p']];

  // 4 significant digits and an SI prefix: 12960 ohm is "12.96 kΩ".
  function si(value, unit, gap = ' ') {
    if (typeof value !== 'number') return '—';
    const symbol = kUnits[unit] ?? unit ?? '';
    if (value === 0) return `0${gap}${symbol}`.trim();
    const [scale, prefix] = kPrefixes.find(([s]) => Math.abs(value) >= s * 0.9995) ?? kPrefixes.at(-1);
    return `${Number((value / scale).toPrecision(4))}${gap}${prefix}${symbol}`.trim();
  }
  return { si };
})();

const trillobenWave = (() => {
  const kSvg = 'http://www.w3.org/2000/svg';
  const kWidth = 640, kLeft = 96, kRight = 16, kTrace = 70, kGap = 34, kTop = 12;

  // The run at half track, or the only one.
  function halfTrack(json) {
    const runs = json?.delivered?.runs ?? [];
    return runs.find((r) => r.pot === 0.5) ?? runs[0] ?? null;
  }

  // The output's edges as [time, level after it] from the delivered run,
  // and the time the picture spans. Null when the design delivers nothing.
  function edges(json) {
    const run = halfTrack(json);
    if (!run) return null;
    if (typeof run.frequency === 'number' && typeof run.duty === 'number' && run.frequency > 0) {
      const period = 1 / run.frequency, high = run.duty * period;
      return { kind: 'periodic', span: 2 * period, high, low: period - high, period,
               edges: [[0, 1], [high, 0], [period, 1], [period + high, 0], [2 * period, 1]] };
    }
    if (typeof run.pulse === 'number' && run.pulse > 0) {
      const start = run.pulse / 4;
      return { kind: 'pulse', span: 1.5 * run.pulse, start, pulse: run.pulse,
               edges: [[start, 1], [start + run.pulse, 0]] };
    }
    return null;
  }

  // The capacitor's voltage as a fraction of the supply at time t.
  function capacitor(wave, t) {
    if (wave.kind === 'periodic') {
      const into = t % wave.period;
      return into < wave.high ? 1 - (2 / 3) * 2 ** (-into / wave.high)
                              : (2 / 3) * 2 ** (-(into - wave.high) / wave.low);
    }
    if (t < wave.start || t >= wave.start + wave.pulse) return 0;
    return 1 - 3 ** (-(t - wave.start) / wave.pulse);
  }

  const element = (name, attributes, text) => {
    const e = document.createElementNS(kSvg, name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // The spread's worst case around each edge that ends a period (or the
  // pulse), when the design has one.
  function bands(json, wave) {
    const run = json?.spread?.runs?.find((r) => r.pot === 0.5) ?? json?.spread?.runs?.[0];
    if (!run || typeof run.min !== 'number' || typeof run.max !== 'number') return [];
    if (wave.kind === 'periodic') {
      return [wave.period, 2 * wave.period].map((t) =>
        [t * (1 / run.max) / wave.period, t * (1 / run.min) / wave.period]);
    }
    return [[wave.start + run.min, wave.start + run.max]];
  }

  function draw(figure, json) {
    figure.replaceChildren();
    const wave = edges(json);
    figure.hidden = !wave;
    if (!wave) return null;
    const height = kTop + 2 * kTrace + kGap + 28;
    const perUnit = wave.span / (kWidth - kLeft - kRight);
    const x = (t) => kLeft + t / perUnit;
    const svg = element('svg', { viewBox: `0 0 ${kWidth} ${height}`, role: 'img', class: 'wave',
                                 'data-seconds-per-unit': perUnit, 'data-origin': kLeft });
    const outTop = kTop, capTop = kTop + kTrace + kGap;
    const y = (top, fraction) => top + kTrace * (1 - fraction);
    for (const [from, to] of bands(json, wave)) {
      svg.append(element('rect', { class: 'band', x: x(from), y: outTop, width: Math.max(1, x(to) - x(from)),
                                   height: kTrace }));
    }
    // The output: low before the first edge of a pulse, high at the start
    // of a period.
    let level = wave.kind === 'periodic' ? 1 : 0;
    let d = `M ${x(0)} ${y(outTop, level)}`;
    for (const [t, after] of wave.edges) {
      if (t > 0) d += ` H ${x(t)}`;
      if (after !== level) d += ` V ${y(outTop, after)}`;
      level = after;
    }
    d += ` H ${x(wave.span)}`;
    svg.append(element('path', { class: 'out', d }));
    const steps = 400;
    let c = '';
    for (let i = 0; i <= steps; ++i) {
      const t = (wave.span * i) / steps;
      c += `${i ? ' L' : 'M'} ${x(t).toFixed(2)} ${y(capTop, capacitor(wave, t)).toFixed(2)}`;
    }
    for (const [fraction, name] of [[2 / 3, 'threshold ⅔'], [1 / 3, 'trigger ⅓']]) {
      svg.append(element('line', { class: 'level', x1: kLeft, x2: kWidth - kRight,
                                   y1: y(capTop, fraction), y2: y(capTop, fraction) }));
      svg.append(element('text', { x: kLeft - 4, y: y(capTop, fraction) + 4, 'text-anchor': 'end' }, name));
    }
    svg.append(element('path', { class: 'cap', d: c }));
    const supply = json.delivered?.supply;
    svg.append(element('text', { x: 4, y: outTop + kTrace / 2 }, 'output'));
    svg.append(element('text', { x: 4, y: capTop + 4 }, 'capacitor'));
    if (typeof supply === 'number') {
      svg.append(element('text', { x: 4, y: outTop + kTrace / 2 + 16 }, `0 to ${trillobenNumbers.si(supply, 'V')}`));
    }
    const axis = capTop + kTrace + 20;
    for (const [t] of wave.edges) {
      svg.append(element('text', { x: x(t), y: axis, 'text-anchor': 'middle' }, trillobenNumbers.si(t, 's')));
    }
    const label = wave.kind === 'periodic'
      ? `Output and capacitor over two periods of ${trillobenNumbers.si(wave.period, 's')}, ` +
        `high for ${trillobenNumbers.si(wave.high, 's')} of each`
      : `Output and capacitor around one pulse of ${trillobenNumbers.si(wave.pulse, 's')}`;
    svg.setAttribute('aria-label', label);
    figure.append(svg);
    return wave;
  }

  return { draw, edges };
})();
