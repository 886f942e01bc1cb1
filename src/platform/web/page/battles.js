// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The player's battles: the recording of each battle that stored its line,
// kept in this browser (the newest kNewest), listed with its date, verdict,
// turns and charges used, to watch, download, share as a link or delete.
import { encodeWatch, watchAddress } from './watch_link.js';

const kBattlesKey = 'escort-battles';
export const kNewest = 50;
// What a battle starts with (the set-up's stocks); a sunk U-boat's damage.
const kCharges = 100;
const kSunk = 100;

// A line of KIROKU.DAT as its five numbers, or null.
export function lineValues(line) {
  const fields = line.trim().split(',');
  if (fields.length !== 5) return null;
  const numbers = fields.map(Number);
  if (numbers.some((n) => !Number.isFinite(n))) return null;
  const [turns, charges, hedgehogs, damage1, damage2] = numbers;
  return { turns, charges, hedgehogs, damage1, damage2 };
}

// What the list shows of a battle's line: U-boats sunk, turns, charges used.
export function summary(line) {
  const v = lineValues(line);
  if (!v) return null;
  return { sunk: (v.damage1 >= kSunk) + (v.damage2 >= kSunk), turns: v.turns, chargesUsed: kCharges - v.charges };
}

// The list with this battle first, the newest kNewest kept.
export function withBattle(list, battle) {
  return [battle].concat(list.filter((b) => b.id !== battle.id)).slice(0, kNewest);
}

// The lines of a results file's text that end in CR LF.
export function resultLines(text) {
  const lines = text.split('\r\n');
  lines.pop();
  return lines;
}

// "escort-YYYYMMDD-HHMMSS.keys" for a battle of that time.
export function recordingName(when) {
  const two = (n) => String(n).padStart(2, '0');
  return (
    'escort-' + when.getFullYear() + two(when.getMonth() + 1) + two(when.getDate()) + '-' +
    two(when.getHours()) + two(when.getMinutes()) + two(when.getSeconds()) + '.keys'
  );
}

// win, doc, FS (the game's), words, say(text), state (lastShareLink),
// watch(text, results): starts a watch of it.
export function createBattles({ win, doc, FS, words, say, state, watch }) {
  const list = doc.getElementById('battles');
  const panel = doc.getElementById('battles-panel');
  let battles = load();
  let lines = null; // the results' lines at the last write-back

  function load() {
    try {
      const kept = JSON.parse(win.localStorage.getItem(kBattlesKey) || '[]');
      return Array.isArray(kept) ? kept : [];
    } catch (e) {
      return [];
    }
  }
  function save() {
    try {
      win.localStorage.setItem(kBattlesKey, JSON.stringify(battles));
    } catch (e) {
      say(words.battlesNotKept);
    }
  }
  const read = (path) => {
    try {
      return new TextDecoder('utf-8').decode(FS.readFile(path));
    } catch (e) {
      return null;
    }
  };

  // After each write-back of the results: a line more is a battle that
  // ended, and the kept run's keys are its recording.
  function noteResults(dir) {
    const results = read(dir + '/KIROKU.DAT');
    if (results === null) return;
    const now = resultLines(results);
    const before = lines;
    lines = now;
    if (before === null || now.length <= before.length) return;
    const keys = read(dir + '/run/keys');
    if (keys === null) return;
    const start = read(dir + '/run/KIROKU.DAT');
    const when = new Date();
    battles = withBattle(battles, {
      id: String(when.getTime()),
      date: when.toISOString(),
      line: now[now.length - 1],
      keys: keys,
      start: start || '',
    });
    save();
    render();
  }

  function download(battle) {
    const url = win.URL.createObjectURL(new win.Blob([battle.keys], { type: 'text/plain' }));
    const link = doc.createElement('a');
    link.href = url;
    link.download = recordingName(new Date(battle.date));
    doc.body.appendChild(link);
    link.click();
    link.remove();
    win.setTimeout(() => win.URL.revokeObjectURL(url), 60000);
  }

  async function share(battle) {
    const link = watchAddress(win.location.href, await encodeWatch(battle.keys));
    state.lastShareLink = link;
    try {
      await win.navigator.clipboard.writeText(link);
      say(words.shareCopied(link.length));
    } catch (e) {
      say(words.shareMade(link));
    }
  }

  const actions = {
    watch: (battle) => watch(battle.keys, battle.start),
    download,
    share,
    delete: (battle) => {
      battles = battles.filter((b) => b.id !== battle.id);
      save();
      render();
    },
  };

  function render() {
    list.textContent = '';
    if (!battles.length) {
      const empty = doc.createElement('li');
      empty.textContent = words.noBattles;
      list.appendChild(empty);
      return;
    }
    for (const battle of battles) {
      const item = doc.createElement('li');
      item.dataset.battle = battle.id;
      const s = summary(battle.line);
      const text = doc.createElement('span');
      text.textContent = words.battleSummary(new Date(battle.date).toLocaleString(), s);
      item.appendChild(text);
      for (const action of Object.keys(actions)) {
        const b = doc.createElement('button');
        b.type = 'button';
        b.dataset.action = action;
        b.textContent = words.battleAction[action];
        b.addEventListener('click', () => actions[action](battle));
        item.appendChild(b);
      }
      list.appendChild(item);
    }
  }

  // Drawn when shown, not at the start: the panel is shut until then.
  function show() {
    render();
    panel.showModal();
  }

  return { noteResults, show };
}
