// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The list of the player's battles, under Node: what a line says, the
// newest 50 kept, the lines a results file has stored.
import assert from 'node:assert/strict';
import test from 'node:test';

import { createBattles, kNewest, recordingName, resultLines, summary, withBattle } from '../../src/platform/web/page/battles.js';
import { kWords } from '../../src/platform/web/page/words.js';

const words = kWords.en;

test("a line's verdict, turns and charges used", () => {
  const cases = [
    ['6,100,10,0,0', { sunk: 0, turns: 6, chargesUsed: 0 }],
    ['41,82,7,100,60', { sunk: 1, turns: 41, chargesUsed: 18 }],
    ['120,0,0,100,100', { sunk: 2, turns: 120, chargesUsed: 100 }],
    ['7,95,10,40,100', { sunk: 1, turns: 7, chargesUsed: 5 }],
    ['1,2,3', null],
    ['a,b,c,d,e', null],
    ['6,100,10,0,x', null],
    ['6,100,10,0,Infinity', null],
  ];
  for (const [line, want] of cases) assert.deepEqual(summary(line), want, line);
});

test('the newest battles are kept, first', () => {
  let list = [];
  for (let i = 1; i <= kNewest + 5; ++i) list = withBattle(list, { id: String(i) });
  assert.equal(list.length, kNewest);
  assert.equal(list[0].id, String(kNewest + 5));
  assert.equal(list[kNewest - 1].id, '6');
  // The same battle again is not listed twice.
  assert.equal(withBattle(list, { id: list[3].id }).length, kNewest);
  assert.deepEqual(withBattle([{ id: '1' }, { id: '2' }], { id: '1' }).map((b) => b.id), ['1', '2']);
});

test('only lines that are ended count', () => {
  assert.deepEqual(resultLines(''), []);
  assert.deepEqual(resultLines('6,100,10,0,0\r\n'), ['6,100,10,0,0']);
  assert.deepEqual(resultLines('6,100,10,0,0\r\n7,1'), ['6,100,10,0,0']);
  assert.equal(recordingName(new Date(2026, 11, 21, 9, 5, 7)), 'escort-20261221-090507.keys');
});

// The list's page: stand-in elements, the game's files, the stored list.
function battlesPage({ stored = undefined, refuse = false, clipboard = true } = {}) {
  const make = (tag) => {
    const el = {
      tag,
      dataset: {},
      children: [],
      listeners: {},
      clicks: 0,
      removed: false,
      appendChild: (child) => el.children.push(child),
      addEventListener: (type, f) => (el.listeners[type] = f),
      click: () => (el.clicks += 1),
      remove: () => (el.removed = true),
      showModal: () => (el.shown = true),
    };
    let text = '';
    Object.defineProperty(el, 'textContent', {
      get: () => text,
      set: (t) => {
        text = t;
        el.children = [];
      },
    });
    return el;
  };
  const list = make('ol');
  const panel = make('dialog');
  const body = make('body');
  const files = new Map();
  const storage = new Map(stored === undefined ? [] : [['escort-battles', stored]]);
  const said = [];
  const watched = [];
  const timers = [];
  const urls = { made: [], revoked: [] };
  const win = {
    localStorage: {
      getItem: (key) => (storage.has(key) ? storage.get(key) : null),
      setItem: (key, value) => {
        if (refuse) throw new DOMException('full', 'QuotaExceededError');
        storage.set(key, value);
      },
    },
    location: { href: 'https://example.org/escort/?lang=en#old' },
    navigator: {
      clipboard: { writeText: async (text) => {
        if (!clipboard) throw new DOMException('no', 'NotAllowedError');
        urls.copied = text;
      } },
    },
    URL: {
      createObjectURL: (blob) => (urls.made.push(blob), 'blob:1'),
      revokeObjectURL: (url) => urls.revoked.push(url),
    },
    Blob,
    setTimeout: (f, ms) => timers.push([f, ms]),
  };
  const doc = { getElementById: (id) => ({ battles: list, 'battles-panel': panel })[id], createElement: make, body };
  const FS = {
    readFile: (path) => {
      if (!files.has(path)) throw new Error('ENOENT');
      return new TextEncoder().encode(files.get(path));
    },
  };
  const state = {};
  const b = createBattles({ win, doc, FS, words, say: (t) => said.push(t), state, watch: (...a) => watched.push(a) });
  // Each item: its battle, its text, its buttons (the empty list's item has no battle).
  const items = () =>
    list.children.map((item) => {
      const [text, ...buttons] = item.children;
      return [item.dataset.battle, text ? text.textContent : item.textContent, buttons.map((c) => c.textContent)];
    });
  const kept = () => JSON.parse(storage.get('escort-battles'));
  return { b, list, panel, body, files, storage, said, watched, timers, urls, state, items, kept };
}

