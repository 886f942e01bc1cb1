// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { choose, kTable, kWords } = await load('words.js');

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
