// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The kept run from the second game on: taken up from where the game in
// progress began, with what the games before it left in the state, as if
// the whole run had been played again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "platform/common/kept_run.h"
#include "platform/common/key_script.h"
#include "platform/common/recording_host.h"
#include "platform/common/resume_host.h"
#include "records/results_file.h"
#include "screen/screen.h"
#include "shell/carried_game.h"
#include "shell/program_flow.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::InTempDir;
using testing::text_at;

const std::string kQuit = "<DOWN><DOWN><DOWN><DOWN><RET>";
// Three games of one sitting. The first sets the U-boats shown, the
// beginner's table and a short pause; the second is played under them;
// between the second and third the history is looked at. Each battle's
// start and course hang on the random numbers the one before left.
const std::string kGames[] = {
    "<RET><RET>25Y<RET>1Y<RET>41<RET>0<RET><RET><RIGHT><RET><RET>" + kQuit + "Y<RET>",
    "<RET>1<RET><RET><LEFT><RET><RIGHT><RET><RET>" + kQuit + "Y<RET>",
    "<RET>3231<RET><RET><RET><RIGHT><RET>",
};

std::vector<Key> keys_of(const std::string& script) {
  std::vector<Key> keys;
  for (const ScriptStep& step : parse_key_script(script).steps)
    if (step.kind == StepKind::Key) keys.push_back(step.key);
  return keys;
}

// What a visit left: the picture, the results, the kept run's recording.
struct Left {
  std::string text;
  std::vector<std::uint8_t> plane;
  std::string results, kept_keys, kept_start;
  KeptRun found = KeptRun::None;
  std::int64_t replayed = -1;  // keys played again; -1: not taken up
  bool operator==(const Left&) const = default;
};

struct Refused {};

class KeptGame : public InTempDir {
 protected:
  // A visit of the page (or a start of the window) as its main makes it:
  // the kept run taken up, then the keys typed, then closed.
  static Left visit(const std::vector<Key>& typed) {
    FakeHost page;
    page.time = {12, 34, 56, 0};
    for (const Key& k : typed) {
      if (k.code == KeyCode::Char)
        page.type(std::string(1, k.ch));
      else
        page.press(k.code);
    }
    Left left;
    KeyScript kept;
    GameByGame games;
    const std::string held = results_held(kKeptRunDir);
    left.found = take_kept_run(kKeptRunDir, "B", held, kept, &games.from);
    if (left.found == KeptRun::Found && kept.steps.empty()) left.replayed = 0;
    ResumeHost resume(page, std::move(kept), [&](std::int64_t keys) {
      if (!replay_kept_results(kKeptRunDir, held)) throw Refused{};
      left.replayed = keys;
    });
    const int fd = keep_run(kKeptRunDir, "B", left.found == KeptRun::Found);
    EXPECT_GE(fd, 0);
    {
      RecordingHost recording(resume, fd);
      games.next_game = [&recording](const std::string& carried) {
        EXPECT_TRUE(keep_next_game(kKeptRunDir, recording.written(), carried));
      };
      Screen screen(recording);
      EXPECT_EQ(run_program(screen, ResultsLink::kFollowed, &games), 3);
      for (int r = 1; r <= kTextRows; ++r) left.text += text_at(screen, r) + "\n";
      left.plane.assign(screen.plane(), screen.plane() + kPlaneWidth * kPlaneHeight);
    }
    left.results = read_file(kResultsFile);
    left.kept_keys = read_file(page::kKeptRunKeys);
    left.kept_start = read_file(page::kKeptRunResults);
    return left;
  }

  static std::vector<Key> all_keys() {
    std::vector<Key> keys;
    for (const std::string& g : kGames)
      for (const Key& k : keys_of(g)) keys.push_back(k);
    return keys;
  }
};

