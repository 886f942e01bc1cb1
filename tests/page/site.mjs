// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's modules as the build wrote them into the site (ESCORT_SITE),
// with the generated page_contract.js beside them.
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const site = process.env.ESCORT_SITE;
if (!site) throw new Error('ESCORT_SITE names no site folder');

export function load(name) {
  return import(pathToFileURL(path.join(site, name)).href);
}

// Lets every promise callback that is due run.
export function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

// Timers that move only when told to: setTimeout, clearTimeout, now, and
// advance(ms), which runs what falls due in order.
export function fakeTimers() {
  let now = 0;
  let next = 1;
  const due = new Map();
  return {
    setTimeout(f, ms) {
      const id = next++;
      due.set(id, { at: now + ms, f });
      return id;
    },
    clearTimeout(id) {
      due.delete(id);
    },
    now: () => now,
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let first = null;
        for (const [id, timer] of due) if (timer.at <= end && (!first || timer.at < first[1].at)) first = [id, timer];
        if (!first) break;
        due.delete(first[0]);
        now = first[1].at;
        first[1].f();
      }
      now = end;
    },
  };
}
