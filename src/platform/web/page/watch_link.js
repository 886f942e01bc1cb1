// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A battle's recording as a link: the page's address with #watch= and the
// recording's text gzip-compressed (its CRC catches a damaged link) in
// base64url, all in the fragment, which no browser sends to a server.

export const kWatchPrefix = '#watch=';
// Recordings longer than this are not watched: a script is held whole.
export const kMaxRecordingBytes = 16 << 20;

export class WatchLinkError extends Error {}

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new WatchLinkError('not base64url');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function pipe(bytes, stream) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

// The fragment (with its #watch=) that carries the recording's text.
export async function encodeWatch(text) {
  const packed = await pipe(new TextEncoder().encode(text), new CompressionStream('gzip'));
  return kWatchPrefix + base64url(packed);
}

// The recording a fragment carries; null for a fragment that is no watch
// link. Throws WatchLinkError for one that is damaged or not a recording's.
export async function decodeWatch(hash) {
  if (!hash.startsWith(kWatchPrefix)) return null;
  const packed = fromBase64url(hash.slice(kWatchPrefix.length));
  if (packed.length < 18 || packed[0] !== 0x1f || packed[1] !== 0x8b) throw new WatchLinkError('not gzip');
  let bytes;
  try {
    bytes = await pipe(packed, new DecompressionStream('gzip'));
  } catch (e) {
    throw new WatchLinkError('damaged');
  }
  if (bytes.length > kMaxRecordingBytes) throw new WatchLinkError('too long');
  return recordingText(bytes);
}

// The text of a recording's bytes: UTF-8 without a NUL, as a key script
// is. Throws WatchLinkError otherwise.
export function recordingText(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (e) {
    throw new WatchLinkError('not UTF-8');
  }
  if (text.includes('\0')) throw new WatchLinkError('not text');
  return text;
}

// The page's address (without its fragment) with this fragment.
export function watchAddress(href, fragment) {
  const url = new URL(href);
  url.hash = '';
  return url.href.replace(/#$/, '') + fragment;
}
