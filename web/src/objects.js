// A layer's objects as the tool wrote them (typed arrays over the map's
// data) and the search for the object nearest to a point: the same rule,
// arithmetic and tie-breaking as the viewer's object lookup.
import Flatbush from 'flatbush';

const ZERO = 1e-12;
const isZero = (v) => Math.abs(v) <= ZERO;
export const MAX_DISTANCE = 1.7e308;
const BOXABLE = 1e300;
const boxable = (v) => Math.abs(v) <= BOXABLE; // false for NaN too

const KIND_POINT = 1;
const KIND_POLYLINE = 3;
const KIND_POLYGON = 5;
const KIND_MULTIPOINT = 8;
const findable = (kind) =>
  kind === KIND_POINT || kind === KIND_POLYLINE || kind === KIND_POLYGON || kind === KIND_MULTIPOINT;

const utf8 = new TextDecoder('utf-8');

export class TLayerObjects {
  // `view(entry, Type)` gives the typed array an [offset, count] entry names.
  constructor(arrays, view) {
    this.count = arrays.count;
    this.kinds = view(arrays.kinds, Uint8Array);
    this.partStarts = view(arrays.partStarts, Uint32Array);
    this.parts = view(arrays.parts, Int32Array);
    this.pointStarts = view(arrays.pointStarts, Uint32Array);
    this.xy = view(arrays.coordinates, Float64Array);
    this.textEnds = view(arrays.textEnds, Uint32Array);
    this.textBytes = view(arrays.texts, Uint8Array);
    this.plainEnds = arrays.plainEnds ? view(arrays.plainEnds, Uint32Array) : new Uint32Array(0);
    this.plainBytes = arrays.plainTexts ? view(arrays.plainTexts, Uint8Array) : new Uint8Array(0);
    this.index = null;
    this.unboxed = [];
    this.texts = new Array(this.count);
  }

  // The one place an object's text comes from.
  text(k) {
    let t = this.texts[k];
    if (t === undefined) {
      const start = k > 0 ? this.textEnds[k - 1] : 0;
      t = utf8.decode(this.textBytes.subarray(start, this.textEnds[k]));
      this.texts[k] = t;
    }
    return t;
  }

  // The map stream's simplified form of the text, where it differs from
  // text(k) (a letter Windows-1251 lacks); '' where it does not.
  plainText(k) {
    if (this.plainEnds.length <= k) return '';
    const start = k > 0 ? this.plainEnds[k - 1] : 0;
    return start === this.plainEnds[k] ? '' : utf8.decode(this.plainBytes.subarray(start, this.plainEnds[k]));
  }

  kind(k) {
    return this.kinds[k];
  }

  // First point and point count of object k.
  points(k) {
    return [this.pointStarts[k], this.pointStarts[k + 1] - this.pointStarts[k]];
  }

  // Part sizes of object k.
  sizes(k) {
    return this.parts.subarray(this.partStarts[k], this.partStarts[k + 1]);
  }

  bounds(k) {
    const [first, n] = this.points(k);
    let l = Infinity, b = Infinity, r = -Infinity, t = -Infinity;
    for (let i = first; i < first + n; ++i) {
      const x = this.xy[2 * i], y = this.xy[2 * i + 1];
      if (!boxable(x) || !boxable(y)) return null;
      if (x < l) l = x;
      if (x > r) r = x;
      if (y < b) b = y;
      if (y > t) t = y;
    }
    return n > 0 ? [l, b, r, t] : null;
  }

  buildIndex() {
    if (this.index || this.count === 0) return;
    const boxed = [];
    const boxes = [];
    this.maxMagnitude = 0;
    for (let k = 0; k < this.count; ++k) {
      if (!findable(this.kinds[k]) || this.points(k)[1] === 0) continue;
      const box = this.bounds(k);
      if (!box || (this.kinds[k] === KIND_POLYGON && this.hasSkippedStraddlingEdge(k))) {
        this.unboxed.push(k);
        continue;
      }
      boxed.push(k);
      boxes.push(box);
      for (const v of box) this.maxMagnitude = Math.max(this.maxMagnitude, Math.abs(v));
    }
    this.boxed = Uint32Array.from(boxed);
    this.boxes = boxes;
    if (boxed.length) {
      const index = new Flatbush(boxed.length);
      for (const [l, b, r, t] of boxes) index.add(l, b, r, t);
      index.finish();
      this.index = index;
    } else {
      this.index = 'empty';
    }
  }

  // An edge that straddles a horizontal line but that the inside test skips
  // as horizontal can make it answer "inside" beyond the bounds.
  hasSkippedStraddlingEdge(k) {
    let found = false;
    this.forEachEdge(k, true, (ax, ay, bx, by) => {
      if (ay !== by && isZero(ay - by)) found = true;
    });
    return found;
  }

