// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The game's picture on the page's canvas, and saving it as the window
// saves its pictures.
import { kPictureNameForm, kPictureSuffix, kPictureWidth } from './page_contract.js';

// A saved picture's name at local time `when`: the window's strftime form
// (%Y %m %d %H %M %S), then its suffix.
export function pictureName(when) {
  const two = (n) => String(n).padStart(2, '0');
  const fields = {
    Y: String(when.getFullYear()),
    m: two(when.getMonth() + 1),
    d: two(when.getDate()),
    H: two(when.getHours()),
    M: two(when.getMinutes()),
    S: two(when.getSeconds()),
  };
  return kPictureNameForm.replace(/%(.)/g, (all, field) => fields[field]) + kPictureSuffix;
}

// Four bytes at a time where the rows lie on a word (the game's always do):
// the first picture is looked at on a slow phone too.
function allBlack(pixels) {
  if (pixels.byteOffset % 4 === 0 && pixels.length % 4 === 0) {
    const words = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length / 4);
    // R, G and B of a little-endian RGBA word; the byte order of a typed
    // array is the machine's, little-endian on every browser's machine.
    const rgb = new Uint8Array(new Uint32Array([0x00ffffff]).buffer)[0] === 0xff ? 0x00ffffff : 0xffffff00;
    for (let i = 0; i < words.length; ++i) {
      if (words[i] & rgb) return false;
    }
    return true;
  }
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i] | pixels[i + 1] | pixels[i + 2]) return false;
  }
  return true;
}

// The canvas #screen of this window's page. fit: the layout (fit.js);
// keys: the key queue, for the time from a key to its picture; state: the
// page's figures; firstShown(): called once the first picture is on the
// screen; say(text): the page's message.
export function createPicture({ win, fit, keys, state, firstShown, say, words }) {
  const canvas = win.document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // Rows [y0, y1) of RGBA pixels from the game.
  function draw(pixels, y0, y1) {
    const rows = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    context.putImageData(new ImageData(rows, kPictureWidth, y1 - y0), 0, y0);
    fit.redraw(y0, y1);
    const now = win.performance.now();
    const keyTime = keys.takeKeyTime();
    if (keyTime !== null) state.keyToPicture.push(now - keyTime);
    if (state.firstPictureMs === null && !allBlack(pixels)) {
      state.firstPictureMs = now;
      win.requestAnimationFrame(() => {
        state.firstPaintMs = win.performance.now();
        firstShown();
      });
    }
  }

  // The picture as the canvas holds it, unscaled.
  function save() {
    const name = pictureName(new Date());
    canvas.toBlob((blob) => {
      if (!blob) {
        say(words.pictureNotSaved);
        return;
      }
      const link = win.document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      win.setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }, 'image/png');
  }

  return { draw, save };
}
