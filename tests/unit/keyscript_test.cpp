#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_script.h"

namespace escort {
namespace {

// The steps of a script in a short form: keys as themselves, the others
// as their tokens, snapshots as [name].
std::string describe(const std::vector<ScriptStep>& steps) {
  std::string out;
  for (const ScriptStep& s : steps) {
    if (s.is_snapshot) {
      out += "[" + s.snapshot + "]";
      continue;
    }
    switch (s.key.code) {
      case KeyCode::Char:
        out += s.key.ch;
        break;
      case KeyCode::Return:
        out += "<RET>";
        break;
      case KeyCode::Backspace:
        out += "<BS>";
        break;
      case KeyCode::Up:
        out += "<UP>";
        break;
      case KeyCode::Down:
        out += "<DOWN>";
        break;
      case KeyCode::Left:
        out += "<LEFT>";
        break;
      case KeyCode::Right:
        out += "<RIGHT>";
        break;
    }
  }
  return out;
}

struct ScriptCase {
  const char* script;
  const char* steps;
};

TEST(KeyScript, TokensCommentsAndLineEnds) {
  const ScriptCase cases[] = {
      {"12y", "12y"},
      {"<RET><UP><DOWN><LEFT><RIGHT><BS>", "<RET><UP><DOWN><LEFT><RIGHT><BS>"},
      {"a b<SP>c", "a b c"},
      {"<LT>snap:x>", "<snap:x>"},  // a literal '<' starts no token
      {"1\n2\r\n3\r4\n", "1234"},
      {"\t5\t6", "56"},
      {"# a comment <FOO> ä\n7", "7"},
      {"8\n#9\n0", "80"},
      {" #x", " #x"},  // only a '#' in the first column starts a comment
      {"x#y", "x#y"},
      {"<RET><snap:title><snap:a.b-1_C>3", "<RET>[title][a.b-1_C]3"},
      {"\xEF\xBB\xBF#bom\nq", "q"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(parse_key_script(c.script)), c.steps) << c.script;
}

TEST(KeyScript, WhatNoKeyTypesIsAnErrorWithItsLine) {
  const struct {
    const char* script;
    int line;
  } cases[] = {
      {"<FOO>", 1},   {"<ret>", 1},       {"12\n<RET", 2},
      {"<snap:>", 1}, {"<snap:../x>", 1}, {"<snap:a/b>", 1},
      {"\n\nä", 3},   {"\x01", 1},        {"#ok\r\n<snap:.hidden>", 2},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted " << c.script;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line, c.line) << c.script;
    }
  }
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
