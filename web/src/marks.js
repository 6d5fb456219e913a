// A found object, ringed for a moment.
import VectorLayer from 'ol/layer/Vector.js';
import VectorSource from 'ol/source/Vector.js';
import Feature from 'ol/Feature.js';
import Point from 'ol/geom/Point.js';
import { Stroke, Style, Circle } from 'ol/style.js';

const RING_MS = 3000;

export class TMarks {
  constructor(page) {
    this.source = new VectorSource();
    const ring = new Style({ image: new Circle({ radius: 18, stroke: new Stroke({ color: '#e01010', width: 3 }) }) });
    page.map.addLayer(new VectorLayer({ source: this.source, style: ring, zIndex: 10001 }));
  }

  ring(x, y) {
    this.source.clear();
    this.source.addFeature(new Feature(new Point([x, y])));
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.source.clear(), RING_MS);
  }
}
