// Where on the Earth the map's points lie, as the viewer knows it: the
// map's PROJ pipeline to longitude and latitude (run through proj4, which
// needs no projection database either), and lengths and areas along
// geodesics on the system's ellipsoid. A map in degrees without a system is
// taken as longitude and latitude on WGS 84.
import proj4 from 'proj4';
import geodesic from 'geographiclib-geodesic';

const WGS84 = { semiMajorAxis: 6378137, inverseFlattening: 298.257223563 };
const DEGREE_UNIT = 1;
const METRES = { m: 1, km: 1000, ft: 0.3048, 'us-ft': 1200 / 3937, yd: 0.9144, mi: 1609.344, 'us-mi': 6336000 / 3937 };

// One step of the pipeline as a pair of functions on [x, y]; null for a
// step proj4 cannot run (the page then measures in the map's plane).
function pipelineStep(tokens, geographic) {
  const params = new Map(tokens.map((t) => t.replace(/^\+/, '').split('=')).map(([k, v]) => [k, v ?? '']));
  const inverse = params.has('inv');
  const proj = params.get('proj');
  const same = { forward: (p) => p, inverse: (p) => p };
  if (proj === 'noop') return same;
  if (proj === 'axisswap') {
    if (params.get('order') !== '2,1') return null;
    const swap = ([x, y]) => [y, x];
    return { forward: swap, inverse: swap };
  }
  if (proj === 'unitconvert') {
    const from = params.get('xy_in'), to = params.get('xy_out');
    // proj4 gives degrees already.
    if ((from === 'rad' && to === 'deg') || from === to) return same;
    const factor = (METRES[from] ?? Number(from)) / (METRES[to] ?? Number(to));
    if (!(factor > 0) || !Number.isFinite(factor)) return null;
    const step = {
      forward: ([x, y]) => [x * factor, y * factor],
      inverse: ([x, y]) => [x / factor, y / factor],
    };
    return inverse ? { forward: step.inverse, inverse: step.forward } : step;
  }
  if (!inverse || !proj) return null;
  const definition = tokens.filter((t) => t !== '+inv').join(' ') + ' +no_defs';
  try {
    const converter = proj4(definition, geographic);
    return { forward: (p) => converter.forward(p), inverse: (p) => converter.inverse(p) };
  } catch {
    return null;
  }
}

// The pipeline as steps, or null when a step is beyond proj4.
function pipelineSteps(pipeline, geographic) {
  const text = pipeline.trim();
  if (text === '+proj=noop') return [];
  const parts = text.split(/\s+\+step(?=\s|$)/);
  if (parts.length < 2 || parts[0].trim() !== '+proj=pipeline') return null;
  const steps = [];
  for (const part of parts.slice(1)) {
    const step = pipelineStep(part.trim().split(/\s+/).filter(Boolean), geographic);
    if (!step) return null;
    steps.push(step);
  }
  return steps;
}

export class TEarth {
  // null when the map has no usable system and is not in degrees.
  static forMap(crs, coordinateUnits) {
    if (!crs) return (coordinateUnits & 0x7f) === DEGREE_UNIT ? new TEarth(WGS84, []) : null;
    const { semiMajorAxis: a, inverseFlattening: rf } = crs;
    if (!(a > 0) || typeof crs.pipeline !== 'string') return null;
    const geographic = rf > 0 ? `+proj=longlat +a=${a} +rf=${rf} +no_defs` : `+proj=longlat +a=${a} +b=${a} +no_defs`;
    const steps = pipelineSteps(crs.pipeline, geographic);
    return steps ? new TEarth(crs, steps) : null;
  }

  constructor({ semiMajorAxis, inverseFlattening }, steps) {
    this.geodesic = new geodesic.Geodesic.Geodesic(semiMajorAxis, inverseFlattening > 0 ? 1 / inverseFlattening : 0);
    this.steps = steps;
  }

  // [longitude, latitude] of a map point; null where it has no place.
  toGeographic([x, y]) {
    if (!Number.isFinite(x) || !Number.isFinite(y)) return null;
    let g = [x, y];
    if (this.steps.length) {
      try {
        for (const step of this.steps) g = step.forward(g);
      } catch {
        return null;
      }
      // Far off its domain a projection's inverse still gives numbers, but
      // they do not lead back to the point.
      const back = this.fromGeographic(g);
      const tolerance = 1e-6 * (1 + Math.abs(x) + Math.abs(y));
      if (!back || !(Math.abs(back[0] - x) <= tolerance) || !(Math.abs(back[1] - y) <= tolerance)) return null;
    }
    return Math.abs(g[1]) <= 90 && Math.abs(g[0]) <= 540 ? g : null;
  }

  fromGeographic(g) {
    if (!(Math.abs(g[1]) <= 90) || !(Math.abs(g[0]) <= 540)) return null;
    let p = g;
    try {
      for (let i = this.steps.length - 1; i >= 0; --i) p = this.steps[i].inverse(p);
    } catch {
      return null;
    }
    return Number.isFinite(p[0]) && Number.isFinite(p[1]) ? p : null;
  }

  geographic(points) {
    const out = [];
    for (const p of points) {
      const g = this.toGeographic(p);
      if (!g) return null;
      out.push(g);
    }
    return out;
  }

  // Metres along geodesics: the whole line, its last segment and that
  // segment's azimuth (degrees clockwise from north, 0..360).
  lineOf(geo) {
    const m = { length: 0, lastLength: 0, azimuth: 0 };
    for (let i = 1; i < geo.length; ++i) {
      const r = this.geodesic.Inverse(geo[i - 1][1], geo[i - 1][0], geo[i][1], geo[i][0]);
      m.length += r.s12;
      m.lastLength = r.s12;
      m.azimuth = r.s12 > 0 ? (r.azi1 < 0 ? r.azi1 + 360 : r.azi1) : 0;
    }
    return m;
  }

  measurePolyline(points) {
    if (points.length < 2) return null;
    const geo = this.geographic(points);
    return geo ? this.lineOf(geo) : null;
  }

  measurePolygon(points) {
    if (points.length < 2) return null;
    const geo = this.geographic(points);
    if (!geo) return null;
    const m = this.lineOf(geo);
    const polygon = this.geodesic.Polygon(false);
    for (const [lon, lat] of geo) polygon.AddPoint(lat, lon);
    // Signed, so that a ring drawn clockwise is not taken for the rest of the Earth.
    const r = polygon.Compute(false, true);
    m.square = Math.abs(r.area);
    m.perimeter = r.perimeter;
    return m;
  }

  // Metres on the ellipsoid one map unit spans at p, east to west.
  groundMetresPerUnit([x, y]) {
    const step = 1e-6 * (1 + Math.abs(x) + Math.abs(y));
    const m = this.measurePolyline([[x - step / 2, y], [x + step / 2, y]]);
    return m && m.length > 0 ? m.length / step : null;
  }
}
