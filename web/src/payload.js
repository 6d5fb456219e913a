// Reading the map the tool put into the page: base64, optionally sealed
// with a password (AES-GCM, key by PBKDF2), then zlib, then the block of
// JSON and typed arrays (tools/orvix/web_payload.h describes it).
import { TLayerObjects } from './objects.js';

export function base64Bytes(text) {
  const clean = text.replace(/\s+/g, '');
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(clean);
  const binary = atob(clean);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Response(stream).arrayBuffer();
}

// The sealed data opened with `password`; null when the password is wrong.
export async function unseal(sealed, password) {
  const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, [
    'deriveKey',
  ]);
  const key = await crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: sealed.salt, iterations: sealed.iterations },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['decrypt'],
  );
  try {
    return new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-GCM', iv: sealed.nonce }, key, sealed.ciphertext));
  } catch {
    return null;
  }
}

// The page's data element: the bytes, and how they are sealed (null: open).
export function readDataElement(element) {
  const bytes = base64Bytes(element.textContent);
  if (!element.dataset.salt) return { bytes, sealed: null };
  return {
    bytes,
    sealed: {
      salt: base64Bytes(element.dataset.salt),
      nonce: base64Bytes(element.dataset.nonce),
      iterations: Number(element.dataset.iterations),
      ciphertext: bytes,
    },
  };
}

export function parseMap(buffer) {
  const head = new DataView(buffer, 0, 8);
  const magic = String.fromCharCode(...new Uint8Array(buffer, 0, 4));
  if (magic !== 'OXW1') throw new Error('OXW1');
  const length = head.getUint32(4, true);
  const doc = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 8, length)));
  const base = Math.ceil((8 + length) / 8) * 8;
  const view = ([offset, count], Type) => {
    if (base + offset + count * Type.BYTES_PER_ELEMENT > buffer.byteLength) throw new Error('range');
    return new Type(buffer, base + offset, count);
  };
  for (const layer of doc.layers) {
    layer.objectList = new TLayerObjects(layer.objects, view);
    const picture = layer.picture;
    if (!picture) continue;
    picture.data = view(picture.bytes, Uint8Array);
    for (const level of picture.levels ?? []) level.tiles = level.tiles.map(([c, r, bytes]) => [c, r, view(bytes, Uint8Array)]);
  }
  return doc;
}
