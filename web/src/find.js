// Find by name: the objects of the layers `allowed` whose text contains what is
// typed, in any case and with or without diacritics; word starts first, at
// most 300. A text is searched in its exact form and in the map stream's
// simplified one, so that "Zurich" finds "Zürich" as in the viewer.
export const FIND_LIMIT = 300;

// Letters that are no base letter with a mark, as the stream simplifies them.
const LETTERS = { ß: 'ss', ł: 'l', ø: 'o', đ: 'd', ħ: 'h', ı: 'i', æ: 'ae', œ: 'oe', þ: 'th', ð: 'd' };
// Й and Ё are letters of their own in Russian: й keeps its mark, ё folds to е.
export const fold = (s) =>
  s
    .toLocaleLowerCase('ru')
    .replaceAll('й', '\u0000')
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .replaceAll('\u0000', 'й')
    .replace(/[ßłøđħıæœþð]/g, (c) => LETTERS[c]);
const wordChar = /[\p{L}\p{N}]/u;

// Where `q` is in `folded`: -1 for nowhere, 2 at a word's start, 1 inside.
function matchAt(folded, q) {
  let at = folded.indexOf(q);
  if (at < 0) return -1;
  while (at >= 0) {
    if (at === 0 || !wordChar.test(folded[at - 1])) return 2;
    at = folded.indexOf(q, at + 1);
  }
  return 1;
}

// The object's texts folded, kept for the next keystroke.
function foldedTexts(objects, k) {
  objects.folded ??= new Array(objects.count);
  let folded = objects.folded[k];
  if (!folded) {
    const plain = objects.plainText(k);
    folded = objects.folded[k] = plain ? [fold(objects.text(k)), fold(plain)] : [fold(objects.text(k))];
  }
  return folded;
}

export function findObjects(doc, allowed, query) {
  const q = fold(query.trim());
  if (!q) return { matches: [], more: false };
  const starts = [], inside = [];
  doc.layers.forEach((layer, n) => {
    if (!allowed(layer)) return;
    const objects = layer.objectList;
    for (let k = 0; k < objects.count; ++k) {
      const text = objects.text(k);
      if (!text) continue;
      const found = Math.max(...foldedTexts(objects, k).map((t) => matchAt(t, q)));
      if (found < 0) continue;
      (found === 2 ? starts : inside).push({ layer: n, object: k, text });
      if (starts.length > FIND_LIMIT) break;
    }
  });
  const all = starts.concat(inside);
  return { matches: all.slice(0, FIND_LIMIT), more: all.length > FIND_LIMIT };
}
