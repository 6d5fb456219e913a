// The page around the map: title, toolbar, layer list, the map, the status
// line with position, measures, 1:N and a scale bar, the information bubble
// and find.
import OlMap from 'ol/Map.js';
import View from 'ol/View.js';
import Projection from 'ol/proj/Projection.js';
import { defaults as defaultInteractions } from 'ol/interaction/defaults.js';
import { TDragPan } from './drag_pan.js';
import DragZoom from 'ol/interaction/DragZoom.js';
import DoubleClickZoom from 'ol/interaction/DoubleClickZoom.js';
import { always } from 'ol/events/condition.js';
import { texts } from './texts.js';
import { icons } from './icons.js';
import { setUnits, formatCoordinate, scaleDenominator, scaleText, chooseScaleBar } from './units.js';
import { quickInfoText, layerShown } from './quick_info.js';
import { TViewHistory } from './view_history.js';
import { TPictureLayers } from './picture_layers.js';
import { TLayerList } from './layer_list.js';
import { TMeasure } from './measure.js';
import { TFindPanel } from './find_panel.js';
import { TMarks } from './marks.js';
import { TEarth } from './earth.js';

const WHEEL_STEP = 1.25; // per wheel notch, as the viewer zooms
const KEY_STEP = 1.25;
const BUBBLE_MS = 5000;
const PHONE_WIDTH = 700;

const MODES = [
  { id: 'info', key: 'f', icon: icons.info, title: texts.modeInfo },
  { id: 'zoomIn', key: 'i', icon: icons.zoomIn, title: texts.modeZoomIn },
  { id: 'zoomOut', key: 'o', icon: icons.zoomOut, title: texts.modeZoomOut },
  { id: 'pan', key: 'p', icon: icons.pan, title: texts.modePan },
  { id: 'distance', key: 'd', icon: icons.distance, title: texts.modeDistance },
  { id: 'square', key: 's', icon: icons.square, title: texts.modeSquare },
];

function element(tag, className, parent) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (parent) parent.append(e);
  return e;
}

function toolButton(parent, icon, title, onClick) {
  const b = element('button', 'tool', parent);
  b.type = 'button';
  b.innerHTML = icon;
  b.title = title;
  b.setAttribute('aria-label', title);
  b.addEventListener('click', onClick);
  return b;
}

const normalised = ([l, t, r, b]) => [Math.min(l, r), Math.min(t, b), Math.max(l, r), Math.max(t, b)];

// The view's resolution limits for a scale range. The library rounds the
// range to whole zoom steps, so the step is chosen to make it 20.5 steps
// wide with the last half step below the closest view: rounding then lands
// on the range itself.
function resolutionLimits(minScale, maxScale) {
  const maxResolution = 1 / minScale, minResolution = 1 / maxScale;
  const ratio = maxResolution / minResolution;
  if (!(ratio > 1 + 1e-9) || !Number.isFinite(ratio)) return { maxResolution, minResolution: maxResolution, zoomFactor: 2 };
  const zoomFactor = Math.pow(ratio, 1 / 20);
  return { maxResolution, minResolution: minResolution / Math.sqrt(zoomFactor), zoomFactor };
}

export class TMapPage {
  constructor(doc) {
    this.doc = doc;
    this.selected = -1;
    this.mode = 'info';
    setUnits(doc.units);
    this.earth = TEarth.forMap(doc.crs, doc.coordinateUnits);
    document.title = doc.title || document.title;
    this.buildPage();
    this.buildMap();
    this.layerList = new TLayerList(this, this.layersBox);
    this.measure = new TMeasure(this);
    this.marks = new TMarks(this);
    this.find = new TFindPanel(this, this.mapBox);
    this.bindKeys();
    this.setMode('info');
    this.fitMap();
    this.history = new TViewHistory(this.view, () => this.updateButtons());
    this.view.on(['change:resolution', 'change:center'], () => this.viewChanged());
    this.map.on('moveend', () => this.updateButtons());
    // A press may start a drag, a pinch or a double click.
    this.map.on('pointerdown', () => this.history.mark());
    this.viewChanged();
    this.ready = this.firstFrame();
  }

