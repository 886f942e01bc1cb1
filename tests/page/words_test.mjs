// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { choose, kTable, kWords, pageWords } = await load('words.js');

test('the page\'s language: the address, then a test\'s Japanese, the switch, the browser', () => {
  const cases = [
    ['?lang=en', ['ja'], 'ja', 'en'],
    ['?lang=ja', ['en-US'], 'en', 'ja'],
    ['?lang=fr', ['en'], null, 'en'],
    ['?clock=00:00:00', ['en'], 'en', 'ja'],
    ['?pauses=0', ['en'], null, 'ja'],
    ['?clock=00:00:00&lang=en', ['ja'], null, 'en'],
    ['', ['en'], 'ja', 'ja'],
    ['', ['fr-FR', 'en-GB', 'ja'], null, 'en'],
    ['', ['EN-us'], null, 'en'],
    ['', ['ja-JP'], 'xx', 'ja'],
    ['', ['fr', 'de'], null, 'ja'],
    ['', [], null, 'ja'],
    ['', undefined, null, 'ja'],
  ];
  for (const [search, preferred, stored, want] of cases) {
    assert.equal(choose(search, preferred, stored), want, JSON.stringify([search, preferred, stored]));
  }
});

test('both languages have every word, of the same kind, and none empty', () => {
  for (const [name, word] of Object.entries(kTable)) assert.deepEqual(Object.keys(word).sort(), ['en', 'ja'], name);
  const names = Object.keys(kWords.ja).sort();
  assert.deepEqual(Object.keys(kWords.en).sort(), names);
  for (const name of names) {
    for (const language of ['ja', 'en']) {
      const word = kWords[language][name];
      assert.equal(typeof word, typeof kWords.ja[name], language + ' ' + name);
      if (typeof word === 'object') {
        // A set of words by name (battleAction): the same names, none empty.
        assert.deepEqual(Object.keys(word).sort(), Object.keys(kWords.ja[name]).sort(), language + ' ' + name);
        for (const part of Object.values(word)) assert.ok(String(part).trim().length > 0, language + ' ' + name);
        continue;
      }
      // A word made of a reason or a count says it; one chosen by an index
      // (watchSpeed) is tried with the first.
      const said = typeof word === 'function' ? word('WHY') : word;
      const text = typeof said === 'string' ? said : word(0);
      assert.equal(typeof text, 'string', language + ' ' + name);
      assert.ok(text.trim().length > 0, language + ' ' + name);
      if (typeof word === 'function' && typeof said === 'string') {
        assert.ok(text.includes('WHY'), language + ' ' + name + ' says why');
      }
    }
  }
});

