// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The text grid as text on the page (text_mirror.h): the 25 rows in a region
// that screen readers read and sighted players do not see, until the "Text
// view" button shows them over the picture as text that can be selected and
// copied, what a menu highlights marked; a polite live region that says the
// rows that changed at each key wait; the canvas named by the screen's first
// row.
import { button } from './controls.js';
import { kReverseBegins, kReverseEnds, kTextCols as kCols, kTextRows as kRows } from './page_contract.js';

const kBegins = String.fromCharCode(kReverseBegins);
const kEnds = String.fromCharCode(kReverseEnds);
const kMarks = new RegExp('([' + kBegins + kEnds + '])');

// A row as the game gives it: reverse video (what a menu highlights)
// between two marks (text_rows.h). Its parts: [text, highlighted].
export function parts(marked) {
  const out = [];
  let highlighted = false;
  for (const piece of marked.split(kMarks)) {
    if (piece === kBegins) highlighted = true;
    else if (piece === kEnds) highlighted = false;
    else if (piece) out.push([piece, highlighted]);
  }
  return out;
}

// The rows of an update. texts: the rows as shown, updated here; text: the
// changed rows, each ended by "\n"; changed: bit r - 1 for each row r among
// them. Returns the changed rows ({ row, pieces }) and what is said: a row
// whose text changed, whole; of a row where only the highlight moved, what
// is highlighted now.
export function update(texts, text, changed) {
  const lines = text.split('\n');
  const rows = [];
  const said = [];
  let next = 0;
  for (let r = 0; r < kRows; ++r) {
    if (!(changed & (1 << r))) continue;
    const pieces = parts(lines[next++]);
    const plain = pieces.map((piece) => piece[0]).join('');
    const say =
      plain === texts[r]
        ? pieces
            .filter((piece) => piece[1])
            .map((piece) => piece[0].trim())
            .filter((t) => t)
            .join(' ')
        : plain.trim();
    if (say) said.push(say);
    texts[r] = plain;
    rows.push({ row: r, pieces: pieces });
  }
  return { rows, said };
}

// What the canvas shows, in a few words: its first row that says anything.
export function label(texts) {
  const first = texts.find((text) => text.trim() !== '');
  return first ? first.trim() : 'escort';
}

// The mirror of this window's page; state gets mirrorUs, per update in
// microseconds: the game's side (finding and writing the changed rows) and
// the page's (putting them in). Returns showRows(text, changed, cppUs).
export function createMirror(win, state) {
  const document = win.document;
  const canvas = document.getElementById('screen');
  const rows = document.getElementById('rows');
  const spoken = document.getElementById('spoken');
  const viewButton = document.getElementById('textview');

  const texts = new Array(kRows).fill('');
  const rowElements = [];
  for (let r = 0; r < kRows; ++r) {
    const element = document.createElement('div');
    rows.appendChild(element);
    rowElements.push(element);
  }
  state.mirrorUs = [];

  // The rows of an update in the page: pieces for each row changed, and
  // what the live region says (nothing new: it keeps what it said).
  function putRows(changedRows, said) {
    for (const { row, pieces } of changedRows) {
      rowElements[row].replaceChildren(
        ...pieces.map(([part, highlighted]) => {
          if (!highlighted) return document.createTextNode(part);
          const mark = document.createElement('mark');
          mark.textContent = part;
          return mark;
        }),
      );
    }
    if (said.length) {
      spoken.replaceChildren(
        ...said.map((line) => {
          const element = document.createElement('div');
          element.textContent = line;
          return element;
        }),
      );
    }
    canvas.setAttribute('aria-label', label(texts));
  }

  // The first rows go in only after the frame that follows them: put in
  // before, their text (Japanese, shaped by the browser) would be laid out
  // in the frame that shows the first picture, and delay it. What comes
  // meanwhile (a resume's many updates) goes in once, as it stands then.
  // A tab in the background draws no frame: a second at most.
  const kLongestHoldMs = 1000;
  let held = null; // { rows: row -> pieces, said } until then; false after
  function putHeld() {
    if (!held) return;
    const { rows: heldRows, said } = held;
    held = false;
    putRows(
      Array.from(heldRows, ([row, pieces]) => ({ row, pieces })),
      said,
    );
  }

  function showRows(text, changed, cppUs) {
    const start = win.performance.now();
    const { rows: changedRows, said } = update(texts, text, changed);
    if (held === null) {
      held = { rows: new Map(), said: [] };
      win.requestAnimationFrame(() => win.setTimeout(putHeld, 0));
      win.setTimeout(putHeld, kLongestHoldMs);
    }
    if (held) {
      for (const { row, pieces } of changedRows) held.rows.set(row, pieces);
      if (said.length) held.said = said;
    } else {
      putRows(changedRows, said);
    }
    state.mirrorUs.push([cppUs, (win.performance.now() - start) * 1000]);
  }

  // The text view lies over the picture, its 80 columns and 25 rows on the
  // picture's cells.
  function placeView() {
    const box = canvas.getBoundingClientRect();
    rows.style.left = box.left + 'px';
    rows.style.top = box.top + 'px';
    rows.style.width = box.width + 'px';
    rows.style.height = box.height + 'px';
    // Rows of 12 px at least, to be read on a phone: the view scrolls then.
    const row = Math.max(kSmallestRow, box.height / kRows);
    rows.style.lineHeight = row + 'px';
    rows.style.setProperty('--row', row + 'px');
    // A monospaced cell is about 0.6 of the font's size wide.
    rows.style.fontSize = Math.max(kSmallestRow, Math.min(box.height / kRows, box.width / kCols / 0.6)) + 'px';
  }

  const kSmallestRow = 12;

  function toggleView() {
    const shown = !rows.classList.contains('view');
    rows.classList.toggle('view', shown);
    viewButton.setAttribute('aria-pressed', shown ? 'true' : 'false');
    if (shown) {
      placeView();
    } else {
      for (const name of ['left', 'top', 'width', 'height', 'lineHeight', 'fontSize']) rows.style[name] = '';
      rows.style.removeProperty('--row');
    }
  }

  button(viewButton, toggleView);
  win.addEventListener('resize', () => rows.classList.contains('view') && placeView());
  document.addEventListener('fullscreenchange', () => rows.classList.contains('view') && placeView());
  return showRows;
}
