// Find by name: the objects of the shown layers whose text contains what is
// typed, in any case; word starts first, at most 300.
export const FIND_LIMIT = 300;

const fold = (s) => s.toLocaleLowerCase('ru').replaceAll('ё', 'е');
const wordChar = /[\p{L}\p{N}]/u;

export function findObjects(doc, shown, query) {
  const q = fold(query.trim());
  if (!q) return { matches: [], more: false };
  const starts = [], inside = [];
  doc.layers.forEach((layer, n) => {
    if (!shown(layer)) return;
    const objects = layer.objectList;
    for (let k = 0; k < objects.count; ++k) {
      const text = objects.text(k);
      if (!text) continue;
      const folded = fold(text);
      let at = folded.indexOf(q);
      if (at < 0) continue;
      let wordStart = false;
      while (at >= 0) {
        if (at === 0 || !wordChar.test(folded[at - 1])) {
          wordStart = true;
          break;
        }
        at = folded.indexOf(q, at + 1);
      }
      (wordStart ? starts : inside).push({ layer: n, object: k, text });
      if (starts.length > FIND_LIMIT) break;
    }
  });
  const all = starts.concat(inside);
  return { matches: all.slice(0, FIND_LIMIT), more: all.length > FIND_LIMIT };
}
