// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/command_menu.h"

#include "display/battle_display.h"
#include "game/battle.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// Prints a menu cell unless it is empty.
void print_cell(Game& g, float row, float col, const Bytes& text) {
  if (!text.empty()) g.print_at(row, col, text);
}

void blank_menu_area(Game& g) {
  static const Bytes blanks(28, ' ');
  for (int row = 20; row <= 24; ++row) g.print_at(row, 52, blanks);
}

}  // namespace

// Fills the texts of the command menu (rows 1..5) and the weapon menu (6..9).
void setup_command_menu(Game& g) {
  auto& s = g.s;
  static const char* const kTexts[9][4] = {
      {"進路変更", "左舵", "直進", "右舵"},
      {"速度変更", "減速", "維持", "増速"},
      {"攻撃", "する", "しない", ""},
      {"防御", "する", "しない", ""},
      {"終了", "", "", ""},
      {"兵器", "爆雷", "ヘッジホッグ", ""},
      {"爆雷", "左舷", "艦尾", "右舷"},
      {"爆発深度", "", "", ""},
      {"ヘッジホッグ", "", "左側", "右側"},
  };
  for (int row = 1; row <= 9; ++row)
    for (int col = 1; col <= 4; ++col) s.menu(row, col) = sjis(kTexts[row - 1][col - 1]);
  for (int row = 1; row <= 4; ++row) s.order_col(row) = 3;
}

// Draws the command menu in the current text colour; the attack and defence
// rows are left out while they are hidden.
void draw_command_menu(Game& g) {
  auto& s = g.s;
  blank_menu_area(g);
  for (int row = 1; row <= 2; ++row) {
    print_cell(g, 19 + row, 52, s.menu(row, 1));
    for (int col = 2; col <= 4; ++col)
      print_cell(g, 19 + row, option_column(col), s.menu(row, col));
  }
  if (s.attack_busy == 0) {
    print_cell(g, 22, 52, s.menu(3, 1));
    print_cell(g, 22, 62, s.menu(3, 2));
    print_cell(g, 22, 68, s.menu(3, 3));
  }
  if (s.defense_active == 0) {
    print_cell(g, 23, 52, s.menu(4, 1));
    print_cell(g, 23, 62, s.menu(4, 2));
    print_cell(g, 23, 68, s.menu(4, 3));
  }
  print_cell(g, 24, 52, s.menu(5, 1));
}

// Draws the weapon menu in the current text colour: the rows of the weapon
// now chosen.
void draw_weapon_menu(Game& g) {
  auto& s = g.s;
  static const Bytes kCharges = "爆雷"_sj;
  static const Bytes kHedgehog = "ヘッジホッグ"_sj;
  blank_menu_area(g);
  print_cell(g, 20, 52, s.menu(6, 1));
  print_cell(g, 20, 62, s.menu(6, 2));
  print_cell(g, 20, 68, s.menu(6, 3));
  if (s.chosen(6) == kCharges) {
    print_cell(g, 21, 52, s.menu(7, 1));
    print_cell(g, 21, 62, s.menu(7, 2));
    print_cell(g, 21, 68, s.menu(7, 3));
    print_cell(g, 21, 74, s.menu(7, 4));
    print_cell(g, 22, 52, s.menu(8, 1));
  } else if (s.chosen(6) == kHedgehog) {
    print_cell(g, 23, 52, s.menu(9, 1));
    print_cell(g, 23, 68, s.menu(9, 3));
    print_cell(g, 23, 74, s.menu(9, 4));
  }
}

