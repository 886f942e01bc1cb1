// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A battle is decided from the moment nothing the player can still do changes
// the line it will store: its result is taken then, before the scene that
// shows it plays, so a program made to end during that scene still stores it.
#include <gtest/gtest.h>

#include <functional>

#include "game/battle.h"
#include "player/depth_charges.h"
#include "player/hedgehog.h"
#include "shell/battle_setup.h"
#include "shell/turn_loop.h"
#include "uboat/torpedo_outcome.h"
#include "weapon_test_support.h"

namespace escort {
namespace {

// A battle in progress (as in the weapon tests) whose host looks at every
// pause: was the battle decided whenever the routine had settled it?
struct Deciding {
  // The turn came to ask the player for orders.
  struct Asked {};
  struct Host : testing::RecordingHost {
    std::function<void()> on_pause;
    void wait_us(std::int64_t us) override {
      RecordingHost::wait_us(us);
      if (on_pause) on_pause();
    }
    std::optional<Key> take_key(const Screen&, int) override { throw Asked{}; }
  } host;
  Screen scr{host};
  Game g{scr};
  GameState& s = g.s;
  bool settled_undecided = false;

  // settled: whether the routine has settled the result by now.
  explicit Deciding(std::function<bool(const GameState&)> settled) {
    host.watch(scr);
    scr.init_screen();
    apply_defaults_and_resets(s);
    s.turn = 23;
    s.charges_left = 64;
    s.hedgehogs_left = 7;
    s.destroyer_speed = 15;
    s.uboat_hp(1) = s.uboat_hp(2) = 5;
    for (int t = 1; t <= 10; ++t) {
      s.ship_x(3, t) = 600;
      s.ship_y(3, t) = 470;
    }
    s.plot_x2 = 1134;
    s.plot_y2 = 900;
    scr.set_window(0, 0, 1134, 900);
    scr.set_view(2, 70, 380, 370, 1, 2);
    host.on_pause = [this, settled] { settled_undecided |= settled(s) && !g.decided; };
  }

  // Runs the routine; whether it ended the battle.
  bool ends_battle(const std::function<void()>& routine) {
    try {
      routine();
    } catch (const BattleOver&) {
      return true;
    } catch (const Asked&) {
    }
    return false;
  }

  // What was taken is what end_battle stores from the state it finds.
  void expect_taken_as_stored() const {
    ASSERT_TRUE(g.decided);
    EXPECT_EQ(g.decided->turns, s.turn);
    EXPECT_EQ(g.decided->charges, s.charges_left);
    EXPECT_EQ(g.decided->hedgehogs, s.hedgehogs_left);
    EXPECT_EQ(g.decided->damage1, 100 - s.uboat_hp(1) * 20);
    EXPECT_EQ(g.decided->damage2, 100 - s.uboat_hp(2) * 20);
  }
};

// A kill or a damage hit by a depth charge or the hedgehog decides the battle
// when it sinks the last U-boat, before the crew's scene and the sinking
// message; never while one is left.
TEST(DecidedBattle, TakenAsTheLastUboatSinksAndOnlyThen) {
  struct Case {
    const char* what;
    bool hedgehog;
    float dx;  // how far from U-boat 1 the weapon lands
    float hp1, hp2;
    bool decided;
  } cases[] = {
      {"a charge kills the last", false, 0, 5, 0, true},
      {"a charge's damage sinks the last", false, 30, 1, 0, true},
      {"a charge kills one of two", false, 0, 5, 5, false},
      {"a charge damages the last", false, 30, 5, 0, false},
      {"the hedgehog sinks the last", true, 0, 3, 0, true},
      {"the hedgehog sinks one of two", true, 0, 3, 2, false},
      {"the hedgehog damages the last", true, 0, 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deciding b(both_uboats_sunk);
    GameState& s = b.s;
    s.uboat_hp(1) = c.hp1;
    s.uboat_hp(2) = c.hp2;
    s.ship_x(1, 1) = c.dx;
    s.ship_y(1, 1) = 0;
    s.uboat_depth(1) = 30;
    s.ship_x(2, 1) = 3000;
    s.ship_y(2, 1) = 3000;
    const bool ended = b.ends_battle([&] {
      if (c.hedgehog) {
        s.hedgehog_right = 1;
        s.hedgehog_side = 1;
        s.hedgehog_pending = 1;
        s.hedgehog_timer = 7;  // the pattern at 30 m
        hedgehog_hit_test(b.g);
      } else {
        s.charge_stern = 1;
        s.charge_depth = 30;
        s.uboat_range(1) = 10;
        s.uboat_range(2) = 900;
        explode_depth_charges(b.g);
      }
    });
    EXPECT_FALSE(b.settled_undecided) << "a pause with both U-boats down came before the decision";
    EXPECT_EQ(b.g.decided.has_value(), c.decided);
    if (c.hedgehog) {
      EXPECT_EQ(ended, c.decided);
    }
    if (c.decided) b.expect_taken_as_stored();
  }
}

// A torpedo hit is decided from its first pause: the explosion and the crew
// abandoning ship change nothing that is stored.
TEST(DecidedBattle, TakenAsATorpedoHits) {
  Deciding b([](const GameState&) { return true; });
  EXPECT_TRUE(b.ends_battle([&] { torpedo_hit(b.g); }));
  EXPECT_FALSE(b.settled_undecided);
  b.expect_taken_as_stored();
}

// Both stocks gone: the explosion block of the next turn ends the battle, and
// is decided through the out-of-stock messages that it shows first. With a
// stock left, or no explosion pending, the battle goes on undecided.
TEST(DecidedBattle, TakenWhenTheTurnLoopFindsBothStocksGone) {
  struct Case {
    float charges, hedgehogs, pending;
    bool decided;
  } cases[] = {{0, 0, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {0, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.charges << " " << c.hedgehogs << " " << c.pending);
    Deciding b([](const GameState& s) { return s.charges_left == 0 && s.hedgehogs_left == 0; });
    b.s.charges_left = c.charges;
    b.s.hedgehogs_left = c.hedgehogs;
    b.s.charges_pending = c.pending;
    b.s.charge_fuse = 5;  // not yet
    b.s.charge_timer = 1;
    b.host.on_pause = [&b, c] {
      b.settled_undecided |= c.decided && !b.g.decided && b.s.charges_pending == 1;
    };
    const bool ended = b.ends_battle([&] { run_turn(b.g); });
    EXPECT_EQ(ended, c.decided);
    EXPECT_FALSE(b.settled_undecided);
    EXPECT_EQ(b.g.decided.has_value(), c.decided);
    if (c.decided) b.expect_taken_as_stored();
  }
}

}  // namespace
}  // namespace escort
