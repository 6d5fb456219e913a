// Previous and next view: a view that stayed put for a moment is one entry.
const SETTLE_MS = 350;
const LIMIT = 100;

export class TViewHistory {
  constructor(view, onChange) {
    this.view = view;
    this.onChange = onChange;
    this.back = [];
    this.forward = [];
    this.current = null;
    this.timer = 0;
    this.restoring = false;
  }

  // Called after every view change.
  changed() {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.settle(), SETTLE_MS);
  }

  settle() {
    const now = { center: this.view.getCenter(), resolution: this.view.getResolution() };
    if (this.restoring) {
      this.restoring = false;
      this.current = now;
    } else if (!this.current) {
      this.current = now;
    } else if (!same(now, this.current)) {
      this.back.push(this.current);
      if (this.back.length > LIMIT) this.back.shift();
      this.forward = [];
      this.current = now;
    }
    this.onChange();
  }

  go(from, to) {
    this.settle();
    clearTimeout(this.timer);
    if (!from.length) return;
    to.push(this.current);
    const entry = from.pop();
    this.restoring = true;
    this.view.setCenter(entry.center);
    this.view.setResolution(entry.resolution);
    this.current = entry;
    this.changed();
  }

  previous() {
    this.go(this.back, this.forward);
  }

  next() {
    this.go(this.forward, this.back);
  }
}

const same = (a, b) =>
  Math.abs(a.resolution - b.resolution) <= 1e-12 * a.resolution &&
  Math.abs(a.center[0] - b.center[0]) <= a.resolution / 2 &&
  Math.abs(a.center[1] - b.center[1]) <= a.resolution / 2;
