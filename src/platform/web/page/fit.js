// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// How the page lays out the picture, the key hint under it and the pad of
// keys beside it (landscape) or under it (portrait), and how the picture is
// scaled to fill its place. This is the page's rule, not the window's (that
// one, whole multiples or the largest fit, is fit_picture in
// src/platform/common/picture_fit.h): a phone or a desktop window with a bar
// rarely holds a whole multiple, so the page fills the room with a sharp
// bilinear scale instead.

import { kPictureHeight as kHeight, kPictureWidth as kWidth, kTextRows } from './page_contract.js';
import { kReadableRow } from './question.js';

// A whole multiple that fills this much of the room's width or height is
// kept: every pixel the same square, a thin black frame at most.
const kWholeEnough = 0.9;
// Room between the pad's blocks, the picture and the edges, in CSS pixels.
const kPadMargin = 8;
// Under a picture as wide as the phone there is room to spare: the keys
// grow to fill the width, up to this; beside it they keep their size.
const kLargestKey = 64;
const kSmallestKey = 44;
// A screen whose shorter side is shorter than this is a phone's.
const kPhoneSide = 600;
// The bar's column on a phone held sideways when the pad rests: as wide as
// the right block of keys it stands over otherwise.
const kSideColumn = 3 * kSmallestKey + 2 * 4;
// Above and below the digits two abreast, which need all the height.
const kNarrowMargin = 4;
// The rows asked under a small picture have room for this many (the
// command menu's five), each a whole scale of the picture's at 14 CSS px
// or more, before the hint gives way.
const kQuestionRows = 5;
const kCellHeight = kHeight / kTextRows;

// The picture's size in device pixels for a room of areaW x areaH device
// pixels: the whole multiple `scale` when one fills the room within 10 %,
// else the exact 16:10 fit, drawn by sharpScale (scale 0).
export function pictureSize(areaW, areaH) {
  if (areaW <= 0 || areaH <= 0) return { w: 0, h: 0, scale: 0 };
  const fit = Math.min(areaW / kWidth, areaH / kHeight);
  const whole = Math.floor(fit);
  if (whole >= 1 && whole >= kWholeEnough * fit) {
    return { w: kWidth * whole, h: kHeight * whole, scale: whole };
  }
  if (areaW * kHeight <= areaH * kWidth) {
    return { w: areaW, h: Math.max(1, Math.round((areaW * kHeight) / kWidth)), scale: 0 };
  }
  return { w: Math.max(1, Math.round((areaH * kWidth) / kHeight)), h: areaH, scale: 0 };
}

