// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What the game asks at a key wait (web_host.cpp names it): on a phone held
// upright the picture is too small to read, so the rows of the question
// (the command menu, the weapon menu, the line being typed) show again
// under it, large. They are the picture's own pixels scaled by a whole
// factor: the game's font, crisp, the same in every browser, with no font
// of the browser's needed for the Japanese. Where the game waits for Return
// alone (the title, the briefing's first page, the battle's announcement),
// a finger on the picture is Return; a mouse click stays nothing.
import { kKeyReturn, kPictureHeight, kPictureWidth, kTextCols, kTextRows } from './page_contract.js';

const kCellWidth = kPictureWidth / kTextCols;
const kCellHeight = kPictureHeight / kTextRows;
// The rows shown large are at least this high, in CSS pixels, and at most
// this: a short line need not fill the room.
export const kReadableRow = 14;
const kLargestRow = 28;

// How a question's block shows in a room of roomW x roomH CSS pixels at
// this density: scale device pixels for each picture pixel, the columns
// [left, left + cols) and rows [top, top + rows) of the text grid, and the
// CSS size. Columns are cut where the rows would not be readable otherwise,
// keeping the caret in sight. null: nothing asked, or no room for one
// readable row.
export function questionView(question, roomW, roomH, ratio) {
  if (!question || question.top < 1 || question.bottom < question.top || question.right < question.left) return null;
  const rows = question.bottom - question.top + 1;
  const least = Math.ceil((kReadableRow * ratio) / kCellHeight);
  const most = Math.max(least, Math.floor((kLargestRow * ratio) / kCellHeight));
  const high = Math.floor((roomH * ratio) / (rows * kCellHeight));
  if (high < least) return null;
  let cols = question.right - question.left + 1;
  const wide = Math.floor((roomW * ratio) / (cols * kCellWidth));
  const scale = Math.min(most, high, Math.max(least, wide));
  let left = question.left;
  const fit = Math.floor((roomW * ratio) / (kCellWidth * scale));
  if (fit < 1) return null;
  if (fit < cols) {
    cols = fit;
    // The caret and what comes just before it: the end of what is typed.
    if (question.caretRow >= question.top && question.caretRow <= question.bottom) {
      left = Math.max(left, Math.min(question.caretCol, question.right) - cols + 1);
    }
  }
  return {
    scale,
    left,
    cols,
    top: question.top,
    rows,
    w: (cols * kCellWidth * scale) / ratio,
    h: (rows * kCellHeight * scale) / ratio,
  };
}

// The question of this window's page. fit: the layout (fit.js), whose
// shown.questionRoom is where the rows may go; keys: the key queue.
// Returns { question(q), redraw(y0, y1), place() }.
export function createQuestion(win, fit, keys) {
  const document = win.document;
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('question');
  const context = canvas.getContext('2d', { alpha: false });
  let asked = null; // what the game asks now
  let view = null; // how it shows

  function redraw(y0, y1) {
    if (!view) return;
    const top = (view.top - 1) * kCellHeight;
    const bottom = top + view.rows * kCellHeight;
    if (y1 <= top || y0 >= bottom) return;
    context.drawImage(screen, (view.left - 1) * kCellWidth, top, canvas.width, canvas.height, 0, 0, canvas.width, canvas.height);
  }

  function place() {
    const room = fit.shown.questionRoom;
    const next = room ? questionView(asked, room.w, room.h, fit.shown.ratio) : null;
    view = next;
    fit.shown.question = next;
    canvas.hidden = !next;
    if (!next) return;
    const width = next.cols * kCellWidth;
    const height = next.rows * kCellHeight;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    // On whole CSS pixels, which CSS lays out exactly (not so a third of
    // one), so that each picture pixel is a square of scale device pixels.
    const ratio = fit.shown.ratio;
    const x = Math.round(room.x + (room.w - next.w) / 2);
    const y = Math.round(room.y + (room.h - next.h) / 2);
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    // In device pixels, shrunk back by the density as a whole: a CSS length
    // of w / ratio is not always one CSS can lay out exactly.
    canvas.style.width = width * next.scale + 'px';
    canvas.style.height = height * next.scale + 'px';
    canvas.style.transform = 'scale(' + 1 / ratio + ')';
    redraw(0, kPictureHeight);
  }

  // A finger on the picture where Return alone answers.
  function onPointerDown(event) {
    if (event.pointerType !== 'touch' || !asked || !asked.returnOnly) return;
    event.preventDefault();
    keys.queue(kKeyReturn, false, event.timeStamp);
  }
  for (const element of [screen, document.getElementById('view'), canvas]) {
    element.addEventListener('pointerdown', onPointerDown);
  }
  fit.onLayout(place);

  return {
    question(q) {
      asked = q;
      fit.shown.asked = q;
      place();
    },
    redraw,
    place,
  };
}
