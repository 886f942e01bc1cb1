#include "screen/screen.h"

namespace escort {

// Placeholder bodies: the screen model is being built.
Screen::Screen(Host& host) : host_(host) {}
void Screen::init_screen() {}
void Screen::locate(double, double) {}
void Screen::set_text_color(double) {}
void Screen::print_line(std::string_view) {}
void Screen::print_number(double, Ending) {}
void Screen::print_using(std::string_view, std::initializer_list<Item>) {}
void Screen::clear_text() {}
void Screen::clear_screen() {}
void Screen::set_view(double, double, double, double, int, int) {}
void Screen::set_window(float, float, float, float) {}
void Screen::draw_line(float, float, float, float, int) {}
void Screen::draw_box(float, float, float, float, int) {}
void Screen::fill_box(float, float, float, float, int) {}
void Screen::draw_circle(float, float, float, int) {}
void Screen::paint(float, float, int, int) {}
void Screen::paint_tile(float, float, std::string_view, int) {}
Bytes Screen::inkey() { return {}; }
Bytes Screen::input_text(std::string_view) { return {}; }
double Screen::input_number(std::string_view, NumberKind, bool) { return 0; }
void Screen::beep() {}
void Screen::pause(int, std::int32_t) {}
float Screen::rnd() { return 0; }
void Screen::randomize(double) {}
std::string Screen::clock_text() { return "00:00:00"; }
void Screen::end_program() { throw ProgramExit{0}; }
void Screen::fatal_error(int number) { throw FatalError{number}; }
void Screen::report_fatal(int) {}
void Screen::clear_dirty() const {}

}  // namespace escort
