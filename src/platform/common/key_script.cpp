// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/common/command_line.h"

namespace escort {

namespace {

// Only ASCII letters, digits, '_', '-' and '.' pass, and no name starts with a dot, so a name
// holds no '/' and cannot be "..". The length limit and the reserved name are checked in
// parse_line, not here.
bool valid_snapshot_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The token comes without its angle brackets and must match exactly, capitals included. Each name
// here is one that key_token writes, so the two must change together.
std::optional<Key> key_of_token(std::string_view token) {
  if (token == "RET") return Key{KeyCode::Return, 0};
  if (token == "UP") return Key{KeyCode::Up, 0};
  if (token == "DOWN") return Key{KeyCode::Down, 0};
  if (token == "LEFT") return Key{KeyCode::Left, 0};
  if (token == "RIGHT") return Key{KeyCode::Right, 0};
  if (token == "SP") return Key{KeyCode::Char, ' '};
  if (token == "BS") return Key{KeyCode::Backspace, 0};
  if (token == "LT") return Key{KeyCode::Char, '<'};
  return std::nullopt;
}

// Whether text (what follows a '<') can begin a token that the script
// knows, as what is left of one cut off at the end of a recording.
bool starts_a_token(std::string_view text) {
  // substr stops at the key's end, so "RI" matches RIGHT and "RETX" matches nothing. An empty text
  // matches at once: a lone '<' at the end counts as a cut token.
  for (std::string_view key : {"RET", "UP", "DOWN", "LEFT", "RIGHT", "SP", "BS", "LT"})
    if (key.substr(0, text.size()) == text) return true;
  for (std::string_view kind : {"snap:", "clock:"}) {
    if (text.size() < kind.size()) {
      if (kind.substr(0, text.size()) == text) return true;
      continue;
    }
    if (text.substr(0, kind.size()) != kind) continue;
    std::string_view rest = text.substr(kind.size());
    // An empty rest is a token cut just before its name. The name "final" passes here, since the
    // cut may have taken more of it.
    if (kind == "snap:") return rest.empty() || valid_snapshot_name(rest);
    // A time of day, cut: HH:MM:SS up to where it ends.
    constexpr std::string_view kShape = "00:00:00";
    if (rest.size() >= kShape.size()) return false;
    for (std::size_t k = 0; k < rest.size(); ++k)
      if (kShape[k] == ':' ? rest[k] != ':' : (rest[k] < '0' || rest[k] > '9')) return false;
    return true;
  }
  return false;
}

// The steps of one line that is not a comment; at_end when nothing, not
// even a line end, follows it.
void parse_line(std::string_view line, int number, bool at_end, KeyScript& script) {
  // No step in the loop header: each branch moves i past what it took, or leaves the function.
  for (std::size_t i = 0; i < line.size();) {
    auto c = static_cast<unsigned char>(line[i]);
    if (c == '\t') {
      ++i;
      continue;
    }
    if (c == '<') {
      std::size_t end = line.find('>', i);
      if (end == std::string_view::npos) {
        // Only the last line, without a line end, may stop inside a token. Steps already taken
        // from it stay: "<UP><RI" gives the Up key and a cut token "<RI".
        if (at_end && starts_a_token(line.substr(i + 1))) {
          script.cut = ScriptCut{number, std::string(line.substr(i))};
          return;
        }
        throw KeyScriptError(number, "a '<' without its '>': " + quote_text(line.substr(i)));
      }
      // For "<UP>" end - i + 1 is 4, brackets included; dropping one character at each end leaves
      // "UP".
      std::string_view whole = line.substr(i, end - i + 1);
      std::string_view token = whole.substr(1, whole.size() - 2);
      i = end + 1;
      if (std::optional<Key> key = key_of_token(token)) {
        script.steps.push_back({StepKind::Key, *key});
      } else if (token.substr(0, 5) == "snap:") {
        std::string_view name = token.substr(5);
        if (!valid_snapshot_name(name))
          throw KeyScriptError(number, "snapshot name " + quote_text(name) +
                                           ": use letters, digits, '_', '-' and '.'");
        if (name.size() > kMaxSnapshotName)
          throw KeyScriptError(number, "snapshot name of " + std::to_string(name.size()) +
                                           " characters: at most " +
                                           std::to_string(kMaxSnapshotName));
        if (name == "final")
          throw KeyScriptError(number, "the snapshot final is the one written at the end");
        // The step itself carries no name. The nth Snapshot step belongs to the nth entry of
        // snapshots, which ScriptPlayer::take counts on, so both are pushed together; clocks
        // follow the same rule.
        script.steps.push_back({StepKind::Snapshot, {}});
        script.snapshots.push_back({std::string(name), number});
      } else if (token.substr(0, 6) == "clock:") {
        LocalTime t;
        if (!parse_clock(token.substr(6), t))
          throw KeyScriptError(number, "clock " + quote_text(token.substr(6)) +
                                           ": use HH:MM:SS, 00:00:00 to 23:59:59");
        script.steps.push_back({StepKind::Clock, {}});
        script.clocks.push_back(t);
      } else {
        throw KeyScriptError(number,
                             "unknown token " + quote_text(whole) + " (a literal '<' is <LT>)");
      }
      continue;
    }
    if (is_key_char(c)) {
      script.steps.push_back({StepKind::Key, Key{KeyCode::Char, static_cast<char>(c)}});
      ++i;
      continue;
    }
    // Show the whole character that no key types.
    std::size_t n = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, which has at most four bytes. For C3
    // A9 n becomes 2, so the message does not quote half a character.
    while (i + n < line.size() && n < 4 && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80)
      ++n;
    throw KeyScriptError(number, quote_text(line.substr(i, n)) + " is not a key");
  }
}

// The error number is an argument, so that a caller can also report one that no system call has
// set, as read_script_file does with EISDIR.
[[noreturn]] void file_error(const std::string& what, int error) {
  throw ScriptFileError(what + ": " + std::strerror(error));
}

}  // namespace

KeyScript parse_key_script(std::string_view utf8) {
  // A byte order mark is dropped before the lines are split; otherwise it would count as part of
  // the first line and hide a '#' there.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  KeyScript script;
  // No step takes less than one byte: one allocation, no copies as it grows.
  script.steps.reserve(utf8.size());
  int number = 1;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    // Empty lines and comments are skipped but still counted, so the numbers in errors match the
    // text. An end equal to the size means that no line end follows.
    if (!line.empty() && line.front() != '#') parse_line(line, number, end == utf8.size(), script);
    // A line ends with "\n", "\r\n" or a lone "\r".
    if (end < utf8.size() && utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n')
      ++end;
    start = end + 1;
    ++number;
  }
  return script;
}

void report_script_cut(std::string_view program, std::string_view what, const KeyScript& script) {
  if (!script.cut) return;
  std::fprintf(stderr,
               "%.*s: %.*s, line %d: the script ends inside the token %s; its keys up to there "
               "are played\n",
               static_cast<int>(program.size()), program.data(), static_cast<int>(what.size()),
               what.data(), script.cut->line, quote_text(script.cut->token).c_str());
}

std::string key_token(const Key& key) {
  switch (key.code) {
    case KeyCode::Return:
      return "<RET>";
    case KeyCode::Backspace:
      return "<BS>";
    case KeyCode::Up:
      return "<UP>";
    case KeyCode::Down:
      return "<DOWN>";
    case KeyCode::Left:
      return "<LEFT>";
    case KeyCode::Right:
      return "<RIGHT>";
    case KeyCode::Char:
      break;
  }
  // A bare '<' would be read back as the start of a token.
  if (key.ch == '<') return "<LT>";
  if (key.ch == ' ') return "<SP>";
  return std::string(1, key.ch);
}

// out is written only once the whole text has passed, so a failure leaves it as it was.
bool parse_clock(std::string_view text, LocalTime& out) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  int v[3];
  for (int k = 0; k < 3; ++k) {
    // The pairs start at 0, 3 and 6: in "07:05:09" k = 1 reads '0' and '5', which gives 5.
    char a = text[3 * k], b = text[3 * k + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    v[k] = (a - '0') * 10 + (b - '0');
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
  out = {v[0], v[1], v[2], 0};
  return true;
}

std::string clock_string(const LocalTime& t) {
  char buf[16];
  // The remainders keep each field to two digits and perhaps a sign, so the text fits buf whatever
  // t holds.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

std::string read_script_file(const std::optional<std::string>& path,
                             const std::function<void(const std::string&)>& waiting) {
  const std::string what = path ? "the key script " + quote_text(*path) : "standard input";
  int fd = STDIN_FILENO;
  if (path) {
    // Opening a FIFO waits for its writer, maybe for ever: not in silence.
    if (struct stat named{}; waiting && stat(path->c_str(), &named) == 0 && S_ISFIFO(named.st_mode))
      waiting(what + " is a FIFO: waiting for a program to write it");
    // A signal can interrupt the wait for a FIFO's writer; the open is then tried again.
    do fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) file_error("cannot open " + what, errno);
  }
  // Closes the descriptor on every way out, the throws included, but leaves standard input open,
  // as it was not opened here.
  struct Closer {
    int fd;
    bool owned;
    ~Closer() {
      if (owned) close(fd);
    }
  } closer{fd, path.has_value()};

  struct stat st {};
  if (fstat(fd, &st) != 0) file_error("cannot read " + what, errno);
  if (S_ISDIR(st.st_mode)) file_error("cannot read " + what, EISDIR);
  std::string text;
  // The size is only a hint to save copies. The loop below reads to the end of the input and
  // enforces the limit itself, since a FIFO has no size to go by.
  if (S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<std::uint64_t>(st.st_size) <= kMaxScriptBytes)
    text.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      file_error("cannot read " + what, errno);
    }
    // Tested before the append, so text never grows past the limit; a script of exactly that size
    // is still accepted.
    if (text.size() + static_cast<std::size_t>(n) > kMaxScriptBytes)
      throw ScriptFileError(what + " is longer than " + std::to_string(kMaxScriptBytes >> 20) +
                            " MiB");
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

ScriptPlayer::ScriptPlayer(KeyScript script, LocalTime clock)
    : script_(std::move(script)), clock_(clock) {}

// next_ runs over all steps, the other two indexes only over their own lists. The snapshot name
// returned points into script_, so it is valid only while this player keeps its script.
std::optional<ScriptPlayer::Step> ScriptPlayer::take() {
  if (used_up()) return std::nullopt;
  const ScriptStep& s = script_.steps[next_++];
  Step step{s.kind, s.key, nullptr};
  if (s.kind == StepKind::Snapshot) step.snapshot = &script_.snapshots[next_snapshot_++].name;
  if (s.kind == StepKind::Clock) clock_ = script_.clocks[next_clock_++];
  return step;
}

// Looks ahead without using up steps, hence the local index: take still passes the same clock
// steps later. With 08:00:00, a snapshot, 09:00:00 and a key ahead, this gives 09:00:00. Taking
// the first step sets clock_ back to 08:00:00, but the next reading looks ahead again and gives
// 09:00:00.
LocalTime ScriptPlayer::read_clock() {
  // Only clock settings move on here: a snapshot waits for the next ask.
  std::size_t clock = next_clock_;
  for (std::size_t i = next_; i < script_.steps.size(); ++i) {
    if (script_.steps[i].kind == StepKind::Key) break;
    if (script_.steps[i].kind == StepKind::Clock) clock_ = script_.clocks[clock++];
  }
  return clock_;
}

}  // namespace escort
