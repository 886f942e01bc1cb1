// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's own words (buttons, notices, messages) in the two languages the
// game has, and which of them the page shows. The game's texts are not here:
// they are the game's, in po/en.po.

const kLanguages = ['ja', 'en'];
// The player's choice from the page's switch.
const kLanguageKey = 'escort-lang';

// Each word once, its two languages side by side.
export const kTable = {
  title: {
    ja: 'escort — 船団を護衛する駆逐艦の対潜水艦戦ゲーム',
    en: 'escort — an anti-submarine game: a destroyer escorting a convoy against two U-boats',
  },
  description: {
    ja:
      '駆逐艦の艦長として輸送船団を守り、ソナーを頼りに2隻のUボートを爆雷とヘッジホッグで沈める' +
      'ターン制の対潜水艦戦ゲーム。ブラウザでそのまま遊べます。',
    en:
      'A turn-based anti-submarine game: as captain of a destroyer escorting a convoy, read the ' +
      'sonar and sink two U-boats with depth charges and the hedgehog before their torpedoes ' +
      'find you. Plays in the browser.',
  },
  hint: {
    ja:
      '▲▼◀▶ (カーソルキー) で選んで変え、Return で決定。数字を打って Return、問いには Y か N。' +
      '兵器メニューでは Space で投下する舷を選びます。',
    en:
      '▲▼◀▶ (the cursor keys) choose and change, Return carries out; type numbers and Return; ' +
      'answer Y or N; Space marks a side in the weapon menu.',
  },
  again: {
    ja: 'もう一度',
    en: 'Play again',
  },
  save: {
    ja: '画像を保存',
    en: 'Save picture',
  },
  saveTitle: {
    ja: 'ゲームが描いたままの画像 (640 × 400)',
    en: 'The picture as the game draws it, 640 x 400',
  },
  full: {
    ja: '全画面',
    en: 'Full screen',
  },
  fullTitle: {
    ja: '全画面 (F11)',
    en: 'Full screen (F11)',
  },
  keys: {
    ja: 'キー',
    en: 'Keys',
  },
  keysTitle: {
    ja: '画面のキーを出す・隠す',
    en: 'Show or hide the keys on the screen',
  },
  menu: { ja: 'メニュー', en: 'Menu' },
  menuTitle: {
    ja: 'ページのボタンを出す・しまう',
    en: "Show or put away the page's buttons",
  },
  otherLanguage: {
    ja: 'English',
    en: '日本語',
  },
  otherLanguageTitle: {
    ja: 'Show the game in English',
    en: '日本語で表示する',
  },
  pad: {
    ja: '画面のキー',
    en: 'Keys on the screen',
  },
  up: {
    ja: '上',
    en: 'Up',
  },
  down: {
    ja: '下',
    en: 'Down',
  },
  left: {
    ja: '左',
    en: 'Left',
  },
  right: {
    ja: '右',
    en: 'Right',
  },
  space: {
    ja: 'スペース',
    en: 'Space',
  },
  return: {
    ja: 'リターン',
    en: 'Return',
  },
  backspace: {
    ja: '一字消す',
    en: 'Backspace',
  },
  loading: {
    ja: (percent) => '読み込み中… ' + percent + ' %',
    en: (percent) => 'Loading… ' + percent + ' %',
  },
  loadingBytes: {
    ja: (kilobytes) => '読み込み中… ' + kilobytes + ' KB',
    en: (kilobytes) => 'Loading… ' + kilobytes + ' KB',
  },
  loadFailed: {
    ja: (why) =>
      'ゲームを読み込めませんでした (' + why + ')。ネットワークを確かめて、ページを再読み込みしてください。',
    en: (why) => 'The game could not be loaded (' + why + '). Check the network and reload the page.',
  },
  newGame: {
    ja: '新しいゲーム',
    en: 'New game',
  },
  newGameTitle: {
    ja: '途中のゲームをやめてタイトルから始めます (成績は残ります)',
    en: 'Leaves the game in progress and starts again at the title; the results stay',
  },
  textView: {
    ja: '文字で見る',
    en: 'Text view',
  },
  textViewTitle: {
    ja: '画面を文字で表示します (読む・選ぶ・写すために)',
    en: 'The screen as text, to read, select and copy',
  },
  screenAsText: {
    ja: '画面の文字',
    en: 'The screen as text',
  },
  storageLost: {
    ja: (why) =>
      'ブラウザがこのページの保存領域を消したか閉じたまま、まだ戻していません (' + why + ')。' +
      '成績はここに残してあり、戻りしだい保存します。キーを待つ間に保存し直します。',
    en: (why) =>
      "The browser has cleared or closed this page's storage and does not take it back yet (" + why +
      '): your results are kept here and stored once it does; the page tries again while the game ' +
      'waits for keys.',
  },
  otherBuild: {
    ja: 'ここで途中だったゲームは別の版の escort で遊ばれたものです。新しく始めます (成績は残ります)。',
    en:
      'The game left unfinished here was played by another version of escort: it starts anew ' +
      '(your results are kept).',
  },
  runNotRead: {
    ja: 'ここで途中だったゲームを読めませんでした。新しく始めます (成績は残ります)。',
    en: 'The game left unfinished here could not be read: it starts anew (your results are kept).',
  },
  resultsChanged: {
    ja:
      'ここで途中だったゲームは今の成績から始まったものではありません。新しく始めます (成績は残ります)。',
    en:
      'The game left unfinished here did not begin from your results as they are: it starts anew ' +
      '(your results are kept).',
  },
  resultsDamaged: {
    ja:
      '成績ファイル KIROKU.DAT が壊れていて読めません。写しを保存してから、空の成績で始め直せます。',
    en:
      'Your results file KIROKU.DAT is damaged and cannot be read: save a copy of it, then start ' +
      'again with empty results.',
  },
  copyResults: {
    ja: '成績の写しを保存',
    en: 'Save a copy of the results',
  },
  copyResultsTitle: {
    ja: '今の KIROKU.DAT をそのままファイルに保存します',
    en: 'Saves KIROKU.DAT as it is to a file',
  },
  freshResults: {
    ja: '空の成績で始める',
    en: 'Start with empty results',
  },
  freshResultsTitle: {
    ja: 'KIROKU.DAT を空にしてタイトルから始めます (写しを先に保存してください)',
    en: 'Empties KIROKU.DAT and starts at the title (save a copy first)',
  },
  downloadResults: {
    ja: '成績を保存',
    en: 'Download results',
  },
  downloadResultsTitle: {
    ja: 'この成績 KIROKU.DAT を、ゲームが書いたままファイルに保存します',
    en: 'Saves your results, KIROKU.DAT, to a file as the game wrote it',
  },
  importResults: {
    ja: '成績を読み込む',
    en: 'Import results',
  },
  importResultsTitle: {
    ja: 'デスクトップ版や別のブラウザの KIROKU.DAT を読み込みます',
    en: 'Reads a KIROKU.DAT of the desktop game or of another browser',
  },
  importQuestion: {
    ja: '読み込んだ成績をどうしますか。今の成績の写しは残します。途中のゲームは終わります。',
    en: 'What should the imported results do? A copy of your results is kept; a game in progress ends.',
  },
  importAdd: {
    ja: '今の成績に加える',
    en: 'Add to my results',
  },
  importReplace: {
    ja: '今の成績と置き換える',
    en: 'Replace my results',
  },
  importCancel: {
    ja: 'やめる',
    en: 'Cancel',
  },
  importRefused: {
    ja: (number) => 'この KIROKU.DAT はゲームが読めません (ERR=' + number + ')。何も変えていません。',
    en: (number) => 'The game cannot read this KIROKU.DAT (ERR=' + number + '). Nothing was changed.',
  },
  importUnread: {
    ja: 'ファイルを読めませんでした。何も変えていません。',
    en: 'The file could not be read. Nothing was changed.',
  },
  importNotStored: {
    ja: '読み込んだ成績を保存できませんでした。',
    en: 'The imported results could not be stored.',
  },
  battles: {
    ja: '戦いの記録',
    en: 'Your battles',
  },
  battlesTitle: {
    ja: 'このブラウザで終えた戦い (新しい50戦): 見る・保存・共有・削除',
    en: 'The battles you finished in this browser (the newest 50): watch, download, share, delete',
  },
  noBattles: {
    ja: 'まだ終えた戦いはありません。',
    en: 'No finished battle yet.',
  },
  battleSummary: {
    ja: (date, s) =>
      date + ' — ' + (s ? ['撃沈なし', 'Uボート1隻撃沈', 'Uボート2隻撃沈'][s.sunk] + '、' + s.turns + ' ターン、爆雷 ' + s.chargesUsed + ' 発' : '?'),
    en: (date, s) =>
      date + ' — ' + (s ? ['no U-boat sunk', 'one U-boat sunk', 'both U-boats sunk'][s.sunk] + ', ' + s.turns + ' turns, ' + s.chargesUsed + ' charges used' : '?'),
  },
  battleAction: {
    ja: { watch: '見る', download: '保存', share: '共有', delete: '削除' },
    en: { watch: 'Watch', download: 'Download', share: 'Share', delete: 'Delete' },
  },
  battlesNotKept: {
    ja: 'このブラウザは戦いの記録を残せませんでした。',
    en: 'This browser would not keep the battle.',
  },
  shareCopied: {
    ja: (length) => 'この戦いを見るリンクをコピーしました (' + length + ' 文字)。',
    en: (length) => 'The link that watches this battle is copied (' + length + ' characters).',
  },
  shareMade: {
    ja: (link) => 'この戦いを見るリンク: ' + link,
    en: (link) => 'The link that watches this battle: ' + link,
  },
  openRecording: {
    ja: '記録を見る',
    en: 'Watch a recording',
  },
  openRecordingTitle: {
    ja: 'escort --record の .keys ファイルを開いて、その戦いを見ます (ページに落としても)',
    en: 'Open a .keys file of escort --record and watch that battle (or drop it on the page)',
  },
  watchPause: {
    ja: '一時停止',
    en: 'Pause',
  },
  watchGoOn: {
    ja: '再開',
    en: 'Go on',
  },
  watchStep: {
    ja: '1キー',
    en: 'One key',
  },
  watchStepTitle: {
    ja: '一時停止中に、記録のキーを一つずつ進めます',
    en: 'While paused, play the recording one key at a time',
  },
  watchSpeed: {
    ja: (speed) => ['速く', 'もっと速く (待ちなし)', 'ふつうの速さ'][speed],
    en: (speed) => ['Faster', 'Fastest (no pauses)', 'Normal speed'][speed],
  },
  watchLeave: {
    ja: '見るのをやめる',
    en: 'Leave',
  },
  watching: {
    ja: '記録を再生しています。キーはゲームに届きません (成績も途中のゲームもそのまま)。',
    en: 'Watching a recording. Keys do not reach the game (your results and your game are left alone).',
  },
  watchPaused: {
    ja: (keys) => '一時停止中 (' + keys + ' キー目)。',
    en: (keys) => 'Paused (key ' + keys + ').',
  },
  watchEnded: {
    ja: (keys) => '記録はここで終わりです (' + keys + ' キー)。',
    en: (keys) => 'The recording ends here (' + keys + ' keys).',
  },
  watchDone: {
    ja: '記録のゲームは終わりました。',
    en: 'The recorded game is over.',
  },
  watchBadLink: {
    ja: (why) => 'このリンクは壊れているか、escort の記録ではありません (' + why + ')。何も始めません。',
    en: (why) => 'This link is damaged or is no escort recording (' + why + '). Nothing was started.',
  },
  watchBadFile: {
    ja: (why) => 'このファイルは escort の記録ではありません (' + why + ')。',
    en: (why) => 'This file is no escort recording (' + why + ').',
  },
  watchNotHanded: {
    ja: 'このブラウザでは記録を渡せませんでした。',
    en: 'This browser would not hand the recording over.',
  },
  newGameWaits: {
    ja: '成績を保存できてから新しいゲームを始めます。',
    en: 'A new game starts once your results are stored.',
  },
  installForFullScreen: {
    ja: 'このブラウザには全画面がありません。ホーム画面に追加すると全画面で遊べます。',
    en: 'This browser has no full screen: add the page to your home screen to play it full screen.',
  },
  newGameQuestion: {
    ja: '途中のゲームをやめて、タイトルから新しく始めますか? 今のゲームは消えます (成績は残ります)。',
    en: 'Leave the game in progress and start again at the title? This game is lost; your results stay.',
  },
  newGameKeep: {
    ja: '続ける',
    en: 'Keep playing',
  },
  newGameDrop: {
    ja: 'やめて新しく始める',
    en: 'Start a new game',
  },
  pictureNotSaved: {
    ja: '画像を保存できませんでした。',
    en: 'The picture could not be saved.',
  },
  ended: {
    ja: 'ゲームは終わりました。',
    en: 'The game has ended.',
  },
  stopped: {
    ja: (status) => 'ゲームが止まりました (終了コード ' + status + ')。',
    en: (status) => 'The game has stopped (status ' + status + ').',
  },
  otherTab: {
    ja:
      'escort はこのブラウザの別のタブかウィンドウで開いています。そちらを閉じると、ここで始まります。',
    en:
      'escort is open in another tab or window of this browser: it starts here when that one is closed.',
  },
  cannotStart: {
    ja: (why) => 'このページは始められません: ' + why + '。',
    en: (why) => 'This page cannot start: ' + why + '.',
  },
  failed: {
    ja: (what) => 'ゲームが異常終了しました (' + what + ')。ページを再読み込みすると始めからになります。',
    en: (what) => 'The game has failed (' + what + '). Reload the page to start again.',
  },
  notRead: {
    ja: (why) =>
      'このブラウザでは以前の成績を読めませんでした (' + why + ')。今回の成績で上書きはしません。' +
      '再読み込みでもう一度試します。',
    en: (why) =>
      'Earlier results could not be read in this browser (' + why + '): ' +
      "this visit's are not stored over them. Reload the page to try again.",
  },
  notStored: {
    ja: (why) =>
      'このブラウザに成績を保存できませんでした (' + why + ')。キーを待つ間に保存し直します。',
    en: (why) =>
      'Your results could not be stored in this browser (' + why + '): ' +
      'the page tries again while the game waits for keys.',
  },
};