// Closed after any key of the three games and opened again: every visit
// comes back to the picture it left, playing only the keys of the game in
// progress, and the last leaves the picture, the results and the recording
// (what the player's battles keep) of the whole run played in one go.
TEST_F(KeptGame, EveryVisitComesBackAsIfTheWholeRunWerePlayedAgain) {
  const std::vector<Key> keys = all_keys();
  const std::string before = "3,100,10,0,0\r\n";
  write_file(kResultsFile, before);
  const Left whole = visit(keys);
  ASSERT_EQ(whole.results.size(), 3 * before.size()) << whole.results;
  drop_kept_run(kKeptRunDir);

  std::vector<std::size_t> game_starts;
  for (std::size_t n = 0, at = 0; n < std::size(kGames); ++n) {
    game_starts.push_back(at);
    at += keys_of(kGames[n]).size();
  }
  for (std::size_t cut = 1; cut < keys.size(); ++cut) {
    SCOPED_TRACE("closed after key " + std::to_string(cut));
    write_file(kResultsFile, before);
    const std::vector<Key> first(keys.begin(), keys.begin() + cut);
    const Left left = visit(first);
    const Left back = visit({});
    EXPECT_EQ(back.found, KeptRun::Found);
    std::size_t game = 0;
    while (game + 1 < game_starts.size() && game_starts[game + 1] <= cut) ++game;
    EXPECT_EQ(back.replayed, static_cast<std::int64_t>(cut - game_starts[game]));
    EXPECT_EQ(back.text, left.text);
    EXPECT_TRUE(back.plane == left.plane);
    EXPECT_EQ(back.results, left.results);
    EXPECT_EQ(back.kept_keys, left.kept_keys);

    const Left last = visit(std::vector<Key>(keys.begin() + cut, keys.end()));
    EXPECT_EQ(last.text, whole.text);
    EXPECT_TRUE(last.plane == whole.plane);
    EXPECT_EQ(last.results, whole.results);
    EXPECT_EQ(last.kept_keys, whole.kept_keys);
    EXPECT_EQ(last.kept_start, before);
    drop_kept_run(kKeptRunDir);
  }
}

// The recording the run keeps is the game's from the title, as --record
// writes it: played by the runner's rules it comes to the same picture.
TEST_F(KeptGame, TheKeptKeysStayARecordingFromTheTitle) {
  write_file(kResultsFile, "");
  const std::vector<Key> keys = all_keys();
  const std::size_t second = keys_of(kGames[0]).size();
  visit(std::vector<Key>(keys.begin(), keys.begin() + second + 3));
  const Left left = visit(std::vector<Key>(keys.begin() + second + 3, keys.end()));
  EXPECT_EQ(left.kept_keys.find("# escort"), 0u);
  EXPECT_EQ(left.kept_keys.find("# escort", 1), std::string::npos);

  write_file(kResultsFile, left.kept_start);
  FakeHost page;
  page.time = {1, 1, 1, 0};
  ResumeHost replay(page, parse_key_script(left.kept_keys), {});
  Screen screen(replay);
  EXPECT_EQ(run_program(screen), 3);
  std::string text;
  for (int r = 1; r <= kTextRows; ++r) text += text_at(screen, r) + "\n";
  EXPECT_EQ(text, left.text);
  EXPECT_EQ(read_file(kResultsFile), left.results);
}