// The orders of one turn: cursor keys move over the menu and change a row's
// order at once, 4/6/8/2 scroll the plot, Return confirms (or, on the end
// row, ends the battle).
void read_orders(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  static const Bytes kDo = "する"_sj;
  static const Bytes kDont = "しない"_sj;

  s.orders_confirmed = 0;
  draw_command_menu(g);
  // The cursor was left on a row that is hidden now.
  if ((s.attack_busy == 1 && s.cursor_row == 3) || (s.defense_active == 1 && s.cursor_row == 4)) {
    s.cursor_row = 1;
    s.cursor_col = s.order_col(1);
  }
  // The cursor's row name in reverse video.
  scr.set_text_color(kTextWhiteReverse);
  g.print_at(19 + s.cursor_row, 52, s.menu(s.cursor_row, 1));
  scr.set_text_color(kTextWhite);

  for (;;) {
    // The standing orders.
    scr.set_text_color(kTextWhiteReverse);
    for (int row = 1; row <= 3; ++row) {
      if (row == 3 && s.attack_busy == 1) continue;
      g.print_at(19 + row, option_column(s.order_col(row)), s.chosen(row));
    }
    if (s.defense_active == 0) g.print_at(23, option_column(s.order_col(4)), s.chosen(4));
    scr.set_text_color(kTextWhite);

    {
      const Screen::Asking asking(scr, {20, 52, 24, kTextCols});
      do {
        s.menu_key = scr.inkey();
      } while (s.menu_key.empty());
    }

    const Bytes& key = s.menu_key;
    if (key == kKeyUp) {
      s.cursor_row -= 1;
      if (s.cursor_row < 1) s.cursor_row = 1;
      if (s.defense_active == 1 && s.cursor_row == 4) s.cursor_row = 3;
      if (s.attack_busy == 1 && s.cursor_row == 3) s.cursor_row = 2;
      s.cursor_col = s.order_col(s.cursor_row);
    } else if (key == kKeyDown) {
      s.cursor_row += 1;
      if (s.cursor_row > 5) s.cursor_row = 5;
      if (s.attack_busy == 1 && s.cursor_row == 3) s.cursor_row = 4;
      if (s.defense_active == 1 && s.cursor_row == 4) s.cursor_row = 5;
      s.cursor_col = s.order_col(s.cursor_row);
    } else if (key == kKeyLeft) {
      s.cursor_col -= 1;
      if (s.cursor_row == 5)
        s.cursor_col = 1;
      else if (s.cursor_col < 2)
        s.cursor_col = 2;
    } else if (key == kKeyRight) {
      s.cursor_col += 1;
      if (s.cursor_row == 5)
        s.cursor_col = 1;
      else if (s.cursor_row <= 2 && s.cursor_col > 4)
        s.cursor_col = 4;
      else if (s.cursor_row >= 3 && s.cursor_col > 3)
        s.cursor_col = 3;
    } else if (key == kKeyReturn) {
      if (s.cursor_row == 5) goto_end_battle(g);
      s.orders_confirmed = 1;
    } else if (key == "4") {
      s.plot_page_x -= 1;
      if (s.plot_page_x < -7) s.plot_page_x = -7;
      draw_tactical_plot(g);
    } else if (key == "6") {
      s.plot_page_x += 1;
      if (s.plot_page_x > 7) s.plot_page_x = 7;
      draw_tactical_plot(g);
    } else if (key == "8") {
      s.plot_page_y -= 1;
      if (s.plot_page_y < -7) s.plot_page_y = -7;
      draw_tactical_plot(g);
    } else if (key == "2") {
      s.plot_page_y += 1;
      if (s.plot_page_y > 7) s.plot_page_y = 7;
      draw_tactical_plot(g);
    }

    // The menu again, the cursor's row name and option in reverse video.
    draw_command_menu(g);
    if (s.cursor_row != 5) {
      scr.set_text_color(kTextWhiteReverse);
      g.print_at(19 + s.cursor_row, 52, s.menu(s.cursor_row, 1));
      g.print_at(19 + s.cursor_row, option_column(s.cursor_col),
                 s.menu(s.cursor_row, s.cursor_col));
      scr.set_text_color(kTextWhite);
    }
    // A sideways move is the row's new order at once.
    s.chosen(s.cursor_row) = s.menu(s.cursor_row, s.cursor_col);
    s.order_col(s.cursor_row) = s.cursor_col;
    if (s.cursor_row == 5) {
      scr.set_text_color(kTextWhiteReverse);
      g.print_at(24, 52, s.menu(5, 1));
      scr.set_text_color(kTextWhite);
    }
    // A defence order is taken only when the input is confirmed.
    if (s.orders_confirmed == 1) {
      if (s.chosen(4) == kDo) {
        s.defense_active = 1;
        s.order_col(4) = 3;
        s.chosen(4) = kDont;
      }
      return;
    }
  }
}

// The rudder and speed orders, obeyed every turn until they are changed.
void apply_standing_orders(Game& g) {
  auto& s = g.s;
  static const Bytes kPort = "左舵"_sj;
  static const Bytes kStarboard = "右舵"_sj;
  static const Bytes kFaster = "増速"_sj;
  static const Bytes kSlower = "減速"_sj;

  if (s.chosen(1) == kPort) s.destroyer_heading -= 15;
  if (s.chosen(1) == kStarboard) s.destroyer_heading += 15;
  // Only these two values are wrapped, so both -180 and 180 occur.
  if (s.destroyer_heading == -195) s.destroyer_heading = 165;
  if (s.destroyer_heading == 195) s.destroyer_heading = -165;

  if (s.chosen(2) == kFaster) s.destroyer_speed += 2;
  if (s.chosen(2) == kSlower) s.destroyer_speed -= 2;
  if (s.destroyer_speed < 0) s.destroyer_speed = 0;
  if (s.destroyer_speed > 21) s.destroyer_speed = 21;
}

}  // namespace escort
