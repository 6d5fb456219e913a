// The layers' pictures on the map: each stretched onto its layer's extent,
// the first layer on top, semi-transparent ones blended, shown only while
// the layer is checked and the view is within its scale range.
import ImageLayer from 'ol/layer/Image.js';
import Static from 'ol/source/ImageStatic.js';
import { layerShown } from './quick_info.js';

const TYPES = { svg: 'image/svg+xml', png: 'image/png', webp: 'image/webp' };

export class TPictureLayers {
  constructor(page) {
    this.page = page;
    const layers = page.doc.layers;
    this.entries = [];
    layers.forEach((layer, n) => {
      const picture = layer.picture;
      if (!picture || layer.transparency >= 255) return;
      const [l, t, r, b] = layer.extent;
      const url = URL.createObjectURL(new Blob([picture.data], { type: TYPES[picture.format] }));
      const olLayer = new ImageLayer({
        source: new Static({
          url,
          projection: page.projection,
          imageExtent: [Math.min(l, r), Math.min(t, b), Math.max(l, r), Math.max(t, b)],
          imageLoadFunction: (image, src) => {
            const img = image.getImage();
            // The picture's own size, so that the browser draws it from its vectors.
            img.width = picture.width;
            img.height = picture.height;
            img.src = src;
          },
        }),
        opacity: (255 - layer.transparency) / 255,
        zIndex: layers.length - n,
      });
      page.map.addLayer(olLayer);
      this.entries.push({ layer, olLayer });
    });
  }

  update(viewScale) {
    for (const { layer, olLayer } of this.entries) olLayer.setVisible(layerShown(layer, viewScale));
  }
}
