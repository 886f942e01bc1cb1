// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/common/key_script.h"

namespace escort {
namespace {

// The steps of a script in a short form: keys as their tokens, snapshots
// as [name], clock settings as {HH:MM:SS}.
std::string describe(const KeyScript& script) {
  std::string out;
  std::size_t snapshot = 0, clock = 0;
  for (const ScriptStep& s : script.steps) {
    if (s.kind == StepKind::Snapshot) {
      out += '[';
      out += script.snapshots.at(snapshot++).name;
      out += ']';
    } else if (s.kind == StepKind::Clock) {
      out += '{';
      out += clock_string(script.clocks.at(clock++));
      out += '}';
    } else if (s.key.code == KeyCode::Char && s.key.ch != '<') {
      out += s.key.ch;
    } else {
      out += key_token(s.key);
    }
  }
  return out;
}

struct ScriptCase {
  std::string script;
  std::string steps;
};

TEST(KeyScript, TokensCommentsAndLineEnds) {
  const ScriptCase cases[] = {
      {"12y", "12y"},
      {"<RET><UP><DOWN><LEFT><RIGHT><BS>", "<RET><UP><DOWN><LEFT><RIGHT><BS>"},
      {"a b<SP>c", "a b c"},
      {"<LT>snap:x>", "<LT>snap:x>"},  // a literal '<' starts no token
      {"1\n2\r\n3\r4\n", "1234"},
      {"\t5\t6", "56"},
      {"# a comment <FOO> ä\n7", "7"},
      {"8\n#9\n0", "80"},
      {" #x", " #x"},  // only a '#' in the first column starts a comment
      {"x#y", "x#y"},
      {"<RET><snap:title><snap:a.b-1_C>3", "<RET>[title][a.b-1_C]3"},
      {std::string("<snap:").append(kMaxSnapshotName, 'n').append(">"),
       std::string("[").append(kMaxSnapshotName, 'n').append("]")},
      {"1<clock:12:00:37><clock:23:59:59>x<clock:00:00:00>", "1{12:00:37}{23:59:59}x{00:00:00}"},
      {"\xEF\xBB\xBF#bom\nq", "q"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(parse_key_script(c.script)), c.steps) << c.script;
}

TEST(KeyScript, WhatNoKeyTypesIsAnErrorWithItsLine) {
  const struct {
    std::string script;
    int line;
  } cases[] = {
      {"<FOO>", 1},
      {"<ret>", 1},
      // A '<' without its '>' before a line end, or no start of a token.
      {"12\n<RET\n", 2},
      {"<RET\r\n1", 1},
      {"1<FO", 1},
      {"<clock:1x", 1},
      {"<clock:12:00:000", 1},
      {"<snap:a/", 1},
      {"<snap:>", 1},
      {"<snap:../x>", 1},
      {"<snap:a/b>", 1},
      {"\n\nä", 3},
      {"\x01", 1},
      {"#ok\r\n<snap:.hidden>", 2},
      // Its files (and their temporary names) would be too long to make:
      // refused now, not when the snapshot is reached.
      {"<RET>\n<snap:" + std::string(kMaxSnapshotName + 1, 'n') + ">", 2},
      // The end snapshot would overwrite it.
      {"<snap:final>", 1},
      {"<clock:25:00:00>", 1},
      {"<clock:12:60:00>", 1},
      {"<clock:7:00:00>", 1},
      {"x\n<clock:12:00>", 2},
      {"<clock:>", 1},
      {"<clock:12:00:00:00>", 1},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted " << c.script.substr(0, 40);
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line, c.line) << c.script;
    }
  }
}

// A recording cut inside a token (a full disk, an older recorder): the keys
// before the cut are played, and the script says where it stopped.
TEST(KeyScript, AScriptEndingInsideATokenPlaysTheKeysBeforeIt) {
  const struct {
    std::string script;
    std::size_t keys;
    int line;
    const char* token;
  } cases[] = {
      {"#rec\n" + std::string(1002, '1') + "<LT><LT><", 1004, 2, "<"},
      {"12<L", 2, 1, "<L"},
      {"<RET>\n<RET>\n<RE", 2, 3, "<RE"},
      {"1<clock:12:0", 1, 1, "<clock:12:0"},
      {"1<clock:", 1, 1, "<clock:"},
      {"1<cl", 1, 1, "<cl"},
      {"2<snap:ab", 1, 1, "<snap:ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    KeyScript script = parse_key_script(c.script);
    ASSERT_TRUE(script.cut);
    EXPECT_EQ(script.cut->line, c.line);
    EXPECT_EQ(script.cut->token, c.token);
    std::size_t keys = 0;
    for (const ScriptStep& s : script.steps) keys += s.kind == StepKind::Key;
    EXPECT_EQ(keys, c.keys);
  }
  EXPECT_FALSE(parse_key_script("1<RET>").cut);
}

TEST(KeyScript, ErrorsQuoteLittleOfABadTokenAndEscapeControlBytes) {
  const struct {
    std::string script;
    std::string quoted;
  } cases[] = {
      {std::string("<a\0b>", 5), "\"<a\\x00b>\""},
      {"<" + std::string(100, 'x') + ">", "\"<" + std::string(39, 'x') + "\"..."},
      {"<snap:" + std::string(60, 'y') + "\x1b>", "\"" + std::string(40, 'y') + "\"..."},
      {"\x7f", "\"\\x7f\" is not a key"},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted " << c.script.substr(0, 40);
    } catch (const KeyScriptError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.quoted), std::string::npos) << what;
      EXPECT_LT(what.size(), 120u) << what;
      for (char ch : what) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << what;
    }
  }
}

