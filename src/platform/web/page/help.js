// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The "?" panel: how to play, in the page's language. While it is open the
// keys are its own (Esc or the close button shuts it), not the game's.
import { button } from './controls.js';

const kLabels = {
  ja: { open: '遊び方', close: '閉じる' },
  en: { open: 'How to play', close: 'Close' },
};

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
  // Opened, the focus is on its close button; a click leaves none on the
  // "?" button, so that after the panel the keys go to the game again.
  button(opener, () => {
    label();
    for (const part of panel.querySelectorAll('[data-help]')) part.hidden = part.lang !== language();
    panel.setAttribute('aria-labelledby', 'help-title-' + language());
    panel.showModal();
    close.focus();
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
