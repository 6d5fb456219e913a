// The layer list: a check box per layer shows or hides it; clicking a
// layer's name selects it, which restricts object information to it, and
// clicking it again (or the empty list) selects none. A band layer (the
// labels or details of a scale band) has no item: it is shown and hidden
// with its owner's.
import { texts } from './texts.js';

// The viewer's symbol of a layer (SVG), by its image index.
function symbolUrl(doc, index) {
  const svg = doc.symbols?.[index];
  return svg ? `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}` : null;
}

export class TLayerList {
  constructor(page, box) {
    this.page = page;
    const list = document.createElement('ul');
    list.setAttribute('role', 'listbox');
    list.setAttribute('aria-label', texts.layers);
    box.append(list);
    const layers = page.doc.layers;
    this.items = [];
    layers.forEach((layer, n) => {
      const owner = layers[layer.owner];
      if (owner && owner !== layer) layer.visible = owner.visible;
      else this.items.push(this.item(list, layer, n));
    });
    box.addEventListener('click', (e) => {
      if (e.target === box || e.target === list) this.select(-1);
    });
  }

  item(list, layer, n) {
    const li = document.createElement('li');
    li.className = 'layer';
    li.tabIndex = 0;
    li.setAttribute('role', 'option');
    li.dataset.layer = String(n);
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = layer.visible;
    box.setAttribute('aria-label', layer.name);
    box.addEventListener('change', () => {
      for (const l of this.page.doc.layers) if (l === layer || l.owner === n) l.visible = box.checked;
      this.page.layerVisibilityChanged();
    });
    const symbol = document.createElement('img');
    symbol.className = 'symbol';
    symbol.alt = '';
    const url = symbolUrl(this.page.doc, layer.imageIndex);
    if (url) symbol.src = url;
    else symbol.style.visibility = 'hidden';
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = layer.name;
    li.append(box, symbol, name);
    list.append(li);
    li.addEventListener('click', (e) => {
      if (e.target !== box) this.select(this.page.selected === n ? -1 : n);
    });
    li.addEventListener('keydown', (e) => {
      if (e.target !== li) return;
      if (e.key === ' ') {
        e.preventDefault();
        box.click();
      } else if (e.key === 'Enter') {
        e.preventDefault();
        this.select(this.page.selected === n ? -1 : n);
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        e.stopPropagation();
        (e.key === 'ArrowDown' ? li.nextElementSibling : li.previousElementSibling)?.focus();
      }
    });
    return li;
  }

  select(n) {
    this.page.selected = n;
    for (const li of this.items) {
      const chosen = Number(li.dataset.layer) === n;
      li.classList.toggle('selected', chosen);
      li.setAttribute('aria-selected', String(chosen));
    }
    this.page.hideBubble();
  }
}