// The layout of this window's page: { layout(), redraw(y0, y1), shown }.
export function createFit(win) {
  const document = win.document;
  const screen = document.getElementById('screen');
  const view = document.getElementById('view');
  const viewContext = view.getContext('2d', { alpha: false });
  const hint = document.getElementById('hint');
  const pad = document.getElementById('pad');
  const padLeft = document.getElementById('pad-left');
  const padRight = document.getElementById('pad-right');
  const bar = document.getElementById('bar');

  // Sharp bilinear: the picture first enlarged by the next whole multiple
  // with every pixel a square, then smoothly down to its place, so that no
  // column of pixels is twice as wide as its neighbour and text stays crisp.
  let large = null; // the enlarged picture
  let largeContext = null;
  let largeScale = 0;

  // What the last layout chose, for the tests and the figures.
  const shown = { w: 0, h: 0, scale: 0, ratio: 1, padPlace: 'none' };

  function useSharpScale(w, h) {
    const scale = Math.max(1, Math.ceil(Math.max(w / kWidth, h / kHeight)));
    if (!large || largeScale !== scale) {
      large = document.createElement('canvas');
      large.width = kWidth * scale;
      large.height = kHeight * scale;
      largeContext = large.getContext('2d', { alpha: false });
      largeContext.imageSmoothingEnabled = false;
      largeScale = scale;
    }
    view.width = w;
    view.height = h;
    if (drawn) redraw(0, kHeight);
  }

  // Rows [y0, y1) of the picture changed on the game's canvas.
  let drawn = false; // the game has drawn something
  let laidOut = false;
  let barHeightUsed = 0; // the bar's height at the last layout
  function redraw(y0, y1) {
    drawn = true;
    if (!laidOut) layout();
    if (!large || view.hidden) return;
    const s = largeScale;
    largeContext.drawImage(screen, 0, y0, kWidth, y1 - y0, 0, y0 * s, kWidth * s, (y1 - y0) * s);
    // Only the band of the view that those rows reach, a pixel beyond for
    // the smoothing; a clip, so the smoothing still sees the rows around.
    const k = view.height / kHeight;
    const top = Math.max(0, Math.floor(y0 * k) - 1);
    const bottom = Math.min(view.height, Math.ceil(y1 * k) + 1);
    viewContext.save();
    viewContext.beginPath();
    viewContext.rect(0, top, view.width, bottom - top);
    viewContext.clip();
    viewContext.imageSmoothingEnabled = true;
    viewContext.imageSmoothingQuality = 'low'; // bilinear
    viewContext.drawImage(large, 0, 0, view.width, view.height);
    viewContext.restore();
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    if (width !== undefined) element.style.width = width + 'px';
    if (height !== undefined) element.style.height = height + 'px';
  }

  // The screen's safe area (a camera's cut-out, rounded corners), as CSS
  // gives it to the probe's padding.
  const safeArea = document.getElementById('safe-area');
  function insets() {
    const style = safeArea ? win.getComputedStyle(safeArea) : null;
    const side = (name) => (style && parseFloat(style.getPropertyValue('padding-' + name))) || 0;
    return { left: side('left'), right: side('right'), top: side('top'), bottom: side('bottom') };
  }

  const layoutListeners = [];

  // Lays the page out for the window as it is now. Where the rows asked
  // would have no room under the picture, the hint gives way (squeeze 1),
  // then the keys shrink to their smallest (squeeze 2).
  function layout(squeeze) {
    if (typeof squeeze !== 'number') squeeze = 0;
    laidOut = true;
    const inset = insets();
    const ratio = win.devicePixelRatio || 1;
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const padShown = !pad.hidden;
    // A pad that rests (a watch) gives its room to the picture and the bar.
    const resting = !padShown && pad.classList.contains('resting');
    const portrait = vh > vw;
    const phone = (padShown || resting) && Math.min(vw, vh) < kPhoneSide;
    pad.classList.toggle('portrait', padShown && portrait);
    pad.classList.toggle('landscape', padShown && !portrait);
    pad.classList.toggle('phone', phone && !portrait);
    pad.style.removeProperty('--key');
    if (padShown && portrait) {
      // Six keys and the room between the blocks across the width.
      const gap = parseFloat(win.getComputedStyle(pad).getPropertyValue('--gap')) || 0;
      const key = Math.floor((vw - inset.left - inset.right - 4 * kPadMargin - 4 * gap) / 6);
      pad.style.setProperty('--key', (squeeze >= 2 ? kSmallestKey : Math.max(kSmallestKey, Math.min(kLargestKey, key))) + 'px');
    }
    // A phone held sideways: the digits two abreast where their eight rows
    // fit, so that the picture has the width.
    const gap = parseFloat(win.getComputedStyle(pad).getPropertyValue('--gap')) || 0;
    const narrow = phone && !portrait && vh - inset.top - inset.bottom - 2 * kNarrowMargin >= 8 * kSmallestKey + 7 * gap;
    pad.classList.toggle('narrow', narrow);

    // The bar: under everything on a desktop; over the picture when the pad
    // is under it, far from the thumbs; on a phone held sideways in the
    // column over the right block. On a phone it folds: its buttons but
    // the few that come and go are behind its menu button. While the pad
    // rests on a phone: under the picture in portrait, near the thumbs, and
    // in the right column held sideways.
    const barShown = !(document.fullscreenElement || bar.hidden);
    let barPlace = 'bottom';
    if (!barShown) barPlace = 'none';
    else if (padShown && portrait) barPlace = 'top';
    else if (phone && !portrait) barPlace = 'side';
    const column = padShown ? padRight.offsetWidth : kSideColumn;
    bar.classList.toggle('folded', phone);
    bar.classList.toggle('top', barPlace === 'top');
    bar.classList.toggle('side', barPlace === 'side');
    if (barPlace === 'side') {
      place(bar, vw - inset.right - kPadMargin - column, inset.top + kPadMargin, column);
    } else {
      for (const name of ['left', 'top', 'width']) bar.style[name] = '';
    }
    if (!bar.classList.contains('open')) barHeightUsed = bar.getBoundingClientRect().height;
    const barHeight = barPlace === 'top' || barPlace === 'bottom' ? barHeightUsed : 0;
    const roomTop = barPlace === 'top' ? barHeight : 0;
    // The hint names keys the game takes: none while the pad rests.
    hint.hidden = barPlace === 'side' || squeeze >= 1 || resting;

    // The room for the picture and its hint: beside the pad's two blocks in
    // landscape, above them in portrait.
    let roomLeft = 0;
    let roomWidth = vw;
    let roomHeight = Math.max(0, vh - barHeight);
    let padHeight = 0;
    if (padShown && portrait) {
      padHeight = Math.max(padLeft.offsetHeight, padRight.offsetHeight) + 2 * kPadMargin + inset.bottom;
      roomHeight = Math.max(0, roomHeight - padHeight);
    } else if (padShown) {
      roomLeft = inset.left + padLeft.offsetWidth + 2 * kPadMargin;
      roomWidth = Math.max(0, vw - roomLeft - padRight.offsetWidth - 2 * kPadMargin - inset.right);
    } else if (barPlace === 'side') {
      roomLeft = inset.left + kPadMargin;
      roomWidth = Math.max(0, vw - roomLeft - column - 2 * kPadMargin - inset.right);
    }
    hint.style.width = roomWidth + 'px';
    const hintHeight = hint.hidden ? 0 : hint.getBoundingClientRect().height;
    const areaW = Math.floor(roomWidth * ratio);
    const areaH = Math.floor(Math.max(0, roomHeight - hintHeight) * ratio);
    const size = pictureSize(areaW, areaH);

    // Centred in the room, on whole device pixels; in portrait at the top,
    // so the pad stays where the thumbs are.
    const x = Math.floor(roomLeft * ratio + (areaW - size.w) / 2) / ratio;
    const y = Math.round(roomTop * ratio) / ratio + (portrait && padShown ? 0 : Math.floor((areaH - size.h) / 2) / ratio);
    const w = size.w / ratio;
    const h = size.h / ratio;
    place(screen, x, y, w, h);
    // The view in device pixels, shrunk back by the density as a whole:
    // one canvas pixel to one screen pixel even where w / ratio is no
    // length CSS can lay out exactly.
    place(view, x, y, size.w, size.h);
    view.style.transform = 'scale(' + 1 / ratio + ')';
    place(hint, roomLeft, y + h);
    view.hidden = size.scale !== 0;
    // Unseen under the view, not hidden: screen readers still find the
    // picture and its name there.
    screen.style.opacity = size.scale !== 0 ? '' : '0';
    if (size.scale === 0) {
      useSharpScale(size.w, size.h);
    } else {
      large = null;
      largeScale = 0;
    }

    let questionRoom = null;
    if (padShown && portrait) {
      const top = vh - padHeight + kPadMargin - (barPlace === 'bottom' ? barHeight : 0);
      place(padLeft, inset.left + kPadMargin, top);
      place(padRight, vw - inset.right - kPadMargin - padRight.offsetWidth, top);
      // The picture's rows too small to read: the question's rows again,
      // large, in the room between it and the pad.
      if (h / kTextRows < kReadableRow) {
        const roomY = y + h + hintHeight + kPadMargin;
        questionRoom = {
          x: inset.left + kPadMargin,
          y: roomY,
          w: vw - inset.left - inset.right - 2 * kPadMargin,
          h: Math.max(0, top - kPadMargin - roomY),
        };
        const row = (kCellHeight * Math.ceil((kReadableRow * ratio) / kCellHeight)) / ratio;
        if (squeeze < 2 && questionRoom.h < kQuestionRows * row) {
          layout(squeeze + 1);
          return;
        }
      }
    } else if (padShown) {
      const margin = narrow ? kNarrowMargin : kPadMargin;
      const high = vh - barHeight - inset.top - inset.bottom;
      place(padLeft, inset.left + kPadMargin, inset.top + Math.max(margin, (high - padLeft.offsetHeight) / 2));
      // Under the bar in its column, at the bottom.
      const rightTop =
        barPlace === 'side'
          ? vh - inset.bottom - kPadMargin - padRight.offsetHeight
          : inset.top + Math.max(kPadMargin, (high - padRight.offsetHeight) / 2);
      place(padRight, vw - inset.right - kPadMargin - padRight.offsetWidth, rightTop);
    }
    Object.assign(shown, {
      w: size.w,
      h: size.h,
      scale: size.scale,
      ratio: ratio,
      padPlace: padShown ? (portrait ? 'under' : 'beside') : 'none',
      barPlace: barPlace,
      questionRoom: questionRoom,
    });
    for (const listener of layoutListeners) listener();
  }

  // A window dragged to a screen of another density changes
  // devicePixelRatio without always a resize. Not every browser tells the
  // media query's listeners either: a look every second catches the rest.
  const kDensityLookMs = 1000;
  let density = null;
  function watchDensity() {
    if (density) density.removeEventListener('change', onDensity);
    density = win.matchMedia('(resolution: ' + (win.devicePixelRatio || 1) + 'dppx)');
    density.addEventListener('change', onDensity);
  }
  function onDensity() {
    watchDensity();
    layout();
  }

  // The bar grows a line when a button or a message shows in it.
  if (win.ResizeObserver) {
    new win.ResizeObserver(() => {
      if (laidOut && !bar.classList.contains('open') && bar.getBoundingClientRect().height !== barHeightUsed) layout();
    }).observe(bar);
  }
  win.addEventListener('resize', layout);
  win.addEventListener('orientationchange', layout);
  document.addEventListener('fullscreenchange', layout);
  watchDensity();
  setInterval(() => {
    if ((win.devicePixelRatio || 1) !== shown.ratio && !document.hidden) onDensity();
  }, kDensityLookMs);

  return { layout, redraw, shown, onLayout: (listener) => layoutListeners.push(listener) };
}
