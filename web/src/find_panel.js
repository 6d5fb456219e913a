// The find panel (Ctrl+F): typing lists matching objects of the checked
// layers, at any scale as in the viewer; choosing one shows it and rings it.
import { texts } from './texts.js';
import { findObjects } from './find.js';

export class TFindPanel {
  constructor(page, parent) {
    this.page = page;
    const box = document.createElement('div');
    box.className = 'find';
    box.hidden = true;
    box.setAttribute('role', 'search');
    box.innerHTML = '<div class="row"><input type="text" autocomplete="off"><button type="button" class="tool close">×</button></div><ul role="listbox"></ul>';
    parent.append(box);
    this.box = box;
    this.input = box.querySelector('input');
    this.input.placeholder = texts.findPlaceholder;
    this.input.setAttribute('aria-label', texts.find);
    this.list = box.querySelector('ul');
    const close = box.querySelector('.close');
    close.title = texts.close;
    close.setAttribute('aria-label', texts.close);
    close.addEventListener('click', () => this.close());
    this.input.addEventListener('input', () => this.search());
    this.input.addEventListener('keydown', (e) => this.key(e));
    for (const e of ['pointerdown', 'wheel', 'dblclick', 'click']) box.addEventListener(e, (ev) => ev.stopPropagation());
    this.active = -1;
    this.matches = [];
  }

  open() {
    this.box.hidden = false;
    this.input.focus();
    this.input.select();
  }

  close() {
    if (this.box.hidden) return;
    this.box.hidden = true;
    this.page.mapBox.focus();
  }

  search() {
    const { matches, more } = findObjects(this.page.doc, (l) => l.visible, this.input.value);
    this.matches = matches;
    this.active = matches.length ? 0 : -1;
    this.list.replaceChildren();
    const doc = this.page.doc;
    matches.forEach((m, i) => {
      const li = document.createElement('li');
      li.setAttribute('role', 'option');
      li.textContent = `${m.text} — ${doc.layers[m.layer].name}`;
      li.addEventListener('click', () => this.choose(i));
      this.list.append(li);
    });
    if (this.input.value.trim() && !matches.length) this.note(texts.findNothing);
    if (more) this.note(texts.findMore);
    this.mark();
  }

  note(text) {
    const li = document.createElement('li');
    li.className = 'note';
    li.textContent = text;
    this.list.append(li);
  }

  mark() {
    [...this.list.children].forEach((li, i) => li.setAttribute('aria-selected', String(i === this.active)));
    this.list.children[this.active]?.scrollIntoView({ block: 'nearest' });
  }

  key(e) {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (!this.matches.length) return;
      this.active = (this.active + (e.key === 'ArrowDown' ? 1 : -1) + this.matches.length) % this.matches.length;
      this.mark();
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (this.active >= 0) this.choose(this.active);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      this.close();
    }
  }

  // Shows the object: its bounds fill most of the map, a point keeps at
  // least the present scale.
  choose(i) {
    const m = this.matches[i];
    const objects = this.page.doc.layers[m.layer].objectList;
    const box = objects.bounds(m.object);
    if (!box) return;
    const page = this.page;
    const [l, b, r, t] = box;
    const size = page.map.getSize();
    const w = r - l, h = t - b;
    if (w > 0 || h > 0) {
      const pad = 0.25;
      page.zoomToRect([l - w * pad, b - h * pad, r + w * pad, t + h * pad]);
    } else {
      page.history.mark();
      page.view.setCenter([l, b]);
    }
    if (!(w > 0 || h > 0) || page.viewScale() * Math.max(w, h) < Math.min(size[0], size[1]) / 20) {
      const full = page.fullExtent();
      const fit = full ? Math.min(size[0] / (full[2] - full[0]), size[1] / (full[3] - full[1])) : page.viewScale();
      page.view.setResolution(1 / page.clampScale(Math.max(page.viewScale(), fit * 8)));
      page.view.setCenter([(l + r) / 2, (b + t) / 2]);
    }
    page.marks.ring((l + r) / 2, (b + t) / 2);
    if (window.innerWidth <= 700) this.close();
  }
}