test('a battle that stored its line joins the list with its recording; nothing else does', () => {
  const t = battlesPage();
  // Drawn once the panel opens.
  assert.deepEqual(t.items(), []);
  t.b.show();
  assert.deepEqual(t.items(), [[undefined, words.noBattles, []]]);
  assert.equal(t.list.children[0].tag, 'li');
  t.files.set('/escort/KIROKU.DAT', '6,100,10,0,0\r\n');
  t.files.set('/escort/run/keys', '<RET>\n');
  // The first write-back of a visit: the lines there were before.
  t.b.noteResults('/escort');
  // No line more, or one left unfinished: no battle.
  t.b.noteResults('/escort');
  t.files.set('/escort/KIROKU.DAT', '6,100,10,0,0\r\n41,82,7,');
  t.b.noteResults('/escort');
  assert.equal(t.storage.has('escort-battles'), false);
  // A line more, but no recording of it.
  t.files.delete('/escort/run/keys');
  t.files.set('/escort/KIROKU.DAT', '6,100,10,0,0\r\n41,82,7,100,60\r\n');
  t.b.noteResults('/escort');
  assert.equal(t.storage.has('escort-battles'), false);
  // A line more, its recording and the results it began from.
  t.files.set('/escort/run/keys', '<RET>\n1<RET>\n');
  t.files.set('/escort/run/KIROKU.DAT', '6,100,10,0,0\r\n41,82,7,100,60\r\n');
  t.files.set('/escort/KIROKU.DAT', '6,100,10,0,0\r\n41,82,7,100,60\r\n120,0,0,100,100\r\n');
  const before = Date.now();
  t.b.noteResults('/escort');
  const [battle] = t.kept();
  assert.equal(battle.line, '120,0,0,100,100');
  assert.equal(battle.keys, '<RET>\n1<RET>\n');
  assert.equal(battle.start, '6,100,10,0,0\r\n41,82,7,100,60\r\n');
  assert.ok(Number(battle.id) >= before && new Date(battle.date).getTime() === Number(battle.id));
  // Shown at once, with its actions.
  const [[id, summaryText, actions]] = t.items();
  assert.equal(id, battle.id);
  assert.equal(summaryText, words.battleSummary(new Date(battle.date).toLocaleString(), summary(battle.line)));
  assert.deepEqual(actions, ['Watch', 'Download', 'Share', 'Delete']);
  // A fresh results file: the next battle has no start to keep.
  t.files.delete('/escort/run/KIROKU.DAT');
  t.files.set('/escort/KIROKU.DAT', '');
  t.b.noteResults('/escort');
  t.files.set('/escort/KIROKU.DAT', '7,1,1,1,1\r\n');
  t.b.noteResults('/escort');
  assert.equal(t.kept().length, 2);
  assert.equal(t.kept()[0].start, '');
  // No results file: nothing changes.
  t.files.delete('/escort/KIROKU.DAT');
  t.b.noteResults('/escort');
  assert.equal(t.kept().length, 2);
});

test('the stored list is read back; a damaged one is an empty list', () => {
  const one = { id: '5', date: '2026-01-02T03:04:05.000Z', line: '6,100,10,0,0', keys: 'k', start: '' };
  const cases = [
    [JSON.stringify([one]), ['5']],
    ['{"id": 5}', [undefined]],
    ['[{', [undefined]],
    [undefined, [undefined]],
  ];
  for (const [stored, ids] of cases) {
    const t = battlesPage({ stored });
    t.b.show();
    assert.equal(t.panel.shown, true);
    assert.deepEqual(t.items().map((item) => item[0]), ids, String(stored));
  }
});

test("a battle's actions: watched from its start, downloaded as a recording, shared as a link, deleted", async () => {
  const one = { id: '5', date: '2026-01-02T03:04:05.000Z', line: '6,100,10,0,0', keys: '<RET>\n', start: '1,2,3,4,5\r\n' };
  const two = { ...one, id: '6', line: '41,82,7,100,60' };
  const t = battlesPage({ stored: JSON.stringify([two, one]) });
  t.b.show();
  const press = (n, action) => t.list.children[n].children.find((c) => c.dataset.action === action).listeners.click();
  press(1, 'watch');
  assert.deepEqual(t.watched, [['<RET>\n', '1,2,3,4,5\r\n']]);

  // Each battle an item of its text and buttons that submit nothing.
  assert.equal(t.list.textContent, '');
  for (const item of t.list.children) {
    assert.deepEqual(item.children.map((c) => c.tag), ['span', 'button', 'button', 'button', 'button']);
    assert.equal(item.tag, 'li');
    assert.ok(item.children.slice(1).every((c) => c.type === 'button'));
  }

  press(1, 'download');
  const [link] = t.body.children;
  assert.equal(link.tag, 'a');
  assert.equal(link.download, recordingName(new Date(one.date)));
  assert.equal(link.href, 'blob:1');
  assert.deepEqual([link.clicks, link.removed], [1, true]);
  assert.equal(await t.urls.made[0].text(), '<RET>\n');
  assert.equal(t.urls.made[0].type, 'text/plain');
  // The address is let go once the download has had its time.
  assert.deepEqual(t.urls.revoked, []);
  assert.equal(t.timers[0][1], 60000);
  t.timers[0][0]();
  assert.deepEqual(t.urls.revoked, ['blob:1']);

  await press(1, 'share');
  assert.ok(t.state.lastShareLink.startsWith('https://example.org/escort/?lang=en#watch='), t.state.lastShareLink);
  assert.equal(t.urls.copied, t.state.lastShareLink);
  assert.deepEqual(t.said, [words.shareCopied(t.state.lastShareLink.length)]);

  press(0, 'delete');
  assert.deepEqual(t.kept().map((b) => b.id), ['5']);
  assert.deepEqual(t.items().map((item) => item[0]), ['5']);
});

test('a link the clipboard refuses is shown; a list the browser will not keep is said', async () => {
  const one = { id: '5', date: '2026-01-02T03:04:05.000Z', line: '6,100,10,0,0', keys: '<RET>\n', start: '' };
  const t = battlesPage({ stored: JSON.stringify([one]), clipboard: false, refuse: true });
  t.b.show();
  const press = (action) => t.list.children[0].children.find((c) => c.dataset.action === action).listeners.click();
  await press('share');
  assert.deepEqual(t.said, [words.shareMade(t.state.lastShareLink)]);
  press('delete');
  assert.deepEqual(t.said.slice(1), [words.battlesNotKept]);
  // Gone from the list shown all the same.
  assert.deepEqual(t.items(), [[undefined, words.noBattles, []]]);
});
