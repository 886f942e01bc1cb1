// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { createResume } = await load('resume.js');
const contract = await load('page_contract.js');
const { kWords } = await load('words.js');
const words = kWords.ja;

// A file system of the paths it holds; unlink and rmdir throw as
// Emscripten's do for what is not there (and rmdir for a folder not empty).
function fakeFs(paths) {
  const held = new Set(paths);
  const gone = (path) => {
    if (!held.delete(path)) throw new Error('ENOENT ' + path);
  };
  return {
    held,
    unlink: gone,
    rmdir(path) {
      if ([...held].some((p) => p.startsWith(path + '/'))) throw new Error('ENOTEMPTY ' + path);
      gone(path);
    },
  };
}

function resume({ paths = [], stored = true } = {}) {
  const said = [];
  const state = {};
  const done = { reloads: 0, keeps: 0 };
  const FS = fakeFs(paths);
  const r = createResume({
    FS,
    keep: async () => {
      done.keeps += 1;
      return stored;
    },
    say: (text) => said.push(text),
    words,
    state,
    reload: () => (done.reloads += 1),
  });
  return { r, said, state, done, FS };
}

test('what main says of the kept run', () => {
  const cases = [
    [contract.kKeptRunResumed, [], { keys: 42, ms: 1234 }],
    [contract.kKeptRunOtherBuild, [words.otherBuild], null],
    [contract.kKeptRunUnreadable, [words.runNotRead], null],
    [contract.kKeptRunResultsChanged, [words.resultsChanged], null],
  ];
  for (const [what, said, resumed] of cases) {
    const t = resume();
    assert.equal(t.state.resumed, null);
    t.r.keptRun(what, 42, 1234);
    assert.deepEqual(t.said, said, 'news ' + what);
    assert.deepEqual(t.state.resumed, resumed, 'news ' + what);
  }
});

test('"New game" drops the kept run, keeps the results, and starts anew once they are stored', async () => {
  const folder = '/escort/';
  const run = [contract.kKeptRunKeys, contract.kKeptRunResults, contract.kKeptRunBuild].map((p) => folder + p);
  const t = resume({ paths: [folder + contract.kResultsFile, folder + contract.kKeptRunDir, ...run] });
  assert.equal(await t.r.newGame(), true);
  assert.deepEqual([...t.FS.held], [folder + contract.kResultsFile]);
  assert.deepEqual(t.done, { keeps: 1, reloads: 1 });

  // Nothing kept to drop: it starts anew all the same.
  const empty = resume();
  assert.equal(await empty.r.newGame(), true);
  assert.equal(empty.done.reloads, 1);
});

test('"New game" drops a run left in a later game whole, with where that game began', async () => {
  const folder = '/escort/';
  const run = [contract.kKeptRunGame, contract.kKeptRunKeys, contract.kKeptRunResults, contract.kKeptRunBuild];
  const t = resume({ paths: [folder + contract.kResultsFile, folder + contract.kKeptRunDir, ...run.map((p) => folder + p)] });
  assert.equal(await t.r.newGame(), true);
  assert.deepEqual([...t.FS.held], [folder + contract.kResultsFile]);
});

test('"New game" waits while the results cannot be stored', async () => {
  const t = resume({ stored: false });
  assert.equal(await t.r.newGame(), false);
  assert.deepEqual(t.said, [words.newGameWaits]);
  assert.equal(t.done.reloads, 0);
});
