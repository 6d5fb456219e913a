// The layers' pictures on the map: each stretched onto its layer's extent,
// the first layer on top, semi-transparent ones blended, shown only while
// the layer is checked and the view is within its scale range.
//
// A picture is played from its vectors into a canvas a little larger than
// the map area whenever the view comes to rest at a scale or position that
// canvas cannot show pixel for pixel; while a drag, pinch or zoom is under
// way the canvas is only moved and stretched. Offsets are whole device
// pixels, so lines stay one pixel wide and sharp.
import Layer from 'ol/layer/Layer.js';
import { layerShown } from './quick_info.js';

const TYPES = { svg: 'image/svg+xml', png: 'image/png', webp: 'image/webp' };
// How far past the map area, as a share of its size, a canvas reaches on each side.
const MARGIN = 0.25;

// The map rectangle the picture covers: the extent, and beyond it where the
// picture draws past its frame.
function pictureRect(layer) {
  const [l, t, r, b] = layer.extent;
  const [ml, mt, mr, mb] = layer.picture.margins ?? [0, 0, 0, 0];
  const x0 = Math.min(l, r), x1 = Math.max(l, r), y0 = Math.min(t, b), y1 = Math.max(t, b);
  const w = x1 - x0, h = y1 - y0;
  return [x0 - ml * w, y0 - mb * h, x1 + mr * w, y1 + mt * h];
}

async function loadImage(picture) {
  const image = new Image();
  image.src = URL.createObjectURL(new Blob([picture.data], { type: TYPES[picture.format] }));
  await image.decode();
  return image;
}

const whole = (v) => Math.abs(v - Math.round(v)) < 1e-6;

class TPicturePainter {
  constructor(image, rect, opacity) {
    this.image = image;
    this.rect = rect;
    this.canvas = document.createElement('canvas');
    this.canvas.style.cssText = `position:absolute;left:0;top:0;opacity:${opacity}`;
    this.cache = null;
  }

  render(frameState) {
    const [w, h] = frameState.size;
    const ratio = frameState.pixelRatio;
    const { center, resolution } = frameState.viewState;
    const busy = frameState.viewHints[0] > 0 || frameState.viewHints[1] > 0;
    const origin = [center[0] - (w / 2) * resolution, center[1] + (h / 2) * resolution];
    const canvas = this.canvas;
    const width = Math.round(w * ratio), height = Math.round(h * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = `${w}px`;
      canvas.style.height = `${h}px`;
    }
    let place = this.placement(origin, resolution, ratio);
    if (!place || (!busy && !(place.scale === 1 && whole(place.x) && whole(place.y) && place.inside(width, height)))) {
      this.cache = this.play(origin, resolution, ratio, w, h);
      place = this.placement(origin, resolution, ratio);
    }
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, width, height);
    const c = this.cache.canvas;
    if (place.scale === 1) {
      context.imageSmoothingEnabled = false;
      context.drawImage(c, Math.round(place.x), Math.round(place.y));
    } else {
      context.imageSmoothingEnabled = true;
      context.drawImage(c, place.x, place.y, c.width * place.scale, c.height * place.scale);
    }
    return canvas;
  }

  // Where the cached canvas lands on the map area, in device pixels.
  placement(origin, resolution, ratio) {
    const cache = this.cache;
    if (!cache) return null;
    const scale = Math.abs(cache.resolution / resolution - 1) < 1e-9 ? 1 : cache.resolution / resolution;
    const x = ((cache.origin[0] - origin[0]) / resolution) * ratio;
    const y = ((origin[1] - cache.origin[1]) / resolution) * ratio;
    const cw = cache.canvas.width * scale, ch = cache.canvas.height * scale;
    return { scale, x, y, inside: (w, h) => x <= 0.5 && y <= 0.5 && x + cw >= w - 0.5 && y + ch >= h - 0.5 };
  }

  play(origin, resolution, ratio, w, h) {
    const mx = Math.round(w * MARGIN), my = Math.round(h * MARGIN);
    const canvas = document.createElement('canvas');
    canvas.width = Math.round((w + 2 * mx) * ratio);
    canvas.height = Math.round((h + 2 * my) * ratio);
    const cacheOrigin = [origin[0] - mx * resolution, origin[1] + my * resolution];
    const k = ratio / resolution;
    const r = this.rect;
    const context = canvas.getContext('2d');
    // At a fractional place or size the browser plays the picture into a
    // bitmap and resamples it: whole device pixels keep its pixels sharp.
    const left = Math.round((r[0] - cacheOrigin[0]) * k), top = Math.round((cacheOrigin[1] - r[3]) * k);
    const right = Math.round((r[2] - cacheOrigin[0]) * k), bottom = Math.round((cacheOrigin[1] - r[1]) * k);
    context.drawImage(this.image, left, top, right - left, bottom - top);
    return { canvas, origin: cacheOrigin, resolution };
  }
}

export class TPictureLayers {
  constructor(page) {
    this.entries = [];
    const layers = page.doc.layers;
    this.loaded = Promise.all(
      layers.map(async (layer, n) => {
        if (!layer.picture || layer.transparency >= 255) return;
        const painter = new TPicturePainter(await loadImage(layer.picture), pictureRect(layer), (255 - layer.transparency) / 255);
        const olLayer = new Layer({
          render: (frameState) => painter.render(frameState),
          zIndex: layers.length - n,
          visible: layerShown(layer, page.viewScale()),
        });
        page.map.addLayer(olLayer);
        this.entries.push({ layer, olLayer });
      }),
    );
  }

  update(viewScale) {
    for (const { layer, olLayer } of this.entries) olLayer.setVisible(layerShown(layer, viewScale));
  }
}