// The clock as the game reads it, between the keys it takes: k takes the
// next key, r reads the clock. The clock starts at 01:02:03.
TEST(ScriptPlayer, ClockTokensAreTakenInOrderAndLookedAheadToOnARead) {
  const struct {
    const char* script;
    const char* actions;
    std::vector<std::string> reads;
  } cases[] = {
      {"1", "rkr", {"01:02:03", "01:02:03"}},
      // Standing before the next key, it is taken by the read.
      {"<clock:00:00:10>1", "r", {"00:00:10"}},
      {"1<clock:00:00:10>2", "rkr", {"01:02:03", "00:00:10"}},
      // Several before one key: the last counts.
      {"1<clock:00:00:10><snap:s><clock:00:00:20>2", "krkr", {"00:00:20", "00:00:20"}},
      // Passed by taking keys, no read between.
      {"<clock:00:00:10>1<clock:00:00:20>2<clock:00:00:30>3", "kkr", {"00:00:30"}},
      {"<clock:00:00:10>1<clock:00:00:20>2<clock:00:00:30>3", "kkkr", {"00:00:30"}},
      // After the last key; then it keeps its value.
      {"1<clock:00:00:40>", "krr", {"00:00:40", "00:00:40"}},
      {"<clock:00:00:10>1 2 3", "kkkkkr", {"00:00:10"}},
      // A read does not take a snapshot ahead of its key.
      {"<snap:a><clock:00:00:50>1", "r", {"00:00:50"}},
  };
  for (const auto& c : cases) {
    ScriptPlayer player(parse_key_script(c.script), {1, 2, 3, 0});
    std::vector<std::string> reads;
    for (const char* a = c.actions; *a; ++a) {
      if (*a == 'r') {
        reads.push_back(clock_string(player.read_clock()));
        continue;
      }
      std::optional<ScriptPlayer::Step> step;
      while ((step = player.take()) && step->kind != StepKind::Key) {
      }
      ASSERT_TRUE(step) << c.script << ": no key left for " << c.actions;
    }
    EXPECT_EQ(reads, c.reads) << c.script << " / " << c.actions;
  }
}

TEST(ScriptPlayer, SnapshotsComeInOrderAtTheirPlace) {
  ScriptPlayer player(parse_key_script("<snap:a>1<snap:b><snap:c>2<snap:d>"), {});
  std::string seen;
  while (std::optional<ScriptPlayer::Step> step = player.take())
    seen += step->kind == StepKind::Key ? std::string(1, step->key.ch) : *step->snapshot;
  EXPECT_EQ(seen, "a1bc2d");
  EXPECT_TRUE(player.used_up());
}

TEST(KeyScript, ClockIsHoursMinutesSeconds) {
  LocalTime t;
  ASSERT_TRUE(parse_clock("23:59:37", t));
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 37);
  EXPECT_EQ(t.hundredths, 0);
  ASSERT_TRUE(parse_clock("00:00:00", t));
  for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "7:00:00", "12:00", "ab:cd:ef",
                          "12-00-00", "", "12:00:00 "})
    EXPECT_FALSE(parse_clock(bad, t)) << bad;
}

}  // namespace
}  // namespace escort
