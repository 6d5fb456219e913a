// The layers' pictures on the map: each stretched onto its layer's extent,
// the first layer on top, semi-transparent ones blended, shown only while
// the layer is checked and the view is within its scale range.
//
// A picture is an SVG element over the map area whose view box is the part
// of the picture the view shows, so the browser draws it from its vectors
// at the screen's own resolution: lines one pixel wide, labels sharp, at any
// zoom. While a drag, pinch or zoom is under way the element is only moved
// and stretched; when the view comes to rest it is drawn anew.
import Layer from 'ol/layer/Layer.js';
import { layerShown } from './quick_info.js';
import { TTilePainter } from './tile_painter.js';

// The map rectangle the picture covers: the extent, and beyond it where the
// picture draws past its frame.
function pictureRect(layer) {
  const [l, t, r, b] = layer.extent;
  const [ml, mt, mr, mb] = layer.picture.margins ?? [0, 0, 0, 0];
  const x0 = Math.min(l, r), x1 = Math.max(l, r), y0 = Math.min(t, b), y1 = Math.max(t, b);
  const w = x1 - x0, h = y1 - y0;
  return [x0 - ml * w, y0 - mb * h, x1 + mr * w, y1 + mt * h];
}

function svgElement(picture) {
  const text = new TextDecoder().decode(picture.data);
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  if (svg.nodeName !== 'svg') throw new Error('svg');
  return document.importNode(svg, true);
}

class TSvgPainter {
  constructor(svg, rect, opacity) {
    this.rect = rect;
    const box = svg.viewBox.baseVal;
    this.box = [box.x, box.y, box.width, box.height];
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;overflow:hidden';
    this.svg = svg;
    this.element = document.createElement('div');
    this.element.style.cssText = `position:absolute;inset:0;overflow:hidden;pointer-events:none;opacity:${opacity}`;
    this.element.append(svg);
    this.shown = null; // the view the element was last drawn for
  }

  render(frameState) {
    const [w, h] = frameState.size;
    const { center, resolution } = frameState.viewState;
    const busy = frameState.viewHints[0] > 0 || frameState.viewHints[1] > 0;
    const origin = [center[0] - (w / 2) * resolution, center[1] + (h / 2) * resolution];
    const shown = this.shown;
    if (busy && shown && shown.w === w && shown.h === h) {
      const k = shown.resolution / resolution;
      const x = (shown.origin[0] - origin[0]) / resolution, y = (origin[1] - shown.origin[1]) / resolution;
      this.svg.style.transform = `translate(${x}px,${y}px) scale(${k})`;
      return this.element;
    }
    if (!shown || shown.w !== w || shown.h !== h || shown.resolution !== resolution ||
        shown.origin[0] !== origin[0] || shown.origin[1] !== origin[1]) {
      const [l, b, r, t] = this.rect;
      const su = this.box[2] / (r - l), sv = this.box[3] / (t - b);
      const view = [this.box[0] + (origin[0] - l) * su, this.box[1] + (t - origin[1]) * sv, w * resolution * su, h * resolution * sv];
      this.svg.setAttribute('width', String(w));
      this.svg.setAttribute('height', String(h));
      this.svg.setAttribute('viewBox', view.join(' '));
      this.shown = { w, h, resolution, origin };
    }
    this.svg.style.transform = '';
    return this.element;
  }
}

export class TPictureLayers {
  constructor(page) {
    this.entries = [];
    this.painters = [];
    this.page = page;
    this.waiting = [];
    const layers = page.doc.layers;
    layers.forEach((layer, n) => {
      if (!layer.picture || layer.transparency >= 255) return;
      const opacity = (255 - layer.transparency) / 255;
      let painter;
      if (layer.picture.format === 'tiles') {
        painter = new TTilePainter(layer.picture, pictureRect(layer), opacity, () => this.tileArrived());
      } else {
        try {
          painter = new TSvgPainter(svgElement(layer.picture), pictureRect(layer), opacity);
        } catch {
          return; // a picture the browser cannot read draws nothing, as a damaged one in the viewer
        }
      }
      this.painters.push(painter);
      const olLayer = new Layer({
        render: (frameState) => painter.render(frameState),
        zIndex: layers.length - n,
        visible: layerShown(layer, page.viewScale()),
      });
      page.map.addLayer(olLayer);
      this.entries.push({ layer, olLayer });
    });
  }

  tileArrived() {
    this.page.map.render();
    if (this.pending() === 0) for (const resolve of this.waiting.splice(0)) resolve();
  }

  pending() {
    return this.painters.reduce((n, p) => n + (p.pending ?? 0), 0);
  }

  // Resolves once the map shows the view completely: rendered, every tile it needs decoded.
  async settled() {
    for (;;) {
      await new Promise((resolve) => {
        this.page.map.once('rendercomplete', resolve);
        this.page.map.render();
      });
      if (this.pending() === 0) return;
      await new Promise((resolve) => this.waiting.push(resolve));
    }
  }

  update(viewScale) {
    for (const { layer, olLayer } of this.entries) olLayer.setVisible(layerShown(layer, viewScale));
  }
}
