/*
 * Turns the text of a key script into a flat list of steps, and a time of day into a LocalTime.
 * The text is cut into lines, and each line that is neither empty nor a comment adds its keys and
 * snapshots to one shared list in order. Line ends add no step, so Return comes only from its
 * token. The first mistake throws KeyScriptError with its line number, and no partial list is
 * returned.
 */
#include "platform/headless_script.h"

namespace escort {

namespace {

bool valid_snapshot_name(std::string_view name) {
  // The name becomes part of a file name. With no leading dot and no slash allowed, it can neither
  // be ".." nor lead into another directory.
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

ScriptStep key_step(KeyCode code, char ch = 0) { return {false, Key{code, ch}, {}}; }

// The steps of one line that is not a comment.
void parse_line(std::string_view line, int number, std::vector<ScriptStep>& steps) {
  for (std::size_t i = 0; i < line.size();) {
    auto c = static_cast<unsigned char>(line[i]);
    // Tabs may space out a line without typing anything; a plain space, by contrast, is a key,
    // even at the end of a line.
    if (c == '\t') {
      ++i;
      continue;
    }
    if (c == '<') {
      std::size_t end = line.find('>', i);
      if (end == std::string_view::npos) throw KeyScriptError(number, "a '<' without its '>'");
      std::string_view token = line.substr(i + 1, end - i - 1);
      // Moved past the '>' before the token is looked at, so every branch below resumes at the
      // right place.
      i = end + 1;
      if (token == "RET")
        steps.push_back(key_step(KeyCode::Return));
      else if (token == "UP")
        steps.push_back(key_step(KeyCode::Up));
      else if (token == "DOWN")
        steps.push_back(key_step(KeyCode::Down));
      else if (token == "LEFT")
        steps.push_back(key_step(KeyCode::Left));
      else if (token == "RIGHT")
        steps.push_back(key_step(KeyCode::Right));
      else if (token == "SP")
        steps.push_back(key_step(KeyCode::Char, ' '));
      else if (token == "BS")
        steps.push_back(key_step(KeyCode::Backspace));
      else if (token == "LT")
        steps.push_back(key_step(KeyCode::Char, '<'));
      else if (token.substr(0, 5) == "snap:") {
        std::string_view name = token.substr(5);
        if (!valid_snapshot_name(name))
          throw KeyScriptError(number, "snapshot name \"" + std::string(name) +
                                           "\": use letters, digits, '_', '-' and '.'");
        steps.push_back({true, {}, std::string(name)});
      } else {
        throw KeyScriptError(number,
                             "unknown token <" + std::string(token) + "> (a literal '<' is <LT>)");
      }
      continue;
    }
    if (c >= 0x20 && c <= 0x7E) {
      steps.push_back(key_step(KeyCode::Char, static_cast<char>(c)));
      ++i;
      continue;
    }
    // Show the whole character that no key types.
    std::size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    // The loop above added the UTF-8 continuation bytes, those of the form 10xxxxxx. For "é",
    // bytes C3 A9, n becomes 2 and the message shows the whole letter.
    throw KeyScriptError(number, "\"" + std::string(line.substr(i, n)) + "\" is not a key");
  }
}

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view utf8) {
  // A byte order mark would otherwise be reported as a character that no key types.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::vector<ScriptStep> steps;
  int number = 1;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    // '#' starts a comment only as the first character; further along, or after a tab, it is a
    // key. Skipped lines still count in number.
    if (!line.empty() && line.front() != '#') parse_line(line, number, steps);
    // A line ends with "\n", "\r\n" or a lone "\r".
    if (end < utf8.size() && utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n')
      ++end;
    // After a last line without a line end this is one past the size, which ends the loop.
    start = end + 1;
    ++number;
  }
  return steps;
}

bool parse_clock(std::string_view text, LocalTime& out) {
  // The length is checked first, so the fixed positions below exist; "9:05:00" is refused for its
  // missing zero.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  int v[3];
  for (int k = 0; k < 3; ++k) {
    // The pairs start at 0, 3 and 6: "07:30:15" gives 7, 30 and 15.
    char a = text[3 * k], b = text[3 * k + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    v[k] = (a - '0') * 10 + (b - '0');
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
  // out is written only here, so a refused text leaves it unchanged.
  out = {v[0], v[1], v[2], 0};
  return true;
}

}  // namespace escort
