// The exported map page: reads the map from the page, asks for its password
// when it has one, and shows it as the viewer does.
import 'ol/ol.css';
import './style.css';
import { texts } from './texts.js';
import { inflate, parseMap, readDataElement, unseal } from './payload.js';
import { askPassword, showMessage } from './password.js';
import { TMapPage } from './map_page.js';

async function start() {
  const element = document.getElementById('orvix-map');
  if (!window.crypto?.subtle || typeof DecompressionStream === 'undefined') {
    showMessage(texts.noBrowser);
    return null;
  }
  const { bytes, sealed } = readDataElement(element);
  let compressed = bytes;
  if (sealed) {
    compressed = await askPassword((password) => unseal(sealed, password));
    if (!compressed) return null;
  }
  let doc;
  try {
    doc = parseMap(await inflate(compressed));
  } catch (e) {
    showMessage(texts.damaged + (e?.message ?? e));
    return null;
  }
  element.remove();
  return new TMapPage(doc);
}

// What the page's tests and benchmarks drive.
window.orvixPage = {
  ready: start().then((page) => {
    window.orvixPage.page = page;
    return page ? page.ready : null;
  }),
};
