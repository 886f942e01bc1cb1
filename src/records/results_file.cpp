// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "records/results_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "game/battle.h"
#include "screen/charconv_compat.h"

namespace escort {

namespace {

// Whole values without a decimal point; anything else in a short plain form.
std::string number_text(float v) {
  if (v == 0) return "0";  // also -0
  char buf[64];
  auto format = std::isfinite(v) && v == std::trunc(v) ? std::chars_format::fixed
                                                       : std::chars_format::general;
#if __cpp_lib_to_chars >= 201611L
  auto res = std::to_chars(buf, buf + sizeof buf, v, format);
#else
  auto res = float_to_chars(buf, buf + sizeof buf, v, format);
#endif
  return std::string(buf, res.ptr);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of an item as line input reads a number: its leading numeric
// part (sign, digits, point, exponent), 0 when it has none.
float leading_number(std::string_view item) {
  std::size_t p = 0, n = item.size();
  if (p < n && (item[p] == '+' || item[p] == '-')) ++p;
  std::size_t digits = 0;
  while (p < n && is_digit(item[p])) ++p, ++digits;
  if (p < n && item[p] == '.') {
    ++p;
    while (p < n && is_digit(item[p])) ++p, ++digits;
  }
  if (digits == 0) return 0;
  std::string text(item.substr(0, p));
  if (p < n && (item[p] == 'E' || item[p] == 'e' || item[p] == 'D' || item[p] == 'd')) {
    std::size_t q = p + 1;
    if (q < n && (item[q] == '+' || item[q] == '-')) ++q;
    if (q < n && is_digit(item[q])) {
      while (q < n && is_digit(item[q])) ++q;
      text += 'e';
      text += item.substr(p + 1, q - p - 1);
    }
  }
  double v = std::strtod(text.c_str(), nullptr);
  // Too large for a single-precision field: an overflow, as anywhere else.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) throw FatalError{6};
  return static_cast<float>(v);
}

bool ends_item(char c) { return c == ',' || c == '\r' || c == '\n'; }

// A byte order mark, as editors on Windows put before UTF-8 text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view without_byte_order_mark(std::string_view b) {
  if (b.substr(0, kByteOrderMark.size()) == kByteOrderMark) b.remove_prefix(kByteOrderMark.size());
  return b;
}

// How many items the reader finds in a line before it ends, up to five.
int items_in(std::string_view line) {
  int items = 0;
  std::size_t p = 0;
  const std::size_t n = line.size();
  while (items < 5) {
    while (p < n && is_blank(line[p])) ++p;
    if (p == n) break;
    while (p < n && !ends_item(line[p])) ++p;
    ++items;
    if (p < n && line[p] == ',') ++p;
  }
  return items;
}

// The length of an unfinished last line at the end of the text: one with no
// line end and fewer than five items. 0 when the last line is whole.
std::size_t unfinished_tail(std::string_view text) {
  const std::size_t lf = text.rfind('\n');
  const std::string_view last = lf == std::string_view::npos ? text : text.substr(lf + 1);
  const int items = items_in(last);
  return items > 0 && items < 5 ? last.size() : 0;
}

// The unfinished last line when a store killed in the middle of its write
// could have left it: no longer than a stored line and only what one holds.
// Anything else (a note typed at the end, a line of digits longer than any
// result) was never written by the game and is not its to cut: 0.
std::size_t torn_store_tail(std::string_view text) {
  const std::size_t cut = unfinished_tail(text);
  if (cut == 0 || cut > kLongestResultLine) return 0;
  const std::string_view last = text.substr(text.size() - cut);
  return last.find_first_not_of("0123456789-+.,e\r") == std::string_view::npos ? cut : 0;
}

// Closes the file however its user leaves.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Closes now; the system's error code, or 0.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Opened without waiting (a FIFO would wait for a writer for ever); anything
// but a regular file (a FIFO, a socket, a device, a directory) is a device
// fault before a byte is read or stored. Then back to plain blocking use.
void insist_on_a_regular_file(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw FatalError{57};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw FatalError{57};
}

// Another game may be storing or reading at the same time: readers share the
// file, a writer has it to itself. A file system without locks is used as it
// is. The lock is never waited for in the kernel, where the window would
// freeze: the host keeps it alive between tries, and says after a while
// that another program holds the file.
void lock(Host& host, int fd, int how) {
  constexpr int kStepMs = 10;
  bool said = false;
  for (int waited = 0;; waited += kStepMs) {
    if (::flock(fd, how | LOCK_NB) == 0) break;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) break;
    if (err != EWOULDBLOCK) throw FatalError{57};
    if (waited >= kFileInUseWaitMs) {
      if (said) host.file_in_use(kResultsFile, false);
      throw FatalError{kFileInUseError};
    }
    if (!said && waited >= kFileInUseNoticeMs) {
      host.file_in_use(kResultsFile, true);
      said = true;
    }
    host.wait_outside_us(kStepMs * 1000);
  }
  if (said) host.file_in_use(kResultsFile, false);
}

// The file's last line, from the byte after the last line end (or from the
// start) to the end, when it can be read; nothing for a file opened only for
// writing, or for a last line longer than any results file the reader takes.
std::optional<std::pair<off_t, std::string>> last_line(int fd, off_t size) {
  char buf[4096];
  off_t start = size;
  while (start > 0) {
    const off_t at =
        start > static_cast<off_t>(sizeof buf) ? start - static_cast<off_t>(sizeof buf) : 0;
    const std::size_t want = static_cast<std::size_t>(start - at);
    if (::pread(fd, buf, want, at) != static_cast<ssize_t>(want)) return std::nullopt;
    const std::size_t lf = std::string_view(buf, want).rfind('\n');
    if (lf != std::string_view::npos) {
      start = at + static_cast<off_t>(lf) + 1;
      break;
    }
    start = at;
    if (size - start > static_cast<off_t>(kMaxResultsBytes)) return std::nullopt;
  }
  std::string line(static_cast<std::size_t>(size - start), '\0');
  if (!line.empty() &&
      ::pread(fd, line.data(), line.size(), start) != static_cast<ssize_t>(line.size()))
    return std::nullopt;
  return std::make_pair(start, std::move(line));
}

// Reads the next number of a record from position p. Blanks and line ends
// before it are skipped; a comma or a line end ends it.
float read_item(std::string_view b, std::size_t& pos) {
  // A local index: stores through pos could alias the bytes being read.
  const std::size_t n = b.size();
  std::size_t p = pos;
  while (p < n && is_blank(b[p])) ++p;
  if (p == n) throw FatalError{62};  // the record is cut short
  const std::size_t start = p;
  // What the results file holds: a short whole number, exact as it stands,
  // read in the same pass that finds the item's end.
  if (b[p] == '+' || b[p] == '-') ++p;
  const std::size_t first_digit = p;
  std::uint64_t whole = 0;
  while (p < n && is_digit(b[p])) whole = whole * 10 + static_cast<unsigned>(b[p++] - '0');
  const std::size_t digits = p - first_digit;
  float v;
  if (digits >= 1 && digits <= 15 && (p == n || ends_item(b[p]))) {
    const double d = static_cast<double>(whole);
    v = static_cast<float>(b[start] == '-' ? -d : d);
  } else {
    while (p < n && !ends_item(b[p])) ++p;
    v = leading_number(b.substr(start, p - start));
  }
  if (p < n && b[p] == ',') ++p;
  pos = p;
  return v;
}

}  // namespace