test('a word with a figure or a reason in it, as the page shows it in each language', () => {
  const cases = [
    // word, what it is given, Japanese, English
    ["loading",[42],"読み込み中… 42 %","Loading… 42 %"],
    ["loadingBytes",[812],"読み込み中… 812 KB","Loading… 812 KB"],
    ["loadFailed",["HTTP 404"],"ゲームを読み込めませんでした (HTTP 404)。ネットワークを確かめて、ページを再読み込みしてください。","The game could not be loaded (HTTP 404). Check the network and reload the page."],
    ["storageLost",["InvalidStateError"],"ブラウザがこのページの保存領域を消したか閉じたまま、まだ戻していません (InvalidStateError)。成績はここに残してあり、戻りしだい保存します。キーを待つ間に保存し直します。","The browser has cleared or closed this page's storage and does not take it back yet (InvalidStateError): your results are kept here and stored once it does; the page tries again while the game waits for keys."],
    ["importRefused",[3],"この KIROKU.DAT はゲームが読めません (ERR=3)。何も変えていません。","The game cannot read this KIROKU.DAT (ERR=3). Nothing was changed."],
    ["battleSummary",["1/2/2026",{"sunk":0,"turns":6,"chargesUsed":0}],"1/2/2026 — 撃沈なし、6 ターン、爆雷 0 発","1/2/2026 — no U-boat sunk, 6 turns, 0 charges used"],
    ["battleSummary",["1/2/2026",{"sunk":1,"turns":41,"chargesUsed":18}],"1/2/2026 — Uボート1隻撃沈、41 ターン、爆雷 18 発","1/2/2026 — one U-boat sunk, 41 turns, 18 charges used"],
    ["battleSummary",["1/2/2026",{"sunk":2,"turns":120,"chargesUsed":100}],"1/2/2026 — Uボート2隻撃沈、120 ターン、爆雷 100 発","1/2/2026 — both U-boats sunk, 120 turns, 100 charges used"],
    ["battleSummary",["1/2/2026",null],"1/2/2026 — ?","1/2/2026 — ?"],
    ["shareCopied",[1234],"この戦いを見るリンクをコピーしました (1234 文字)。","The link that watches this battle is copied (1234 characters)."],
    ["shareMade",["https://example.org/#watch=H4sI"],"この戦いを見るリンク: https://example.org/#watch=H4sI","The link that watches this battle: https://example.org/#watch=H4sI"],
    ["watchSpeed",[0],"速く","Faster"],
    ["watchSpeed",[1],"もっと速く (待ちなし)","Fastest (no pauses)"],
    ["watchSpeed",[2],"ふつうの速さ","Normal speed"],
    ["watchPaused",[17],"一時停止中 (17 キー目)。","Paused (key 17)."],
    ["watchEnded",[301],"記録はここで終わりです (301 キー)。","The recording ends here (301 keys)."],
    ["watchBadLink",["not gzip"],"このリンクは壊れているか、escort の記録ではありません (not gzip)。何も始めません。","This link is damaged or is no escort recording (not gzip). Nothing was started."],
    ["watchBadFile",["not UTF-8"],"このファイルは escort の記録ではありません (not UTF-8)。","This file is no escort recording (not UTF-8)."],
    ["stopped",[3],"ゲームが止まりました (終了コード 3)。","The game has stopped (status 3)."],
    ["cannotStart",["lang wants ja or en"],"このページは始められません: lang wants ja or en。","This page cannot start: lang wants ja or en."],
    ["failed",["RuntimeError"],"ゲームが異常終了しました (RuntimeError)。ページを再読み込みすると始めからになります。","The game has failed (RuntimeError). Reload the page to start again."],
    ["notRead",["UnknownError"],"このブラウザでは以前の成績を読めませんでした (UnknownError)。今回の成績で上書きはしません。再読み込みでもう一度試します。","Earlier results could not be read in this browser (UnknownError): this visit's are not stored over them. Reload the page to try again."],
    ["notStored",["QuotaExceededError"],"このブラウザに成績を保存できませんでした (QuotaExceededError)。キーを待つ間に保存し直します。","Your results could not be stored in this browser (QuotaExceededError): the page tries again while the game waits for keys."],
  ];
  for (const [name, args, ja, en] of cases) {
    assert.deepEqual([kWords.ja[name](...args), kWords.en[name](...args)], [ja, en], name + ' ' + JSON.stringify(args));
  }
});

// A window: its address, the browser's languages, the stored choice (or
// 'refused' storage) and the page's elements that take words.
function fakeWindow({ href = 'https://example.org/escort/', languages = ['ja'], language = 'ja', stored = null } = {}) {
  const store = new Map(stored && stored !== 'refused' ? [['escort-lang', stored]] : []);
  const refuse = () => {
    if (stored === 'refused') throw new DOMException('no', 'SecurityError');
  };
  const attributes = (el) => Object.assign(el, { setAttribute: (name, value) => (el[name] = value) });
  const labelled = {
    '[data-words]': [attributes({ dataset: { words: 'again' } }), attributes({ dataset: { words: 'save' } })],
    '[data-words-title]': [attributes({ dataset: { wordsTitle: 'fullTitle' } })],
    '[data-words-label]': [attributes({ dataset: { wordsLabel: 'pad' } })],
  };
  const one = {
    'meta[name="description"]': attributes({}),
    'link[rel="manifest"]': attributes({}),
  };
  const switcher = attributes({});
  const win = {
    location: {
      href,
      search: new URL(href).search,
      replace: (to) => (win.replaced = to),
    },
    navigator: { languages, language },
    localStorage: {
      getItem: (key) => (refuse(), store.has(key) ? store.get(key) : null),
      setItem: (key, value) => (refuse(), store.set(key, value)),
    },
    document: {
      documentElement: {},
      querySelector: (selector) => one[selector] || null,
      querySelectorAll: (selector) => labelled[selector] || [],
      getElementById: (id) => (id === 'language' ? switcher : null),
    },
    store,
    labelled,
    one,
    switcher,
  };
  return win;
}

