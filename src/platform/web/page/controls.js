// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's buttons and the two lines of its bar: the message (what the
// page is doing) and the notice (a problem with keeping the results).
import { startAudio } from './bell.js';

// Buttons do their work; one clicked or tapped gives the keyboard back to
// the game, one pressed from the keyboard keeps the focus where it was.
export function button(element, action) {
  element.addEventListener('mousedown', (event) => event.preventDefault());
  element.addEventListener('click', (event) => {
    startAudio();
    action();
    if (event.detail !== 0) element.blur();
  });
}

// An error in a few words: a DOMException by its name (QuotaExceededError).
export function describe(error) {
  if (!error) return 'no reason given';
  if (typeof error === 'string') return error;
  if (typeof DOMException !== 'undefined' && error instanceof DOMException) return error.name;
  return String(error.message || error.name || error);
}

// say(text) puts the message; notice(text) shows a problem until it is over
// (an empty text hides it).
export function createBar(doc) {
  const message = doc.getElementById('message');
  const notice = doc.getElementById('notice');
  return {
    say(text) {
      message.textContent = text;
      message.title = text;
    },
    notice(text) {
      notice.textContent = text;
      notice.title = text;
      notice.hidden = !text;
    },
  };
}

// The bar folded on a phone (fit.js folds it): its menu button opens every
// button over the page, and a button pressed there, a tap beside them or
// Esc puts them away again.
export function startBarMenu(doc) {
  const bar = doc.getElementById('bar');
  const more = doc.getElementById('more');
  function open(on) {
    bar.classList.toggle('open', on);
    more.setAttribute('aria-expanded', on ? 'true' : 'false');
  }
  button(more, () => open(!bar.classList.contains('open')));
  bar.addEventListener('click', (event) => {
    if (!bar.classList.contains('open') || event.target === more) return;
    if (event.target === bar || event.target.closest('button')) open(false);
  });
  doc.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && bar.classList.contains('open')) open(false);
  });
  return { open };
}
