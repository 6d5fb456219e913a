// What a click names: the texts of the nearest objects within ten pixels.

export const TOLERANCE_PIXELS = 10;

// A layer's scale range: shown at s when (low <= 0 or s >= low) and
// (high <= 0 or s < high); a range that excludes every scale counts as none.
export function shownAtScale(layer, s) {
  const low = layer.lowScale, high = layer.highScale;
  if (low > 0 && high > 0 && high <= low) return true;
  return (low <= 0 || s >= low) && (high <= 0 || s < high);
}

export const layerShown = (layer, s) => layer.visible && shownAtScale(layer, s);

// A visible selected layer is the only one searched; otherwise every shown
// layer is, the top one first, the answers joined with "; ".
export function quickInfoText(doc, selected, x, y, viewScale) {
  if (!(viewScale > 0)) return '';
  const tolerance = TOLERANCE_PIXELS / viewScale;
  const layers = doc.layers;
  if (selected >= 0 && selected < layers.length && layerShown(layers[selected], viewScale))
    return layers[selected].objectList.findText(x, y, tolerance);
  const answers = [];
  for (const layer of layers) {
    if (!layerShown(layer, viewScale)) continue;
    const text = layer.objectList.findText(x, y, tolerance);
    if (text) answers.push(text);
  }
  return answers.join('; ');
}