  // Page.
  buildPage() {
    document.body.replaceChildren();
    const app = element('div', '', document.body);
    app.id = 'app';
    const bar = element('header', 'bar', app);
    this.layersToggle = toolButton(bar, icons.layers, texts.layersHint, () => this.toggleLayers());
    this.layersToggle.id = 'layers-toggle';
    const title = element('h1', '', bar);
    title.textContent = this.doc.title;
    const tools = element('div', 'tools', bar);
    tools.setAttribute('role', 'toolbar');
    this.modeButtons = new Map();
    for (const mode of MODES) {
      const b = toolButton(tools, mode.icon, `${mode.title} (${mode.key.toUpperCase()})`, () => this.setMode(mode.id));
      b.dataset.mode = mode.id;
      this.modeButtons.set(mode.id, b);
    }
    element('span', 'sep', tools);
    // A phone zooms with its fingers; these two make room on its toolbar.
    toolButton(tools, icons.plus, `${texts.zoomIn} (+)`, () => this.zoomStep(KEY_STEP)).classList.add('desk-only');
    toolButton(tools, icons.minus, `${texts.zoomOut} (−)`, () => this.zoomStep(1 / KEY_STEP)).classList.add('desk-only');
    toolButton(tools, icons.fit, `${texts.zoomToMap} (Home)`, () => this.fitMap());
    element('span', 'sep', tools);
    this.backButton = toolButton(tools, icons.back, `${texts.lastView} (Backspace)`, () => this.history.previous());
    this.forwardButton = toolButton(tools, icons.forward, `${texts.nextView} (Alt+→)`, () => this.history.next());
    element('span', 'sep', tools);
    this.findButton = toolButton(tools, icons.find, `${texts.find} (Ctrl+F)`, () => this.find.open());
    const main = element('div', 'main', app);
    this.layersBox = element('aside', '', main);
    this.layersBox.id = 'layers';
    this.layersBox.setAttribute('aria-label', texts.layers);
    if (window.innerWidth <= PHONE_WIDTH) this.layersBox.classList.add('collapsed');
    this.mapBox = element('main', '', main);
    this.mapBox.id = 'map';
    this.mapBox.tabIndex = 0;
    this.bubble = element('div', 'bubble', this.mapBox);
    this.bubble.hidden = true;
    this.bubble.setAttribute('role', 'status');
    const status = element('footer', 'status', app);
    this.positionText = element('span', 'position', status);
    this.positionText.textContent = texts.position(formatCoordinate(0), formatCoordinate(0));
    this.measureText = element('span', 'measure', status);
    this.scaleTextBox = element('span', 'scale', status);
    const bar2 = element('span', 'scalebar', status);
    this.scaleBarLine = element('span', 'bar-line', bar2);
    this.scaleBarText = element('span', 'bar-text', bar2);
  }

  toggleLayers() {
    this.layersBox.classList.toggle('collapsed');
    this.map.updateSize();
  }

  // Map.
  buildMap() {
    const doc = this.doc;
    const extents = doc.layers.map((l) => normalised(l.extent));
    const all = extents.reduce((a, e) => [Math.min(a[0], e[0]), Math.min(a[1], e[1]), Math.max(a[2], e[2]), Math.max(a[3], e[3])],
      [Infinity, Infinity, -Infinity, -Infinity]);
    this.projection = new Projection({ code: 'orvix:map', units: 'pixels', extent: all.every(Number.isFinite) ? all : [0, 0, 1, 1] });
    // The container's own limits, then the map's.
    this.minScale = Math.max(doc.minScale ?? 1e-33, 1e-33);
    this.maxScale = Math.max(this.minScale, Math.min(doc.maxScale ?? 1e33, 1e33));
    this.view = new View({
      projection: this.projection,
      center: [0, 0],
      resolution: 1,
      ...resolutionLimits(this.minScale, this.maxScale),
      constrainResolution: false,
      smoothResolutionConstraint: false,
      showFullExtent: true,
      enableRotation: false,
    });
    this.dragZoom = new DragZoom({ condition: always, out: false, duration: 0 });
    this.map = new OlMap({
      target: this.mapBox,
      view: this.view,
      controls: [],
      interactions: defaultInteractions({
        altShiftDragRotate: false,
        pinchRotate: false,
        mouseWheelZoom: false,
        keyboard: false,
        shiftDragZoom: false,
        dragPan: false,
        zoomDuration: 250,
      }).extend([new TDragPan(), this.dragZoom]), // no glide after a drag, as in the viewer
    });
    this.mapBox.style.background = doc.background;
    this.pictures = new TPictureLayers(this);
    this.map.on('singleclick', (e) => this.click(e));
    this.map.on('pointermove', (e) => this.pointerMoved(e));
    this.mapBox.addEventListener('wheel', (e) => this.wheel(e), { passive: false });
    window.addEventListener('resize', () => this.map.updateSize());
  }

