// The toolbar's pictures: small inline SVG drawings in the text colour.
const svg = (body) =>
  `<svg viewBox="0 0 20 20" width="20" height="20" aria-hidden="true" fill="none" stroke="currentColor" ` +
  `stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">${body}</svg>`;

export const icons = {
  layers: svg('<path d="M10 3 2 7l8 4 8-4z"/><path d="m2 11 8 4 8-4"/>'),
  info: svg('<circle cx="10" cy="10" r="7.5"/><path d="M10 9v5"/><circle cx="10" cy="6.2" r=".6" fill="currentColor"/>'),
  zoomIn: svg('<circle cx="8.5" cy="8.5" r="5.5"/><path d="m13 13 5 5M6 8.5h5M8.5 6v5"/>'),
  zoomOut: svg('<circle cx="8.5" cy="8.5" r="5.5"/><path d="m13 13 5 5M6 8.5h5"/>'),
  pan: svg('<path d="M10 2v16M2 10h16M10 2 8 4m2-2 2 2M10 18l-2-2m2 2 2-2M2 10l2-2m-2 2 2 2m14-2-2-2m2 2-2 2"/>'),
  distance: svg('<path d="M3 15 8 6l5 7 4-8"/><circle cx="3" cy="15" r="1"/><circle cx="17" cy="5" r="1"/>'),
  square: svg('<path d="M3 14 6 4l11 3-3 10z"/>'),
  plus: svg('<path d="M10 4v12M4 10h12"/>'),
  minus: svg('<path d="M4 10h12"/>'),
  fit: svg('<path d="M3 7V3h4M13 3h4v4M17 13v4h-4M7 17H3v-4"/><rect x="7" y="7" width="6" height="6"/>'),
  back: svg('<path d="M8 5 3 10l5 5M3 10h14"/>'),
  forward: svg('<path d="m12 5 5 5-5 5M17 10H3"/>'),
  find: svg('<circle cx="8.5" cy="8.5" r="5.5"/><path d="m13 13 5 5"/>'),
};