  forEachPart(k, fn) {
    const [first, n] = this.points(k);
    let start = 0;
    for (const size of this.sizes(k)) {
      if (start >= n) return;
      const count = Math.min(size > 0 ? size : 0, n - start);
      if (count > 0) fn(first + start, count);
      start += count;
    }
  }

  forEachEdge(k, closed, fn) {
    const xy = this.xy;
    this.forEachPart(k, (start, count) => {
      const last = start + count - 1;
      for (let i = start; i < last; ++i) fn(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
      if (closed) fn(xy[2 * last], xy[2 * last + 1], xy[2 * start], xy[2 * start + 1]);
    });
  }

  pointInPolygon(k, px, py) {
    if (!Number.isFinite(px) || !Number.isFinite(py)) return false;
    let inside = false;
    let failed = false;
    this.forEachEdge(k, true, (ax, ay, bx, by) => {
      if (failed) return;
      if (!Number.isFinite(ay) || !Number.isFinite(by)) {
        failed = true;
        return;
      }
      if (ay < py === by < py) return;
      const dy = ay - by;
      if (isZero(dy)) return;
      const product = (bx - ax) * (ay - py);
      const x = ax + product / dy;
      if (!Number.isFinite(dy) || !Number.isFinite(product) || !Number.isFinite(x)) failed = true;
      else if (x < px) inside = !inside;
    });
    return inside && !failed;
  }

  partsDistance(k, px, py, closed) {
    if (closed && this.pointInPolygon(k, px, py)) return 0;
    let best = MAX_DISTANCE;
    this.forEachEdge(k, closed, (ax, ay, bx, by) => {
      const d = segmentDistance(px, py, ax, ay, bx, by);
      if (d < best) best = d;
    });
    return best;
  }

  distance(k, px, py) {
    const [first, n] = this.points(k);
    switch (this.kinds[k]) {
      case KIND_POINT:
        return n ? Math.hypot(this.xy[2 * first] - px, this.xy[2 * first + 1] - py) : MAX_DISTANCE;
      case KIND_POLYLINE:
        return this.partsDistance(k, px, py, false);
      case KIND_POLYGON:
        return this.partsDistance(k, px, py, true);
      case KIND_MULTIPOINT: {
        if (!n) return MAX_DISTANCE;
        let best = 0, any = false;
        for (let i = first; i < first + n; ++i) {
          const dx = this.xy[2 * i] - px, dy = this.xy[2 * i + 1] - py;
          const squared = dx * dx + dy * dy;
          if (!any || squared < best) {
            best = squared;
            any = true;
          }
        }
        return Math.sqrt(best);
      }
      default:
        return MAX_DISTANCE;
    }
  }

  // Index of the nearest object within `tolerance` (flat units), -1 for none;
  // equal distances go to the earlier object.
  findNearest(px, py, tolerance) {
    if (this.count === 0 || !(tolerance >= 0)) return -1;
    let best = -1, bestDistance = MAX_DISTANCE;
    const consider = (k) => {
      const d = this.distance(k, px, py);
      if (d <= tolerance && d < MAX_DISTANCE && (d < bestDistance || (d === bestDistance && k < best))) {
        best = k;
        bestDistance = d;
      }
    };
    if (!boxable(px) || !boxable(py) || !Number.isFinite(tolerance)) {
      for (let k = 0; k < this.count; ++k) consider(k);
      return best;
    }
    this.buildIndex();
    if (this.index !== 'empty') {
      const margin = 1e-9 * (tolerance + Math.abs(px) + Math.abs(py) + this.maxMagnitude);
      const reach = tolerance + margin;
      for (const i of this.index.search(px - reach, py - reach, px + reach, py + reach)) consider(this.boxed[i]);
    }
    for (const k of this.unboxed) consider(k);
    return best;
  }

  findText(px, py, tolerance) {
    const k = this.findNearest(px, py, tolerance);
    return k >= 0 ? this.text(k) : '';
  }
}

export function segmentDistance(px, py, ax, ay, bx, by) {
  const length = Math.hypot(by - ay, bx - ax);
  if (isZero(length)) return Math.hypot(py - ay, px - ax);
  const ux = (bx - ax) / length;
  const uy = (by - ay) / length;
  const dx = px - ax;
  const dy = py - ay;
  const t = dx * ux + dy * uy;
  if (Number.isFinite(length) && Number.isFinite(t) && Number.isFinite(dx) && Number.isFinite(dy)) {
    if (t < 0) return Math.hypot(dx, dy);
    if (t > length) return Math.hypot(px - bx, py - by);
    const d = dx * uy - dy * ux;
    if (Number.isFinite(d)) return Math.abs(d);
  }
  return Math.hypot(ax / 2 + bx / 2 - px, ay / 2 + by / 2 - py);
}
