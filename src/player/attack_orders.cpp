// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/attack_orders.h"

#include <algorithm>
#include <string_view>

#include "player/command_menu.h"
#include "player/depth_charges.h"
#include "player/hedgehog.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// Weapon-menu rows of the menu table; screen row = 14 + menu row.
constexpr float kWeaponRow = 6;
// Rows 7 and 8 are used only with depth charges and row 9 only with the Hedgehog, so the cursor
// moves skip the rows of the weapon not chosen.
constexpr float kChargeRow = 7;
constexpr float kDepthRow = 8;
constexpr float kHedgehogRow = 9;

constexpr std::string_view kSpace(" ");

void move_up(GameState& s, bool charges) {
  s.weapon_row = std::max(s.weapon_row - 1, kWeaponRow);
  if (charges && s.weapon_row == kHedgehogRow) s.weapon_row = kDepthRow;
  // With the Hedgehog chosen, up from row 9 gives 8, a depth-charge row, so the cursor goes on to
  // row 6.
  if (!charges && s.weapon_row == kDepthRow) s.weapon_row = kWeaponRow;
  // The column must follow the row: read_attack_order stores weapon_col as the order of the row
  // the cursor is on after the key, so a stale column would change the new row's choice.
  s.weapon_col = s.weapon_order_col(s.weapon_row);
}

void move_down(GameState& s, bool charges) {
  s.weapon_row = std::min(s.weapon_row + 1, kHedgehogRow);
  // Depth charges end at row 8: a step down gives 9 and is put back to 8.
  if (charges && s.weapon_row == kHedgehogRow) s.weapon_row = kDepthRow;
  // From row 6 a step down gives 7, which the Hedgehog does not use, so the cursor jumps to 9.
  if (!charges && s.weapon_row == kChargeRow) s.weapon_row = kHedgehogRow;
  s.weapon_col = s.weapon_order_col(s.weapon_row);
}

void move_left(GameState& s) {
  s.weapon_col -= 1;
  // The lowest column is the first one with an option. Column 1 holds the row's name, the Hedgehog
  // row has an empty cell in column 2, and the depth row has nothing but its name, so it stays at
  // 1.
  const float lowest = s.weapon_row == kHedgehogRow ? 3 : s.weapon_row == kDepthRow ? 1 : 2;
  s.weapon_col = std::max(s.weapon_col, lowest);
}

void move_right(GameState& s) {
  s.weapon_col += 1;
  if (s.weapon_row == kWeaponRow) s.weapon_col = std::min(s.weapon_col, 3.0f);
  if (s.weapon_row == kChargeRow || s.weapon_row == kHedgehogRow)
    s.weapon_col = std::min(s.weapon_col, 4.0f);
  if (s.weapon_row == kDepthRow) s.weapon_col = 1;
}

// Marks are kept as exactly 0 or 1, because read_attack_order adds them up to count the weapons
// ordered.
float toggled(float flag) { return flag == 1 ? 0.0f : 1.0f; }

// Asks for the explosion depth in place until it lies in 0..100 m.
void read_charge_depth(Game& g) {
  GameState& s = g.s;
  g.scr.set_text_color(kTextWhiteReverse);
  do {
    g.print_at(22, 62, "    ");
    g.scr.locate(22, 62);
    // The typed number goes straight into charge_depth, so a rejected one stays there until the
    // next entry replaces it. The negated range test would also ask again for a NaN.
    s.charge_depth = static_cast<float>(g.scr.input_number("", NumberKind::Single, false));
  } while (!(s.charge_depth >= 0 && s.charge_depth <= 100));
  g.scr.set_text_color(kTextWhite);
}