// A later game's start that cannot be trusted is dropped with the run, the
// results kept: one unreadable, of another layout, claiming results other
// than those held, or for a host that cannot begin at a later game.
TEST_F(KeptGame, ALaterGamesStartThatCannotBeTrustedIsDropped) {
  write_file(kResultsFile, "");
  const std::vector<Key> keys = all_keys();
  const std::size_t second = keys_of(kGames[0]).size();
  visit(std::vector<Key>(keys.begin(), keys.begin() + second + 2));
  const std::string game = read_file(page::kKeptRunGame);
  const std::string results = read_file(kResultsFile);
  ASSERT_EQ(results.size(), 14u);
  const std::string header = "escort kept game 1\n";
  ASSERT_EQ(game.find(header), 0u);
  const std::size_t state_at = game.find("escort carried game");
  ASSERT_NE(state_at, std::string::npos);
  const struct {
    const char* what;
    std::string game, held;
    bool carried;
    KeptRun found;
  } cases[] = {
      {"as kept", game, results, true, KeptRun::Found},
      {"for a host that begins only at the title", game, results, false, KeptRun::Unreadable},
      {"cut short", game.substr(0, game.size() - 1), results, true, KeptRun::Unreadable},
      {"of another layout", "escort kept game 2" + game.substr(header.size() - 1), results, true,
       KeptRun::Unreadable},
      {"its state of another layout",
       game.substr(0, state_at) + "escort carried game 0" +
           game.substr(state_at + std::string("escort carried game 1").size()),
       results, true, KeptRun::Unreadable},
      {"keys beyond the recording's end",
       header + "999999\n" + game.substr(game.find('\n', header.size()) + 1), results, true,
       KeptRun::Unreadable},
      {"begun from other results", game, "9,9,9,9,9\r\n", true, KeptRun::ResultsChanged},
      {"results held short of its start", game, "", true, KeptRun::ResultsChanged},
  };
  const std::string keys_kept = read_file(page::kKeptRunKeys);
  const std::string start_kept = read_file(page::kKeptRunResults);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory(page::kKeptRunDir);
    write_file(page::kKeptRunBuild, "B\n");
    write_file(page::kKeptRunResults, start_kept);
    write_file(page::kKeptRunKeys, keys_kept);
    write_file(page::kKeptRunGame, c.game);
    write_file(kResultsFile, c.held);
    KeyScript script;
    std::string carried;
    EXPECT_EQ(take_kept_run(kKeptRunDir, "B", c.held, script, c.carried ? &carried : nullptr),
              c.found);
    if (c.found == KeptRun::Found) {
      EXPECT_EQ(script.steps.size(), 2u);
      EXPECT_TRUE(is_carried_game(carried));
      drop_kept_run(kKeptRunDir);
    } else {
      EXPECT_FALSE(std::filesystem::exists(page::kKeptRunDir));
    }
    EXPECT_EQ(read_file(kResultsFile), c.held);
  }
}

// Right at a later game's briefing, a battle stored elsewhere since (the
// second window) would never be put back by a hand-over: the run is
// dropped, the results kept.
TEST_F(KeptGame, AtALaterGamesStartTheResultsMustBeThoseHeld) {
  write_file(kResultsFile, "");
  const std::vector<Key> keys = all_keys();
  visit(std::vector<Key>(keys.begin(), keys.begin() + keys_of(kGames[0]).size()));
  const std::string held = read_file(kResultsFile) + "1,100,10,0,0\r\n";
  write_file(kResultsFile, held);
  const Left back = visit({});
  EXPECT_EQ(back.found, KeptRun::ResultsChanged);
  EXPECT_EQ(back.results, held);
}

// A carried state read back is the one saved; bytes that are not one
// change nothing.
TEST(CarriedGame, ReadBackWholeOrNotAtAll) {
  FakeHost host;
  Screen screen(host);
  Game g(screen);
  g.s.kill_radius = 33.5f;
  g.s.depth_rate(2) = -5;
  g.s.create_history(120);
  g.s.torpedo_out(2, 4) = -7;
  g.s.beginner_label = "ON";
  screen.set_random_state(0xABCDEF);
  screen.locate(4, 30);
  const std::string saved = save_carried_game(g);
  ASSERT_TRUE(is_carried_game(saved));

  FakeHost other_host;
  Screen other(other_host);
  Game h(other);
  ASSERT_TRUE(restore_carried_game(h, saved));
  EXPECT_EQ(save_carried_game(h), saved);
  EXPECT_EQ(h.s.kill_radius, 33.5f);
  EXPECT_EQ(h.s.torpedo_out(2, 4), -7);
  EXPECT_EQ(h.s.hist_turns.upper_bound(), 120u);
  EXPECT_EQ(other.random_state(), 0xABCDEFu);
  EXPECT_EQ(other.cursor_row(), 4);
  EXPECT_EQ(other.cursor_col(), 30);

  for (const std::string& bad : {saved.substr(0, saved.size() - 1), saved + "x", std::string(),
                                 "escort carried game 2" + saved.substr(21)}) {
    FakeHost fresh_host;
    Screen fresh(fresh_host);
    Game f(fresh);
    EXPECT_FALSE(is_carried_game(bad));
    EXPECT_FALSE(restore_carried_game(f, bad));
    EXPECT_EQ(f.s.kill_radius, 0.0f);
    EXPECT_FALSE(f.s.hist_turns.created());
  }
}

}  // namespace
}  // namespace escort
