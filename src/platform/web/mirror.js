// The text grid as text on the page (text_mirror.h): the 25 rows in a region
// that screen readers read and sighted players do not see, until the "Text
// view" button shows them over the picture as text that can be selected and
// copied; a polite live region that says the rows that changed at each key
// wait; the canvas named by the screen's first row.
(function () {
  'use strict';

  const kRows = 25;
  const kCols = 80;

  const page = Module.escortPage;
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

  // Per update, in microseconds: the game's side (finding and writing the
  // changed rows) and the page's (putting them in).
  page.state.mirrorUs = [];

  // What the canvas shows, in a few words: its first row that says anything.
  function label() {
    const first = texts.find((text) => text.trim() !== '');
    return first ? first.trim() : 'escort';
  }

  // text: the changed rows, each ended by "\n"; changed: bit r - 1 for each
  // row r among them.
  page.showRows = (text, changed, cppUs) => {
    const start = performance.now();
    const lines = text.split('\n');
    const said = [];
    let next = 0;
    for (let r = 0; r < kRows; ++r) {
      if (!(changed & (1 << r))) continue;
      const line = lines[next++];
      texts[r] = line;
      rowElements[r].textContent = line;
      if (line.trim() !== '') said.push(line.trim());
    }
    if (said.length) {
      spoken.replaceChildren(...said.map((line) => {
        const element = document.createElement('div');
        element.textContent = line;
        return element;
      }));
    }
    canvas.setAttribute('aria-label', label());
    page.state.mirrorUs.push([cppUs, (performance.now() - start) * 1000]);
  };

  // The text view lies over the picture, its 80 columns and 25 rows on the
  // picture's cells.
  function placeView() {
    const box = canvas.getBoundingClientRect();
    rows.style.left = box.left + 'px';
    rows.style.top = box.top + 'px';
    rows.style.width = box.width + 'px';
    rows.style.height = box.height + 'px';
    rows.style.lineHeight = box.height / kRows + 'px';
    // A monospaced cell is about 0.6 of the font's size wide.
    rows.style.fontSize = Math.min(box.height / kRows, box.width / kCols / 0.6) + 'px';
  }

  function toggleView() {
    const shown = !rows.classList.contains('view');
    rows.classList.toggle('view', shown);
    viewButton.setAttribute('aria-pressed', shown ? 'true' : 'false');
    if (shown) {
      placeView();
    } else {
      for (const name of ['left', 'top', 'width', 'height', 'lineHeight', 'fontSize']) rows.style[name] = '';
    }
  }

  page.button(viewButton, toggleView);
  window.addEventListener('resize', () => rows.classList.contains('view') && placeView());
  document.addEventListener('fullscreenchange', () => rows.classList.contains('view') && placeView());
})();