void act_on_key(Game& g, const Bytes& key) {
  GameState& s = g.s;
  // This is the weapon before the key takes effect: a sideways move on row 6 changes only the
  // column here, and the caller updates the chosen text afterwards.
  const bool charges = s.chosen(kWeaponRow) == "爆雷"_sj;
  if (key == kKeyUp) {
    move_up(s, charges);
  } else if (key == kKeyDown) {
    move_down(s, charges);
  } else if (key == kKeyLeft) {
    move_left(s);
  } else if (key == kKeyRight) {
    move_right(s);
  } else if (key == kKeyReturn) {
    // Only a request: read_attack_order clears it again if the stock is too small.
    s.weapon_confirmed = 1;
  } else if (key == kSpace) {
    if (s.weapon_row == kDepthRow) {
      read_charge_depth(g);
    } else if (s.weapon_row == kChargeRow) {
      if (s.weapon_col == 2) s.charge_port = toggled(s.charge_port);
      if (s.weapon_col == 3) s.charge_stern = toggled(s.charge_stern);
      if (s.weapon_col == 4) s.charge_starboard = toggled(s.charge_starboard);
    } else if (s.weapon_row == kHedgehogRow) {
      if (s.weapon_col == 3) s.hedgehog_left = toggled(s.hedgehog_left);
      if (s.weapon_col == 4) s.hedgehog_right = toggled(s.hedgehog_right);
    }
  }
}

// The current choices and marks of the weapon shown. The marks of the other
// weapon are dropped, so one attack uses one weapon.
void show_order(Game& g) {
  GameState& s = g.s;
  Screen& scr = g.scr;
  scr.set_text_color(kTextWhiteReverse);
  g.print_at(20, option_column(s.weapon_order_col(kWeaponRow)), s.chosen(kWeaponRow));
  scr.set_text_color(kTextWhite);
  if (s.chosen(kWeaponRow) == "爆雷"_sj) {
    scr.set_text_color(kTextWhite);
    g.print_at(21, 62, "左舷"_sj);
    g.print_at(21, 68, "艦尾"_sj);
    g.print_at(21, 74, "右舷"_sj);
    g.print_at(23, 52, Bytes(28, ' '));
    scr.set_text_color(kTextWhiteReverse);
    g.print_at(21, option_column(s.weapon_order_col(kChargeRow)), s.chosen(kChargeRow));
    scr.locate(22, 62);
    scr.print_using("####", {s.charge_depth});
    // Marked sides are printed last, so cyan wins over the white highlight where the cursor's
    // choice is also marked.
    scr.set_text_color(kTextCyanReverse);
    if (s.charge_port == 1) g.print_at(21, 62, "左舷"_sj);
    if (s.charge_stern == 1) g.print_at(21, 68, "艦尾"_sj);
    if (s.charge_starboard == 1) g.print_at(21, 74, "右舷"_sj);
    scr.set_text_color(kTextWhite);
    // A change of weapon and Return are separate keys, and this runs between them, so a confirmed
    // order never counts marks of both weapons.
    s.hedgehog_left = 0;
    s.hedgehog_right = 0;
  } else {
    scr.set_text_color(kTextWhite);
    g.print_at(21, 52, Bytes(28, ' '));
    g.print_at(22, 52, Bytes(28, ' '));
    g.print_at(23, 68, "左側"_sj);
    g.print_at(23, 74, "右側"_sj);
    scr.set_text_color(kTextWhiteReverse);
    g.print_at(23, option_column(s.weapon_order_col(kHedgehogRow)), s.chosen(kHedgehogRow));
    scr.set_text_color(kTextCyanReverse);
    if (s.hedgehog_left == 1) g.print_at(23, 68, "左側"_sj);
    if (s.hedgehog_right == 1) g.print_at(23, 74, "右側"_sj);
    scr.set_text_color(kTextWhite);
    s.charge_port = 0;
    s.charge_stern = 0;
    s.charge_starboard = 0;
  }
}

}  // namespace

// The ordered attack, after this turn's move at 10 knots or more.
void carry_out_attack(Game& g) {
  GameState& s = g.s;
  read_attack_order(g);
  // While this is 1 the command menu hides its attack row and the cursor skips it, so no second
  // attack can be ordered there.
  s.attack_busy = 1;
  if (s.chosen(kWeaponRow) == "爆雷"_sj)
    drop_depth_charges(g);
  else if (s.chosen(kWeaponRow) == "ヘッジホッグ"_sj)
    fire_hedgehog(g);
  // Puts the attack order back to "don't". Column and text must change together, since read_orders
  // prints the text at the place given by the column.
  s.order_col(3) = 3;
  s.chosen(3) = "しない"_sj;
}

