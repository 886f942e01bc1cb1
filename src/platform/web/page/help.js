// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The "?" panel: how to play, in the page's language. While it is open the
// keys are its own (Esc or the close button shuts it), not the game's.
import { button } from './controls.js';

const kLabels = {
  ja: { open: '遊び方', close: '閉じる', unread: '遊び方を読み込めませんでした。ネットワークを確かめて、もう一度開いてください。' },
  en: { open: 'How to play', close: 'Close', unread: 'How to play could not be loaded: check the network and open it again.' },
};

// The panel's words (help.html, beside the page, of the same build) come
// the first time it opens: the page's first picture waits for none of them.
const kWordsUrl = new URL('help.html' + new URL(import.meta.url).search, import.meta.url).href;

export function startHelp(doc) {
  const opener = doc.getElementById('help');
  const panel = doc.getElementById('help-panel');
  if (!opener || !panel || typeof panel.showModal !== 'function') {
    if (opener) opener.hidden = true;
    return;
  }
  const close = panel.querySelector('.close');
  function language() {
    return doc.documentElement.lang === 'en' ? 'en' : 'ja';
  }
  function label() {
    const words = kLabels[language()];
    opener.title = words.open;
    opener.setAttribute('aria-label', words.open);
    close.textContent = words.close;
  }
  label();
  let loaded = null; // the words on their way or in the panel
  function load() {
    if (!loaded) {
      const end = panel.querySelector('.end');
      loaded = doc.defaultView
        .fetch(kWordsUrl, { credentials: 'same-origin' })
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.text();
        })
        .then((html) => end.insertAdjacentHTML('beforebegin', html))
        .catch((error) => {
          loaded = null; // the next opening asks again
          throw error;
        });
    }
    return loaded;
  }
  let unread = null; // what the panel says when its words did not come
  // Opened, the focus is on its close button; a click leaves none on the
  // "?" button, so that after the panel the keys go to the game again.
  function show(words) {
    if (panel.open) return;
    label();
    if (words && unread) unread.remove();
    if (!words) {
      if (!unread) {
        unread = doc.createElement('p');
        unread.setAttribute('role', 'alert');
      }
      unread.textContent = kLabels[language()].unread;
      panel.querySelector('.end').before(unread);
    }
    for (const part of panel.querySelectorAll('[data-help]')) part.hidden = part.lang !== language();
    panel.setAttribute('aria-labelledby', 'help-title-' + language());
    panel.showModal();
    close.focus();
  }
  // Once its words are in, it opens at once.
  button(opener, () => {
    if (panel.querySelectorAll('[data-help]').length) show(true);
    else
      load().then(
        () => show(true),
        () => show(false),
      );
  });
  // Closed, no part of it keeps the focus, or Return would go to its
  // hidden button and not to the game. Esc closes it by itself ("cancel").
  function letGo() {
    if (panel.contains(doc.activeElement)) doc.activeElement.blur();
  }
  function shut() {
    letGo();
    panel.close();
  }
  close.addEventListener('click', shut);
  panel.addEventListener('cancel', letGo);
  panel.addEventListener('close', letGo);
  // A click on the backdrop closes it too.
  panel.addEventListener('click', (event) => {
    if (event.target === panel) shut();
  });
  for (const type of ['keydown', 'keyup'])
    panel.addEventListener(type, (event) => {
      if (panel.open) event.stopPropagation();
    });
}