// The same words by language: kWords.ja.title, kWords.en.title.
export const kWords = Object.fromEntries(
  kLanguages.map((language) => [
    language,
    Object.fromEntries(Object.entries(kTable).map(([name, word]) => [name, word[language]])),
  ]),
);

export function known(language) {
  return kLanguages.indexOf(language) >= 0;
}

// The language of the game and the page. ?lang= wins; then the player's
// switch; then the browser's first preferred language that the game has
// (ja-JP counts as ja), Japanese when it has none of them. A page given a
// test's ?clock= or ?pauses= is Japanese unless ?lang= says otherwise, as
// escort-headless is, so that a key script gives the same screens in any
// browser.
export function choose(search, preferred, stored) {
  const params = new URLSearchParams(search);
  const asked = params.get('lang');
  if (known(asked)) return asked;
  if (params.has('clock') || params.has('pauses')) return 'ja';
  if (known(stored)) return stored;
  for (const tag of preferred || []) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (known(primary)) return primary;
  }
  return 'ja';
}

// The page's words in the language this window shows: { language, words,
// applyToPage(), switchLanguage() }.
export function pageWords(win) {
  const doc = win.document;
  const nav = win.navigator;
  let stored = null;
  try {
    stored = win.localStorage.getItem(kLanguageKey);
  } catch (e) {
    // storage refused: no choice remembered
  }
  const language = choose(
    win.location.search,
    nav.languages && nav.languages.length ? nav.languages : [nav.language],
    stored,
  );
  const words = kWords[language];

  // The page's static parts in the language shown.
  function applyToPage() {
    doc.documentElement.lang = language;
    doc.title = words.title;
    const description = doc.querySelector('meta[name="description"]');
    if (description) description.content = words.description;
    for (const element of doc.querySelectorAll('[data-words]')) {
      element.textContent = words[element.dataset.words];
    }
    for (const element of doc.querySelectorAll('[data-words-title]')) {
      element.title = words[element.dataset.wordsTitle];
    }
    for (const element of doc.querySelectorAll('[data-words-label]')) {
      element.setAttribute('aria-label', words[element.dataset.wordsLabel]);
    }
    const switcher = doc.getElementById('language');
    if (switcher) switcher.lang = language === 'ja' ? 'en' : 'ja';
    // Installed, the page is named in its language.
    const manifest = doc.querySelector('link[rel="manifest"]');
    if (manifest) manifest.setAttribute('href', language === 'en' ? 'manifest-en.webmanifest' : 'manifest.webmanifest');
  }

  // The switch: remembers the other language and shows the page in it. A
  // ?lang= in the address would win over the choice, so it changes too.
  function switchLanguage() {
    const other = language === 'ja' ? 'en' : 'ja';
    try {
      win.localStorage.setItem(kLanguageKey, other);
    } catch (e) {
      // Not remembered; this visit still changes.
    }
    const url = new URL(win.location.href);
    if (url.searchParams.has('lang') || url.searchParams.has('clock') || url.searchParams.has('pauses')) {
      url.searchParams.set('lang', other);
    }
    win.location.replace(url.href);
  }

  return { language, words, applyToPage, switchLanguage };
}
