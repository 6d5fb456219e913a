// Previous and next view. Every command that moves the map, and every
// press on it that may start a drag or a pinch, first marks the view it
// leaves; going back skips marks of the view already shown.
const LIMIT = 100;

export class TViewHistory {
  constructor(view, onChange) {
    this.view = view;
    this.onChange = onChange;
    this.back = [];
    this.forward = [];
  }

  state() {
    return { center: this.view.getCenter(), resolution: this.view.getResolution() };
  }

  mark() {
    const now = this.state();
    const top = this.back[this.back.length - 1];
    if (top && same(top, now)) return;
    this.back.push(now);
    if (this.back.length > LIMIT) this.back.shift();
    this.forward = [];
    this.onChange();
  }

  go(from, to) {
    const now = this.state();
    while (from.length && same(from[from.length - 1], now)) from.pop();
    if (!from.length) return this.onChange();
    to.push(now);
    const entry = from.pop();
    this.view.setCenter(entry.center);
    this.view.setResolution(entry.resolution);
    this.onChange();
  }

  previous() {
    this.go(this.back, this.forward);
  }

  next() {
    this.go(this.forward, this.back);
  }

  // Whether there is another view that way, for the buttons.
  canGo(list) {
    const now = this.state();
    return list.some((e) => !same(e, now));
  }
}

const same = (a, b) =>
  Math.abs(a.resolution - b.resolution) <= 1e-12 * a.resolution &&
  Math.abs(a.center[0] - b.center[0]) <= a.resolution / 2 &&
  Math.abs(a.center[1] - b.center[1]) <= a.resolution / 2;
