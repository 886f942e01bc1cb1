// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/uboat_damage.h"

#include <span>

#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// One shouted report: where it goes and the pause after it (0: none).
struct Report {
  int row;
  int col;
  // Kept as a plain literal so the tables can be constexpr; play converts it with sjis when it is
  // shown.
  const char* text;
  int pause;
};

// The last report needs no pause of its own, since show_uboat_damage waits 2000 after the scene.
constexpr Report kLightsOut[] = {
    {1, 1, "電気が消えたぞ！！", 1000},
    {2, 1, "予備電源に切り替えろ！！", 0},
};

constexpr Report kLeakStopped[] = {
    {1, 1, "プシューーーー・・・・・", 1000},
    {2, 1, "浸水  ！！！", 1000},
    {2, 15, "浸水  ！！！", 1000},
    {3, 1, "バルブ締めろ ！！！", 1000},
    {3, 26, "キュ・", 1000},
    {3, 32, "キュ・", 1000},
    {3, 38, "キュ・", 1000},
    {4, 1, "浸水止まりました", 0},
};

constexpr Report kListing[] = {
    {1, 1, "プシューーーー・・・・・", 1000},
    {2, 1, "浸水  ！！！", 1000},
    {2, 21, "浸水  ！！！", 1000},
    {3, 1, "グラ・・・", 1000},
    {3, 11, "グラ・・・", 1000},
    {4, 1, "艦が傾いたぞ  ！！！", 1000},
    {4, 23, "バランス戻せ  ！！！", 0},
};

constexpr Report kBowFlooding[] = {
    {1, 1, "前部居住区浸水  ！！！", 1000},
    {2, 1, "浸水が止まりません ！！！", 1000},
    {3, 1, "防水扉閉めろ ！！！", 1000},
    {4, 1, "前部タンクブロー  ！！！", 0},
};

// Unlike the other scenes this one ends with a pause, because the rows are blanked right after it
// for kCrushed and the last report would vanish at once.
constexpr Report kSinking[] = {
    {1, 1, "機関室浸水  ！！！", 1500},
    {1, 21, "発射管室浸水  ！！！", 1500},
    {2, 1, "バランスがとれません  ！！！", 1500},
    {3, 1, "深度８０・・", 2000},
    {3, 13, "深度１００・・", 2000},
    {3, 27, "安全深度突破・・・", 2000},
    {4, 1, "深度１２０・・・", 2000},
    {4, 17, "沈降が止まりません ！！！", 2000},
};

// Past the crush depth. The second ﾝ is a half-width katakana on purpose.
constexpr Report kCrushed[] = {
    {1, 1, "深度１５０・・", 2500},
    {1, 15, "深度２００・・", 2500},
    {1, 29, "深度２５０・・", 2500},
    {2, 1, "これまでか・・・・・・・・・(-_-;)", 2500},
    {3, 1, "グワ～～～ン～～～～ﾝ～～～", 1500},
    {4, 1, "バキ・バキ・バキ～～～", 0},
};

void play(Game& g, std::span<const Report> scene) {
  for (const Report& r : scene) {
    g.print_at(r.row, r.col, sjis(r.text));
    if (r.pause > 0) g.pause(r.pause);
  }
}

void blank_rows(Game& g, int width) {
  const Bytes blanks(width, ' ');
  // The loop counter is the shared count3, which is left at 5, so callers must not keep a value in
  // it.
  for (g.s.count3 = 1; g.s.count3 <= 4; g.s.count3 += 1) g.print_at(g.s.count3, 1, blanks);
}

}  // namespace

// What the crew of target_boat shouts, chosen by the hit points it has left.
void show_uboat_damage(Game& g) {
  blank_rows(g, 44);
  g.scr.set_text_color(kTextRed);
  // Callers set target_boat and take off the hit points first, so this is what remains: a boat
  // with 5 points struck by a Hedgehog (4 points) plays the scene for 1. Other values, such as -1,
  // play no scene but still pause and blank the rows.
  const float hp = g.s.uboat_hp(g.s.target_boat);
  if (hp == 4) {
    play(g, kLightsOut);
  } else if (hp == 3) {
    play(g, kLeakStopped);
  } else if (hp == 2) {
    play(g, kListing);
  } else if (hp == 1) {
    play(g, kBowFlooding);
  } else if (hp == 0) {
    play(g, kSinking);
    // The sinking takes two scenes on the same four rows, so the first is wiped before the second.
    blank_rows(g, 46);
    play(g, kCrushed);
  }
  g.pause(2000);
  blank_rows(g, 44);
  g.scr.set_text_color(kTextWhite);
}

}  // namespace escort
