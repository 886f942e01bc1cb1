#include "records/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace escort {

namespace {

// Whole values without a decimal point; anything else in a short plain form.
std::string number_text(float v) {
  if (v == 0) return "0";  // also -0
  char buf[64];
  auto format = std::isfinite(v) && v == std::trunc(v) ? std::chars_format::fixed
                                                       : std::chars_format::general;
  auto res = std::to_chars(buf, buf + sizeof buf, v, format);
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

std::string result_line(float turns, float charges, float hedgehogs, float damage1, float damage2) {
  return number_text(turns) + "," + number_text(charges) + "," + number_text(hedgehogs) + "," +
         number_text(damage1) + "," + number_text(damage2) + "\r\n";
}

std::vector<ResultRecord> parse_results(std::string_view b) {
  std::vector<ResultRecord> out;
  std::size_t p = 0;
  for (;;) {
    // The end of the file is tested only before a record starts; blanks and
    // line ends after the last record are the end of the file too.
    std::size_t q = p;
    while (q < b.size() && is_blank(b[q])) ++q;
    if (q == b.size()) break;
    ResultRecord r;
    r.turns = read_item(b, p);
    r.charges = read_item(b, p);
    r.hedgehogs = read_item(b, p);
    r.damage1 = read_item(b, p);
    r.damage2 = read_item(b, p);
    out.push_back(r);
  }
  return out;
}

std::vector<ResultRecord> read_results() {
  int fd = ::open(kResultsFile, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT) throw FatalError{53};
    if (err == EACCES || err == EPERM) throw FatalError{70};
    if (err == ENOTDIR) throw FatalError{76};
    throw FatalError{57};
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string bytes;
  char buf[65536];
  for (;;) {
    // A device that never ends (a link to /dev/zero or /dev/full) must not
    // eat the memory: no results file of this game comes near this size.
    if (bytes.size() > kMaxResultsBytes) {
      ::close(fd);
      throw FatalError{regular ? 7 : 57};
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw FatalError{57};
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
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

// The whole line goes out in one append, is synced and closed; every failure
// is a fatal error, never a silent loss.
void store_result(Game& g) {
  GameState& s = g.s;
  float damage1 = 100 - s.uboat_hp(1) * 20;
  float damage2 = 100 - s.uboat_hp(2) * 20;
  std::string line = result_line(s.turn, s.charges_left, s.hedgehogs_left, damage1, damage2);

  int fd = ::open(kResultsFile, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM))
    fd = ::open(kResultsFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw FatalError{store_error_number(errno)};
  struct stat before {};
  bool sized = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  // A file whose last line has no line end (cut short or edited by hand)
  // would glue this result onto it and spoil both: end that line first.
  if (sized && before.st_size > 0) {
    char last = '\n';
    if (::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') line.insert(0, "\r\n");
  }
  ssize_t n;
  do {
    n = ::write(fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0 || static_cast<std::size_t>(n) != line.size()) {
    // A short write leaves no room for the rest: the disk is full.
    int number = n < 0 ? store_error_number(errno) : 61;
    // A line cut short would make every later start stop with error 62:
    // take back what went out, so the file holds what it held before. Where
    // that is not allowed either (an append-only file) the error stands.
    if (n > 0 && sized) {
      int untouched = ::ftruncate(fd, before.st_size);
      static_cast<void>(untouched);
    }
    ::close(fd);
    throw FatalError{number};
  }
  // A file that cannot be synced (a device, a pipe) has nothing to sync.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    int number = store_error_number(errno);
    ::close(fd);
    throw FatalError{number};
  }
  if (::close(fd) != 0 && errno != EINTR) throw FatalError{store_error_number(errno)};
}

}  // namespace escort