// The weapon menu. Returns with a confirmed order already taken from stock.
void read_attack_order(Game& g) {
  GameState& s = g.s;
  Screen& scr = g.scr;
  // The Hedgehog marks need no reset here: the menu starts on depth charges, so the first
  // show_order clears them.
  s.charge_stern = 0;
  s.charge_starboard = 0;
  s.charge_port = 0;
  s.weapon_order_col(kWeaponRow) = 2;
  s.weapon_order_col(kChargeRow) = 2;
  s.weapon_order_col(kDepthRow) = 1;
  s.weapon_order_col(kHedgehogRow) = 3;
  s.weapon_row = kWeaponRow;
  s.weapon_col = s.weapon_order_col(kWeaponRow);
  s.weapon_confirmed = 0;
  s.chosen(kWeaponRow) = "爆雷"_sj;
  s.chosen(kChargeRow) = "左舷"_sj;
  // At this default, drop_depth_charges gets a fuse of INT(50 / 15) + 1 = 4.
  s.charge_depth = 50;
  s.chosen(kHedgehogRow) = "左側"_sj;

  draw_weapon_menu(g);
  scr.set_text_color(kTextWhiteReverse);
  g.print_at(20, 52, "兵器"_sj);
  g.print_at(20, 62, "爆雷"_sj);
  scr.set_text_color(kTextWhite);

  // The menu's rows, the depth typed on one of them included.
  const Screen::Asking asking(scr, {20, 52, 23, kTextCols});
  for (;;) {
    show_order(g);

    do {
      s.weapon_key = scr.inkey();
    } while (s.weapon_key.empty());
    // Cleared only after a key arrives, so a shortage message from the previous pass stays
    // readable until then.
    g.print_at(1, 1, Bytes(34, ' '));
    act_on_key(g, s.weapon_key);

    // Row 8 stores its label: its only "option" is the depth field.
    s.chosen(s.weapon_row) = s.menu(s.weapon_row, s.weapon_col);
    s.weapon_order_col(s.weapon_row) = s.weapon_col;

    // Drawn after the choice is stored, because draw_weapon_menu picks its rows by the chosen
    // weapon.
    draw_weapon_menu(g);
    scr.set_text_color(kTextWhiteReverse);
    if (s.weapon_row != kDepthRow) {
      g.print_at(14 + s.weapon_row, 52, s.menu(s.weapon_row, 1));
      g.print_at(14 + s.weapon_row, option_column(s.weapon_col),
                 s.menu(s.weapon_row, s.weapon_col));
    } else {
      // The depth row's column is 1, and option_column(1) is 56, so the general branch would print
      // the label again over itself, four columns to the right.
      g.print_at(22, 52, "爆発深度"_sj);
    }
    scr.set_text_color(kTextWhite);

    // Counted on every pass, so a shortage shows as soon as the mark is set, not just on Return.
    s.charges_ordered = s.charge_port + s.charge_starboard + s.charge_stern;
    s.hedgehogs_ordered = s.hedgehog_left + s.hedgehog_right;

    scr.set_text_color(kTextBlack);
    // Using up the stock is allowed: 3 marked with 3 left passes, 3 marked with 2 left is refused
    // and the menu goes on.
    if (s.charges_left < s.charges_ordered) {
      g.print_at(1, 1, "爆雷が足りません"_sj);
      s.weapon_confirmed = 0;
    }
    if (s.hedgehogs_left < s.hedgehogs_ordered) {
      g.print_at(1, 1, "ヘッジホッグが足りません"_sj);
      s.weapon_confirmed = 0;
    }
    scr.set_text_color(kTextWhite);

    if (s.weapon_confirmed == 1) {
      // Both stocks can be reduced without asking which weapon was chosen, as the other weapon's
      // count is 0.
      s.hedgehogs_left -= s.hedgehogs_ordered;
      s.charges_left -= s.charges_ordered;
      return;
    }
  }
}

}  // namespace escort
