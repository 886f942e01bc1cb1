// The "?" panel: how to play, in the page's language. While it is open the
// keys are its own (Esc or the close button shuts it), not the game's.
(function () {
  'use strict';
  const kLabels = {
    ja: { open: '遊び方', close: '閉じる' },
    en: { open: 'How to play', close: 'Close' },
  };
  function start() {
    const button = document.getElementById('help');
    const panel = document.getElementById('help-panel');
    if (!button || !panel || typeof panel.showModal !== 'function') {
      if (button) button.hidden = true;
      return;
    }
    const close = panel.querySelector('.close');
    function language() {
      return document.documentElement.lang === 'en' ? 'en' : 'ja';
    }
    function label() {
      const words = kLabels[language()];
      button.title = words.open;
      button.setAttribute('aria-label', words.open);
      close.textContent = words.close;
    }
    label();
    // A click leaves the focus where it was, so that after the panel the
    // keys go to the game again; from the keyboard the button keeps it.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      label();
      for (const part of panel.querySelectorAll('[data-help]'))
        part.hidden = part.lang !== language();
      panel.setAttribute('aria-labelledby', 'help-title-' + language());
      panel.showModal();
      close.focus();
    });
    // Closed, no part of it keeps the focus, or Return would go to its
    // hidden button and not to the game. Esc closes it by itself ("cancel").
    function letGo() {
      if (panel.contains(document.activeElement)) document.activeElement.blur();
    }
    function shut() {
      letGo();
      panel.close();
    }
    close.addEventListener('click', shut);
    panel.addEventListener('cancel', letGo);
    panel.addEventListener('close', letGo);
    // A click on the backdrop closes it too.
    panel.addEventListener('click', function (event) {
      if (event.target === panel) shut();
    });
    for (const type of ['keydown', 'keyup'])
      panel.addEventListener(type, function (event) {
        if (panel.open) event.stopPropagation();
      });
  }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', start);
  else
    start();
})();