std::string result_line(const BattleResult& r) {
  return number_text(r.turns) + "," + number_text(r.charges) + "," + number_text(r.hedgehogs) +
         "," + number_text(r.damage1) + "," + number_text(r.damage2) + "\r\n";
}

std::vector<BattleResult> parse_results(std::string_view bytes) {
  std::string_view b = without_byte_order_mark(bytes);
  b.remove_suffix(unfinished_tail(b));
  std::vector<BattleResult> out;
  std::size_t p = 0;
  for (;;) {
    // The end of the file is tested only before a record starts; blanks and
    // line ends after the last record are the end of the file too.
    std::size_t q = p;
    while (q < b.size() && is_blank(b[q])) ++q;
    if (q == b.size()) break;
    BattleResult r;
    r.turns = read_item(b, p);
    r.charges = read_item(b, p);
    r.hedgehogs = read_item(b, p);
    r.damage1 = read_item(b, p);
    r.damage2 = read_item(b, p);
    out.push_back(r);
  }
  return out;
}

namespace {

// O_NOFOLLOW when the file may not be a link.
int link_flag(ResultsLink link) { return link == ResultsLink::kRefused ? O_NOFOLLOW : 0; }

}  // namespace

std::vector<BattleResult> read_results(Host& host, ResultsLink link) {
  OpenFile file(::open(kResultsFile, O_RDONLY | O_CLOEXEC | O_NONBLOCK | link_flag(link)));
  if (file.fd() < 0) {
    int err = errno;
    if (err == ENOENT) throw FatalError{53};
    if (err == EACCES || err == EPERM) throw FatalError{70};
    if (err == ENOTDIR) throw FatalError{76};
    throw FatalError{57};
  }
  insist_on_a_regular_file(file.fd());
  lock(host, file.fd(), LOCK_SH);
  std::string bytes;
  char buf[65536];
  for (;;) {
    // A file that grows without end must not eat the memory: no results
    // file of this game comes near this size.
    if (bytes.size() > kMaxResultsBytes) throw FatalError{7};
    ssize_t n = ::read(file.fd(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FatalError{57};
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  file.close();
  return parse_results(bytes);
}

int store_error_number(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return 61;
    case EROFS:
    case EACCES:
    case EPERM:
      return 70;
    case ENOENT:
    case ENOTDIR:
      return 76;
    default:
      return 57;
  }
}

namespace {

// The whole line goes out in one append, is synced and closed, all under the
// file's lock; every failure is a fatal error, never a silent loss.
void append_result(Host& host, std::string line, ResultsLink link) {
  const int kFlags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | link_flag(link);
  int fd = ::open(kResultsFile, O_RDWR | kFlags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM))
    fd = ::open(kResultsFile, O_WRONLY | kFlags, 0666);
  if (fd < 0) throw FatalError{store_error_number(errno)};
  OpenFile file(fd);
  insist_on_a_regular_file(fd);
  // From the look at the last line to the sync, no other game may write.
  lock(host, fd, LOCK_EX);
  struct stat before {};
  if (::fstat(fd, &before) != 0) throw FatalError{57};
  off_t size = before.st_size;
  if (std::optional<std::pair<off_t, std::string>> last = last_line(fd, size)) {
    std::string_view text = last->second;
    if (last->first == 0) text = without_byte_order_mark(text);
    if (std::size_t cut = torn_store_tail(text)) {
      // A store killed in the middle of its line: cut that off, so the file
      // ends with a whole line again.
      size -= static_cast<off_t>(cut);
      if (::ftruncate(fd, size) != 0) throw FatalError{store_error_number(errno)};
    } else if (!text.empty() && text.back() != '\n') {
      // A last line without its line end (a record or a note edited by
      // hand) would have this result glued onto it: end that line first.
      line.insert(0, "\r\n");
    }
  }
  ssize_t n;
  do {
    n = ::write(fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0 || static_cast<std::size_t>(n) != line.size()) {
    // A short write leaves no room for the rest: the disk is full.
    int number = n < 0 ? store_error_number(errno) : 61;
    // Take back what went out, so the file holds what it held before. Where
    // that is not allowed either (an append-only file) the error stands.
    if (n > 0) {
      int untouched = ::ftruncate(fd, size);
      static_cast<void>(untouched);
    }
    throw FatalError{number};
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    throw FatalError{store_error_number(errno)};
  if (int err = file.close(); err != 0 && err != EINTR) throw FatalError{store_error_number(err)};
}

}  // namespace

void store_result(Game& g) {
  append_result(g.scr.host(), result_line(battle_result(g.s)), g.results_link);
  g.decided.reset();
}

void store_decided_result(Game& g) {
  if (!g.decided) return;
  append_result(g.scr.host(), result_line(*g.decided), g.results_link);
  g.decided.reset();
}

}  // namespace escort
