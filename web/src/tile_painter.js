// A picture that travels as a tile pyramid: for each view the finest level
// no coarser than the screen is drawn, its tiles decoded when first needed
// and kept; until then a coarser level stands in.

export class TTilePainter {
  constructor(picture, rect, opacity, onTile) {
    this.rect = rect;
    this.onTile = onTile;
    this.size = picture.tileSize;
    this.levels = picture.levels.map((level) => ({
      ...level,
      tiles: new Map(level.tiles.map(([column, row, data]) => [`${column},${row}`, { data, bitmap: null, loading: null }])),
    }));
    this.canvas = document.createElement('canvas');
    this.canvas.style.cssText = `position:absolute;left:0;top:0;pointer-events:none;opacity:${opacity}`;
    this.pending = 0;
  }

  render(frameState) {
    const [w, h] = frameState.size;
    const ratio = frameState.pixelRatio;
    const { center, resolution } = frameState.viewState;
    const canvas = this.canvas;
    const width = Math.round(w * ratio), height = Math.round(h * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = `${w}px`;
      canvas.style.height = `${h}px`;
    }
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, width, height);
    const origin = [center[0] - (w / 2) * resolution, center[1] + (h / 2) * resolution];
    const [l, b, r, t] = this.rect;
    // Device pixels per map unit of the view, and the level that has at least as many.
    const want = ratio / resolution;
    let chosen = this.levels.length - 1;
    for (let z = 0; z < this.levels.length; ++z) {
      if (this.levels[z].width / (r - l) >= want * 0.999) {
        chosen = z;
        break;
      }
    }
    // Coarser levels first, so that what is not decoded yet shows blurred rather than missing.
    context.imageSmoothingEnabled = true;
    for (let z = 0; z <= chosen; ++z) this.drawLevel(context, z, z === chosen, origin, want, width, height);
    return canvas;
  }

  drawLevel(context, z, load, origin, want, width, height) {
    const level = this.levels[z];
    const [l, b, r, t] = this.rect;
    const perUnit = level.width / (r - l); // level pixels per map unit
    const k = want / perUnit; // device pixels per level pixel
    const x0 = (l - origin[0]) * want, y0 = (origin[1] - t) * want;
    const size = this.size;
    const first = [Math.max(0, Math.floor(-x0 / k / size)), Math.max(0, Math.floor(-y0 / k / size))];
    const last = [Math.floor((width - x0) / k / size), Math.floor((height - y0) / k / size)];
    for (let row = first[1]; row <= last[1]; ++row)
      for (let column = first[0]; column <= last[0]; ++column) {
        const tile = level.tiles.get(`${column},${row}`);
        if (!tile) continue;
        if (tile.bitmap) {
          const dx = x0 + column * size * k, dy = y0 + row * size * k;
          const nx = x0 + (column + 1) * size * k, ny = y0 + (row + 1) * size * k;
          context.drawImage(tile.bitmap, Math.round(dx), Math.round(dy), Math.round(nx) - Math.round(dx), Math.round(ny) - Math.round(dy));
        } else if (load && !tile.loading) {
          this.load(tile);
        }
      }
  }

  load(tile) {
    ++this.pending;
    // A tile that cannot be decoded stays empty, as a damaged picture draws nothing.
    tile.loading = createImageBitmap(new Blob([tile.data], { type: 'image/png' }))
      .then((bitmap) => (tile.bitmap = bitmap), () => {})
      .finally(() => {
        --this.pending;
        this.onTile();
      });
  }
}
