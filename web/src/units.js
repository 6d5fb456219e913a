// Lengths, areas and scales as the viewer writes them; the unit tables come
// with the map (the tool's own), so both always agree.

let units = null;
let separator = '.';

export function setUnits(table) {
  units = table;
  try {
    const sample = (1.5).toLocaleString();
    separator = /[^0-9]/.exec(sample.slice(1))?.[0] ?? '.';
  } catch {
    separator = '.';
  }
}

const index = (unit) => unit & 0x7f;
const known = (unit) => index(unit) < units.metersPerUnit.length;
const hasGroundLength = (unit) => index(unit) > 0 && known(unit);

export function unitFactor(from, to) {
  const a = known(from) ? units.metersPerUnit[index(from)] : 1;
  const b = known(to) ? units.unitsPerMeter[index(to)] : 1;
  return a * b;
}

// Two decimals and at most eight significant digits; more than eight
// integer digits in scientific notation, as 1.2345678E+09.
export function formatMeasureNumber(value) {
  if (Number.isNaN(value)) return 'NAN';
  if (!Number.isFinite(value)) return value < 0 ? '-INF' : 'INF';
  const magnitude = Math.abs(value);
  const rounded = magnitude.toExponential(7);
  const [mantissa, exp] = rounded.split('e');
  const exponent = Number(exp);
  let text;
  if (exponent >= 8) {
    let digits = mantissa.replace(/0+$/, '').replace(/\.$/, '');
    digits = digits.replace('.', separator);
    text = `${digits}E${exponent < 0 ? '-' : '+'}${String(Math.abs(exponent)).padStart(2, '0')}`;
  } else {
    const decimals = Math.min(2, 7 - exponent);
    text = magnitude.toFixed(decimals);
    if (decimals === 0) text += '.';
    text += '0'.repeat(2 - decimals);
    text = text.replace('.', separator);
  }
  if (value < 0 && /[1-9]/.test(text)) text = '-' + text;
  return text;
}

const suffix = (names, unit) => (known(unit) ? names[index(unit)] : '');

export function formatLength(from, to, value) {
  return formatMeasureNumber(value * unitFactor(from, to)) + suffix(units.lengthNames, to);
}

export function formatArea(from, to, value) {
  const f = unitFactor(from, to);
  return formatMeasureNumber(value * f * f) + suffix(units.areaNames, to);
}

export function formatCoordinate(value) {
  return value.toFixed(3).replace('.', separator);
}

const METRE = 4;
const KILOMETRE = 5;

// The unit ground lengths are shown in: the display unit, kilometres for a
// display unit of no length.
export function groundDisplayUnit(displayUnits) {
  const code = index(displayUnits);
  return code > 1 && known(code) ? code : KILOMETRE;
}

// Lengths and areas measured on the ellipsoid, in metres.
export const formatGroundLength = (displayUnits, metres) => formatLength(METRE, groundDisplayUnit(displayUnits), metres);
export const formatGroundArea = (displayUnits, squareMetres) =>
  formatArea(METRE, groundDisplayUnit(displayUnits), squareMetres);
export const formatAzimuth = (degrees) => degrees.toFixed(1).replace('.', separator);

// N of 1:N at 96 CSS pixels per inch, which is what browsers take an inch
// for. `ground`: metres on the ellipsoid per map unit at the view's centre,
// where the map's system is known.
export function scaleDenominator(viewScale, coordinateUnits, ground = null) {
  if ((!ground && !hasGroundLength(coordinateUnits)) || !(viewScale > 0)) return null;
  const n = (ground ?? unitFactor(coordinateUnits, METRE)) / viewScale / (0.0254 / 96);
  return Number.isFinite(n) && n > 0 ? n : null;
}

export function scaleText(n) {
  if (n < 1 || n >= 1e15) return '1:' + Number(n.toPrecision(3)).toString();
  const step = Math.pow(10, Math.max(0, Math.floor(Math.log10(n)) - 2));
  const digits = String(Math.round(n / step) * Math.round(step));
  return '1:' + digits.replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
}

// The longest length of 1, 2 or 5 times a power of ten that fits maxPixels;
// with `ground` (as for scaleDenominator) measured on the ellipsoid.
export function chooseScaleBar(viewScale, coordinateUnits, displayUnits, maxPixels, ground = null) {
  if (!(viewScale > 0) || maxPixels < 1 || (ground !== null && !(ground > 0))) return null;
  const unit = ground
    ? groundDisplayUnit(displayUnits)
    : hasGroundLength(displayUnits) && hasGroundLength(coordinateUnits)
      ? displayUnits
      : coordinateUnits;
  const perPixel = (ground ? ground * unitFactor(METRE, unit) : unitFactor(coordinateUnits, unit)) / viewScale;
  const most = perPixel * maxPixels;
  if (!Number.isFinite(most) || most <= 0) return null;
  const power = Math.pow(10, Math.floor(Math.log10(most)));
  let length = power;
  for (const m of [5, 2, 1]) {
    if (m * power <= most * (1 + 1e-9)) {
      length = m * power;
      break;
    }
  }
  const name = suffix(units.lengthNames, unit).trim();
  const shown = Number(length.toPrecision(12)).toString().replace('.', separator);
  return { pixels: Math.round(length / perPixel), text: `${shown} ${name}`.trim() };
}
