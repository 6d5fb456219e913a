// Distance and area measuring: clicks place points, a double click or Enter
// ends, Esc cancels; the status line shows the length and the last segment,
// or the area and the perimeter, in the map's display units. Where the
// map's system is known they are measured along geodesics on its ellipsoid
// and the text says so, as the viewer's does; else on the map's plane.
import Draw from 'ol/interaction/Draw.js';
import VectorLayer from 'ol/layer/Vector.js';
import VectorSource from 'ol/source/Vector.js';
import { Fill, Stroke, Style, Circle } from 'ol/style.js';
import { texts } from './texts.js';
import { formatArea, formatLength, formatAzimuth, formatGroundArea, formatGroundLength } from './units.js';

const style = new Style({
  stroke: new Stroke({ color: '#d01010', width: 2, lineDash: [6, 4] }),
  fill: new Fill({ color: 'rgba(208, 16, 16, 0.12)' }),
  image: new Circle({ radius: 4, stroke: new Stroke({ color: '#d01010', width: 1.5 }), fill: new Fill({ color: '#fff' }) }),
});

const segment = (a, b) => Math.hypot(b[0] - a[0], b[1] - a[1]);

export function chainLength(points, closed) {
  let sum = 0;
  for (let i = 1; i < points.length; ++i) sum += segment(points[i - 1], points[i]);
  if (closed && points.length > 1) sum += segment(points[points.length - 1], points[0]);
  return sum;
}

export function ringArea(points) {
  let twice = 0;
  for (let i = 0; i < points.length; ++i) {
    const a = points[i], b = points[(i + 1) % points.length];
    twice += (b[0] - a[0]) * (b[1] + a[1]);
  }
  return Math.abs(twice / 2);
}

export class TMeasure {
  constructor(page) {
    this.page = page;
    this.source = new VectorSource();
    page.map.addLayer(new VectorLayer({ source: this.source, style, zIndex: 10000 }));
    this.draw = null;
  }

  setMode(mode) {
    if (this.draw) this.page.map.removeInteraction(this.draw);
    this.draw = null;
    this.source.clear();
    this.page.measureText.textContent = '';
    if (mode !== 'distance' && mode !== 'square') return;
    const area = mode === 'square';
    this.draw = new Draw({ source: this.source, type: area ? 'Polygon' : 'LineString', style, stopClick: true });
    this.draw.on('drawstart', (e) => {
      this.source.clear();
      e.feature.getGeometry().on('change', (g) => this.report(g.target, area));
    });
    this.page.map.addInteraction(this.draw);
    this.page.measureText.textContent = texts.measureHint;
  }

  report(geometry, area) {
    const points = area ? geometry.getCoordinates()[0].slice(0, -1) : geometry.getCoordinates();
    this.page.measureText.textContent = area ? this.squareText(points) : this.distanceText(points);
  }

  distanceText(points) {
    const { coordinateUnits: from, displayUnits: to } = this.page.doc;
    const earth = this.page.earth;
    const m = earth?.measurePolyline(points);
    if (m)
      return (
        texts.distance(formatGroundLength(to, m.length), formatGroundLength(to, m.lastLength)) +
        texts.azimuth(formatAzimuth(m.azimuth)) +
        texts.onEllipsoid
      );
    const last = points.length > 1 ? segment(points[points.length - 2], points[points.length - 1]) : 0;
    return texts.distance(formatLength(from, to, chainLength(points, false)), formatLength(from, to, last)) + (earth ? texts.onPlane : '');
  }

  squareText(ring) {
    const { coordinateUnits: from, displayUnits: to } = this.page.doc;
    const earth = this.page.earth;
    const m = earth?.measurePolygon(ring);
    if (m) return texts.square(formatGroundArea(to, m.square), formatGroundLength(to, m.perimeter)) + texts.onEllipsoid;
    return texts.square(formatArea(from, to, ringArea(ring)), formatLength(from, to, chainLength(ring, true))) + (earth ? texts.onPlane : '');
  }

  finish() {
    if (!this.draw) return false;
    this.draw.finishDrawing();
    return true;
  }

  cancel() {
    if (!this.draw) return;
    this.draw.abortDrawing();
    this.source.clear();
  }
}
