// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "fake_host.h"
#include "player/command_menu.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort {
namespace {

using namespace std::string_view_literals;
using testing::FakeHost;
using testing::text_at;

TEST(Translation, ShowsTheTranslationFilledToTheOriginalsWidth) {
  Translation t;
  t.add("直進"_sj, "Mid");
  t.add("しない"_sj, "No");
  t.add("ab", "long text");
  struct Case {
    Bytes text, shown;
  } cases[] = {
      {"直進"_sj, "Mid "},      {"しない"_sj, "No    "},
      {"ab", "long text"},     // never cut: the catalogue check keeps it from being wider
      {"左舵"_sj, "左舵"_sj},  // no translation: shown as it is
      {"直進 "_sj, "直進 "_sj}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t.lookup(c.text), c.shown) << utf8_of(c.text);
}

TEST(Translation, JapaneseHasNoneEnglishHasTheCatalogue) {
  EXPECT_TRUE(translation_for(Language::Japanese).empty());
  Translation en = translation_for(Language::English);
  EXPECT_EQ(en.lookup("する"_sj), "Yes "sv);
  EXPECT_EQ(en.lookup("PUSH RETURN KEY"), "PUSH RETURN KEY"sv);
}

// Line input puts "? " where the Japanese question ends: an English that is
// shorter leaves a gap before it.
TEST(Translation, EnglishQuestionsEndWhereTheirJapaneseEnds) {
  Translation en = translation_for(Language::English);
  for (const char* question :
       {"敵潜の位置を表示しますか(Y/N)", "爆雷の撃沈範囲を設定してください",
        "爆雷の有効範囲を設定してください", "待機時間係数を入力してください(1以上の整数)",
        "初心者モードをＯＮにしますか(Y/N)", "もう一度　やりますか(Y/N)"}) {
    const Bytes japanese = sjis(question);
    std::string_view shown = en.lookup(japanese);
    ASSERT_NE(shown, japanese) << question;  // translated
    EXPECT_NE(shown.back(), ' ') << utf8_of(shown);
  }
}

// The beginner table's labels are printed from column 1, whose left pixels
// the plot's red frame covers: the English starts one cell in.
TEST(Translation, EnglishBeginnerTableLabelStartsClearOfThePlotFrame) {
  const Translation en = translation_for(Language::English);
  const Bytes label = "Uボート##："_sj;
  std::string_view shown = en.lookup(label);
  ASSERT_GT(shown.size(), 1u);
  EXPECT_EQ(shown[0], ' ');
  EXPECT_NE(shown[1], ' ');
}

TEST(Language, ParsesOnlyJaAndEn) {
  EXPECT_EQ(parse_language("ja"), Language::Japanese);
  EXPECT_EQ(parse_language("en"), Language::English);
  for (const char* bad : {"", "EN", "en_US", "english", "jp", " en"})
    EXPECT_EQ(parse_language(bad), std::nullopt) << bad;
}

TEST(Language, FollowsTheEnvironmentAsGettextDoes) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    Language language;
  } cases[] = {
      {{}, Language::Japanese},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LANG", "C"}}, Language::Japanese},
      {{{"LANG", "fr_FR.UTF-8"}}, Language::Japanese},
      {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::Japanese},
      {{{"LANGUAGE", "en"}, {"LC_ALL", "ja_JP.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
      {{{"LANGUAGE", "en_GB:ja"}}, Language::English},
      // LANGUAGE: the first entry the game has a catalogue for decides.
      {{{"LANGUAGE", "de:en"}}, Language::English},
      {{{"LANGUAGE", "de:ja:en"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
      {{{"LANGUAGE", "fr_FR:en_GB.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "::en@quot"}}, Language::English},
      {{{"LANGUAGE", "eng:en"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "english"}, {"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
      // None it has: the locale variables decide.
      {{{"LANGUAGE", "de:fr"}, {"LC_ALL", "en_US.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "de"}, {"LANG", "C"}}, Language::Japanese},
      {{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
      {{{"LANGUAGE", "de"}}, Language::Japanese},
      // Empty counts as not set: the next variable decides.
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}}, Language::English},
      {{{"LANGUAGE", ""}, {"LANG", "ja_JP"}}, Language::Japanese},
      // A locale that is not installed still counts.
      {{{"LANG", "en_ZZ.NOPE"}}, Language::English},
  };
  for (const auto& c : cases) {
    Language got = language_of_environment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(got, c.language) << described;
  }
}

struct EnglishScreen : ::testing::Test {
  FakeHost host;
  Screen s{host};
  void SetUp() override {
    Translation t;
    t.add("直進"_sj, "Mid");
    t.add("敵潜##との距離  ### m"_sj, "Sub## range     ### m");
    t.add("１：敵潜の位置表示（現在：&        &）"_sj, "1: Sub positions   now: &        &");
    t.add("表示しない"_sj, "Hidden");
    t.add("敵潜の位置を表示しますか(Y/N)"_sj, "Show where the subs are (Y/N)");
    t.add("ab", "XY");
    s.set_translation(t);
  }
};

// The translation covers exactly the original's cells, in the colour in force.
TEST_F(EnglishScreen, PrintLineCoversTheOriginalsCells) {
  s.locate(3, 10);
  s.print_line("直進直進"_sj);  // no translation of its own
  s.set_text_color(15);
  s.locate(3, 10);
  s.print_line("直進"_sj);
  EXPECT_EQ(text_at(s, 3, 10), "Mid 直進");
  EXPECT_EQ(s.cell(3, 13).byte, ' ');
  EXPECT_EQ(s.cell(3, 13).attr, 15);
  EXPECT_EQ(s.cell(3, 14).attr, 7);
  EXPECT_EQ(s.cursor_row(), 4);
}

TEST_F(EnglishScreen, FormatsAndTheirTextItemsAreLookedUp) {
  s.locate(1, 1);
  s.print_using("敵潜##との距離  ### m"_sj, {1, 250});
  s.print_using("１：敵潜の位置表示（現在：&        &）"_sj, {"表示しない"_sj});
  s.print_using("１：敵潜の位置表示（現在：&        &）"_sj, {"表示する"_sj});
  // A number is never looked up, whatever its digits.
  s.print_using("敵潜##との距離  ### m"_sj, {12345, 1});
  EXPECT_EQ(text_at(s, 1), "Sub 1 range     250 m");
  EXPECT_EQ(text_at(s, 2), "1: Sub positions   now: Hidden");
  EXPECT_EQ(text_at(s, 3), "1: Sub positions   now: 表示する");
  EXPECT_EQ(text_at(s, 4), "Sub%12345 range       1 m");
}

TEST_F(EnglishScreen, PromptsAreLookedUpTypedLinesAreNot) {
  s.locate(5, 1);
  host.type("ab\r");
  Bytes answer = s.input_text("敵潜の位置を表示しますか(Y/N)"_sj);
  EXPECT_EQ(answer, "ab");
  EXPECT_EQ(text_at(s, 5), "Show where the subs are (Y/N)? ab");
}

TEST(EnglishReport, AFatalErrorIsReportedInEnglish) {
  FakeHost host;
  Screen s(host);
  s.set_translation(translation_for(Language::English));
  s.locate(1, 1);
  host.type("k");
  s.report_fatal(53);
  EXPECT_EQ(text_at(s, 2), "KIROKU.DAT not found (ERR=53)");
  EXPECT_EQ(text_at(s, 3).rfind("module=KOBARU4  at address ", 0), 0u);
  EXPECT_EQ(text_at(s, 4), "Press any key");
}

// The screen shows the English; the game keeps and obeys its own texts.
TEST(EnglishGame, OrdersAreShownInEnglishAndKeptInJapanese) {
  FakeHost host;
  Screen screen(host);
  screen.set_translation(translation_for(Language::English));
  Game g(screen);
  screen.init_screen();
  g.s.torpedo_step(1) = g.s.torpedo_step(2) = 1;
  setup_battle(g);
  g.s.cursor_row = 1;
  g.s.cursor_col = 3;
  host.press(KeyCode::Left);
  host.type("\r");
  read_orders(g);
  EXPECT_EQ(g.s.chosen(1), "左舵"_sj);
  EXPECT_EQ(g.s.menu(1, 1), "進路変更"_sj);
  EXPECT_EQ(text_at(screen, 20, 52).substr(0, 26), "Course    Port  Mid   Stbd");
  const float heading = g.s.destroyer_heading;
  apply_standing_orders(g);
  EXPECT_EQ(g.s.destroyer_heading, heading - 15);
}

}  // namespace
}  // namespace escort