  // The scale the view has: CSS pixels per map unit.
  viewScale() {
    return 1 / this.view.getResolution();
  }

  clampScale(s) {
    return Math.min(this.maxScale, Math.max(this.minScale, s));
  }

  // The union of the visible layers' extents, as the viewer fits it.
  fullExtent() {
    let e = null;
    for (const layer of this.doc.layers) {
      if (!layer.visible) continue;
      const r = normalised(layer.extent);
      if (!r.every(Number.isFinite)) continue;
      e = e ? [Math.min(e[0], r[0]), Math.min(e[1], r[1]), Math.max(e[2], r[2]), Math.max(e[3], r[3])] : r;
    }
    return e;
  }

  zoomToRect(r) {
    const size = this.map.getSize();
    if (!r || !size) return;
    this.history?.mark();
    let [l, b, rr, t] = r;
    if (!(rr > l) && !(t > b)) return;
    if (!(rr > l)) {
      const d = 0.001 * (t - b);
      l -= d;
      rr += d;
    } else if (!(t > b)) {
      const d = 0.001 * (rr - l);
      b -= d;
      t += d;
    }
    const scale = Math.min(size[0] / (rr - l), size[1] / (t - b));
    if (!Number.isFinite(scale) || scale <= 0) return;
    this.view.setResolution(1 / this.clampScale(scale));
    this.view.setCenter([(l + rr) / 2, (b + t) / 2]);
  }

  fitMap() {
    this.zoomToRect(this.fullExtent());
  }

  // Zooms by `factor` keeping the map point under `pixel` (default: the centre) in place.
  zoomStep(factor, pixel) {
    const size = this.map.getSize();
    if (!size) return;
    this.history.mark();
    const at = pixel ?? [size[0] / 2, size[1] / 2];
    const anchor = this.map.getCoordinateFromPixel(at);
    const old = this.view.getResolution();
    const res = 1 / this.clampScale(this.viewScale() * factor);
    const center = this.view.getCenter();
    this.view.setResolution(res);
    this.view.setCenter([anchor[0] + (center[0] - anchor[0]) * (res / old), anchor[1] + (center[1] - anchor[1]) * (res / old)]);
  }

  panBy(dx, dy) {
    this.history.mark();
    const c = this.view.getCenter();
    const r = this.view.getResolution();
    this.view.setCenter([c[0] + dx * r, c[1] - dy * r]);
  }

  wheel(e) {
    e.preventDefault();
    const unit = e.deltaMode === 1 ? 100 / 3 : e.deltaMode === 2 ? 800 : 1;
    const notches = (-e.deltaY * unit) / 100;
    if (!notches) return;
    const rect = this.mapBox.getBoundingClientRect();
    this.zoomStep(Math.pow(WHEEL_STEP, notches), [e.clientX - rect.left, e.clientY - rect.top]);
    this.hideBubble();
  }

  viewChanged() {
    const s = this.viewScale();
    this.pictures.update(s);
    // On the ellipsoid at the view's centre, where the map's system is known.
    const ground = this.earth?.groundMetresPerUnit(this.view.getCenter()) ?? null;
    const n = scaleDenominator(s, this.doc.coordinateUnits, ground);
    this.scaleTextBox.textContent = n ? scaleText(n) : '';
    const bar = chooseScaleBar(s, this.doc.coordinateUnits, this.doc.displayUnits, 120, ground);
    this.scaleBarLine.style.width = bar ? `${bar.pixels}px` : '0';
    this.scaleBarText.textContent = bar ? bar.text : '';
    this.hideBubble();
  }

  updateButtons() {
    this.backButton.disabled = !this.history.canGo(this.history.back);
    this.forwardButton.disabled = !this.history.canGo(this.history.forward);
  }

  // Modes and clicks.
  setMode(id) {
    this.mode = id;
    for (const [m, b] of this.modeButtons) b.setAttribute('aria-pressed', String(m === id));
    this.mapBox.className = `mode-${id}`;
    this.dragZoom.setActive(id === 'zoomIn');
    this.map.getInteractions().forEach((i) => {
      // In the measuring modes a double click ends the line.
      if (i instanceof DoubleClickZoom) i.setActive(id !== 'distance' && id !== 'square');
    });
    this.measure.setMode(id);
    this.hideBubble();
  }