test("the page's static parts in the language shown, the manifest of its language, the switch in the other", () => {
  for (const [language, other, manifest] of [['ja', 'en', 'manifest.webmanifest'], ['en', 'ja', 'manifest-en.webmanifest']]) {
    const win = fakeWindow({ languages: [language] });
    const shown = pageWords(win);
    assert.equal(shown.language, language);
    assert.equal(shown.words, kWords[language]);
    shown.applyToPage();
    const words = kWords[language];
    const doc = win.document;
    assert.equal(doc.documentElement.lang, language);
    assert.equal(doc.title, words.title);
    assert.equal(win.one['meta[name="description"]'].content, words.description);
    assert.deepEqual(win.labelled['[data-words]'].map((el) => el.textContent), [words.again, words.save]);
    assert.equal(win.labelled['[data-words-title]'][0].title, words.fullTitle);
    assert.equal(win.labelled['[data-words-label]'][0]['aria-label'], words.pad);
    assert.equal(win.switcher.lang, other);
    assert.equal(win.one['link[rel="manifest"]'].href, manifest);
  }
  // A page without the optional parts still takes its words.
  const bare = fakeWindow({ languages: ['en'] });
  bare.one = {};
  bare.document.querySelector = () => null;
  bare.document.getElementById = () => null;
  pageWords(bare).applyToPage();
  assert.equal(bare.document.title, kWords.en.title);
});

test("the window's language: the stored switch, else the browser's list, else its one language", () => {
  const cases = [
    // browser's languages, its language, stored choice, shown
    [['en-GB'], 'ja', null, 'en'],
    [['en-GB'], 'ja', 'ja', 'ja'],
    [['ja'], 'ja', 'en', 'en'],
    [['ja'], 'ja', 'refused', 'ja'],
    [[], 'en-US', null, 'en'],
    [null, 'en-US', null, 'en'],
  ];
  for (const [languages, language, stored, shown] of cases) {
    const win = fakeWindow({ languages, language, stored });
    assert.equal(pageWords(win).language, shown, JSON.stringify([languages, language, stored]));
  }
});

test('the switch remembers the other language and loads the page in it, its address changed only where it named one', () => {
  const cases = [
    // address, language shown, address loaded
    ['https://example.org/escort/', 'ja', 'https://example.org/escort/'],
    ['https://example.org/escort/?lang=en', 'en', 'https://example.org/escort/?lang=ja'],
    ['https://example.org/escort/?clock=01:02:03', 'ja', 'https://example.org/escort/?clock=01%3A02%3A03&lang=en'],
    ['https://example.org/escort/?pauses=0#help', 'ja', 'https://example.org/escort/?pauses=0&lang=en#help'],
    ['https://example.org/escort/?seed=3', 'en', 'https://example.org/escort/?seed=3'],
  ];
  for (const [href, language, loaded] of cases) {
    const win = fakeWindow({ href, languages: [language] });
    const shown = pageWords(win);
    assert.equal(shown.language, language, href);
    shown.switchLanguage();
    const other = language === 'ja' ? 'en' : 'ja';
    assert.equal(win.store.get('escort-lang'), other, href);
    assert.equal(win.replaced, loaded, href);
  }
  // Storage refused: the page changes all the same.
  const win = fakeWindow({ languages: ['en'], stored: 'refused' });
  pageWords(win).switchLanguage();
  assert.equal(win.replaced, 'https://example.org/escort/');
});

test('the longer texts state the same facts in both languages', () => {
  const cases = [
    // word, what the Japanese says, what the English says
    ['description', ['駆逐艦', '2隻のUボート', '爆雷', 'ヘッジホッグ', 'ターン制', 'ブラウザ'],
      ['destroyer', 'two U-boats', 'depth charges', 'hedgehog', 'turn-based', 'browser']],
    ['hint', ['▲▼◀▶', 'Return', '数字', 'Y', 'N', 'Space', '兵器メニュー'],
      ['▲▼◀▶', 'Return', 'numbers', 'Y', 'N', 'Space', 'weapon menu']],
    ['otherBuild', ['別の版', '新しく始めます', '成績は残ります'], ['another version', 'starts anew', 'results are kept']],
    ['resultsChanged', ['今の成績', '新しく始めます', '成績は残ります'], ['your results', 'starts anew', 'results are kept']],
    ['resultsDamaged', ['KIROKU.DAT', '壊れて', '写しを保存', '空の成績'], ['KIROKU.DAT', 'damaged', 'save a copy', 'empty results']],
    ['storageLost', ['保存領域', '残してあり', 'キーを待つ間'], ['storage', 'kept here', 'waits for keys']],
  ];
  for (const [name, ja, en] of cases) {
    for (const [language, facts] of [['ja', ja], ['en', en]]) {
      const word = kWords[language][name];
      const text = typeof word === 'function' ? word('WHY') : word;
      for (const fact of facts) assert.ok(text.includes(fact), language + ' ' + name + ' says ' + fact);
    }
  }
});
