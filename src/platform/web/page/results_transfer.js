// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The player's results out of the page and into it: KIROKU.DAT downloaded
// as the game wrote it, and a KIROKU.DAT from the desktop game or another
// browser imported, once the game's own reader has read it (wasm), by
// adding its lines or replacing the page's; what it changes is kept beside.
import { kImportedResultsPath } from './page_contract.js';

// Where the page puts a file to import for the game's check (web_main.cpp).
export const kImportedPath = kImportedResultsPath;
// The page's results as they were before the last import.
export const kBeforeImport = 'KIROKU.BAK';

const CR = 13;
const LF = 10;

// The page's new KIROKU.DAT: the imported file's lines after the page's
// (a last line left unfinished ended first, as the game ends one before it
// stores), or the imported file alone.
export function importedResults(page, imported, choice) {
  if (choice === 'replace' || page.length === 0) return Uint8Array.from(imported);
  const ended = page.length >= 2 && page[page.length - 2] === CR && page[page.length - 1] === LF;
  const out = new Uint8Array(page.length + (ended ? 0 : 2) + imported.length);
  out.set(page, 0);
  if (!ended) out.set([CR, LF], page.length);
  out.set(imported, out.length - imported.length);
  return out;
}