  click(e) {
    if (this.mode === 'info') this.showInfo(e.coordinate, e.pixel);
    else if (this.mode === 'zoomIn') this.zoomStep(2, e.pixel);
    else if (this.mode === 'zoomOut') this.zoomStep(1 / 2, e.pixel);
  }

  infoText(x, y, scale = this.viewScale(), layer = this.selected) {
    return quickInfoText(this.doc, layer, x, y, scale);
  }

  showInfo(coordinate, pixel) {
    const text = this.infoText(coordinate[0], coordinate[1]);
    if (!text) return this.hideBubble();
    const b = this.bubble;
    b.textContent = text.length > 4096 ? text.slice(0, 4095) + '…' : text;
    b.hidden = false;
    const size = this.map.getSize();
    const w = b.offsetWidth, h = b.offsetHeight;
    let left = pixel[0] + 12, top = pixel[1] - h - 8;
    if (left + w > size[0]) left = Math.max(0, pixel[0] - w - 12);
    if (top < 0) top = Math.min(size[1] - h, pixel[1] + 16);
    b.style.left = `${Math.max(0, left)}px`;
    b.style.top = `${Math.max(0, top)}px`;
    clearTimeout(this.bubbleTimer);
    this.bubbleTimer = setTimeout(() => this.hideBubble(), BUBBLE_MS);
  }

  hideBubble() {
    if (this.bubble) this.bubble.hidden = true;
  }

  pointerMoved(e) {
    const [x, y] = e.coordinate;
    this.positionText.textContent = texts.position(formatCoordinate(x), formatCoordinate(y));
  }

  shown(layer) {
    return layerShown(layer, this.viewScale());
  }

  layerVisibilityChanged() {
    this.pictures.update(this.viewScale());
    this.hideBubble();
  }

  // Keyboard.
  bindKeys() {
    document.addEventListener('keydown', (e) => {
      const typing = e.target instanceof HTMLInputElement && e.target.type !== 'checkbox';
      if ((e.ctrlKey || e.metaKey) && (e.key === 'f' || e.key === 'F' || e.key === 'а' || e.key === 'А')) {
        e.preventDefault();
        return this.find.open();
      }
      if (typing || e.ctrlKey || e.metaKey) return;
      if (this.key(e)) e.preventDefault();
    });
  }

  // Handles a key the page gives a meaning; false for any other.
  key(e) {
    const size = this.map.getSize() ?? [0, 0];
    const page = e.shiftKey ? 1 : 0.1; // Shift: a page, else a tenth
    switch (e.key) {
      case 'ArrowLeft':
        if (e.altKey) this.history.previous();
        else this.panBy(-size[0] * page, 0);
        return true;
      case 'ArrowRight':
        if (e.altKey) this.history.next();
        else this.panBy(size[0] * page, 0);
        return true;
      case 'ArrowUp':
        this.panBy(0, -size[1] * page);
        return true;
      case 'ArrowDown':
        this.panBy(0, size[1] * page);
        return true;
      case '+':
      case '=':
        this.zoomStep(KEY_STEP);
        return true;
      case '-':
      case '_':
        this.zoomStep(1 / KEY_STEP);
        return true;
      case 'Home':
        this.fitMap();
        return true;
      case 'Backspace':
        if (e.shiftKey) this.history.next();
        else this.history.previous();
        return true;
      case 'Escape':
        this.hideBubble();
        this.measure.cancel();
        this.find.close();
        return true;
      case 'Enter':
        return this.measure.finish();
      default: {
        if (e.altKey || (e.target instanceof HTMLButtonElement && e.key === ' ')) return false;
        const mode = MODES.find((m) => m.key === e.key.toLowerCase());
        if (mode) this.setMode(mode.id);
        return Boolean(mode);
      }
    }
  }

  // Resolves when the map shows the present view completely.
  settled() {
    return this.pictures.settled();
  }

  // First frame.
  firstFrame() {
    return new Promise((resolve) => {
      const done = () => {
        resolve({ firstFrame: performance.now() });
      };
      this.pictures.settled().then(done);
    });
  }
}
