// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "scenario.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "in_temp_dir.h"
#include "screen/text_codec.h"

namespace escort::testing {

namespace {

// An absent file gives nullopt and an empty one an empty string, so callers can tell the two
// apart. Binary mode keeps the bytes as they are.
std::optional<std::string> slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream buffers, so the flush must come before the check: a failed open, write or flush then
// all end in the same exception.
void spit(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + p.string());
}

// A trailing newline adds no empty line and a last line without one still counts: "a\nb\n" and
// "a\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the binary in dir with stdout and stderr to files; the exit status.
int run_in(const std::filesystem::path& dir, const std::vector<std::string>& args,
           const RunOptions& options, long& max_rss_kb) {
  std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  // The child leaves by _exit, never by return or exit, so that the test program's buffers and
  // exit handlers do not run a second time. Status 126 means the setup here failed, 127 that the
  // program did not start.
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    // This comes after chdir, so a relative stdout_path is taken from the run's directory.
    int o = open(options.stdout_path.empty() ? out.c_str() : options.stdout_path.c_str(),
                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A program that reads standard input meets end of file at once instead of waiting on the
    // tester's terminal.
    int n = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || n < 0) _exit(126);
    dup2(n, 0);
    dup2(o, 1);
    // The pipe takes the place of the file just put on descriptor 1. With both original ends
    // closed no reader is left, so a write fails with SIGPIPE or EPIPE.
    if (int ends[2]; options.stdout_unread_pipe && pipe(ends) == 0) {
      dup2(ends[1], 1);
      close(ends[0]);
      close(ends[1]);
    }
    dup2(e, 2);
    // Removal comes first, so a name in both lists ends up set.
    for (const std::string& name : options.unset_env) unsetenv(name.c_str());
    for (const auto& [name, value] : options.set_env) setenv(name.c_str(), value.c_str(), 1);
    if (options.address_space) {
      // A limit beyond what rlim_t holds (32-bit systems) is no limit.
      const rlim_t most = options.address_space > std::numeric_limits<rlim_t>::max()
                              ? RLIM_INFINITY
                              : static_cast<rlim_t>(options.address_space);
      // Soft and hard limit are equal, and both survive the exec, so they bind the program and not
      // the test process.
      rlimit limit{most, most};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    exec_program(args);
    _exit(127);
  }
  const auto started = std::chrono::steady_clock::now();
  auto deadline = started + std::chrono::seconds(options.timeout_s);
  bool terminated = false;
  int wstatus = 0;
  rusage usage{};
  for (;;) {
    // WNOHANG returns 0 while the child still runs, which lets the loop watch the clock. wait4
    // also fills in the usage of this one child.
    pid_t r = wait4(pid, &wstatus, WNOHANG, &usage);
    if (r == pid) break;
    if (r < 0) return -1;
    // Sent once. The loop then goes on, so a program that catches SIGTERM can still finish with a
    // status of its own, within the same deadline.
    if (options.terminate_after_ms && !terminated &&
        std::chrono::steady_clock::now() >
            started + std::chrono::milliseconds(options.terminate_after_ms)) {
      kill(pid, SIGTERM);
      terminated = true;
    }
    // SIGKILL cannot be caught, so the blocking waitpid soon returns and leaves no zombie.
    // max_rss_kb is not written on this path and stays at -1.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      ADD_FAILURE() << args[0] << " took longer than " << options.timeout_s << " s; killed";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // On Linux ru_maxrss is already in kilobytes.
  max_rss_kb = usage.ru_maxrss;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

void exec_program(const std::vector<std::string>& args) {
  std::vector<std::string> words;
#ifdef ESCORT_EMULATOR
  // A cross build's programs run through the emulator, as ctest runs the tests.
  std::istringstream emulator(ESCORT_EMULATOR);
  // The emulator's command is split at white space and goes first, so it becomes argv[0] and the
  // program its argument.
  words.assign(std::istream_iterator<std::string>(emulator), {});
#endif
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into words itself, hence the reference; words must not change from here to
  // execv, which wants the closing null.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
}

// The destructor deletes dir, and a moved-from path is in an unspecified state, so the source must
// be cleared by hand. A field added to the class has to join this list, or a move silently resets
// it to its default.
Scenario::Scenario(Scenario&& o) noexcept
    : status(o.status),
      summary_ok(o.summary_ok),
      summary_exit(o.summary_exit),
      keys(o.keys),
      beeps(o.beeps),
      pause_counts(o.pause_counts),
      out(std::move(o.out)),
      err(std::move(o.err)),
      max_rss_kb(o.max_rss_kb),
      dir(std::move(o.dir)),
      keep_(o.keep_) {
  o.dir.clear();  // the directory has one owner
}

Scenario::~Scenario() {
  if (dir.empty()) return;
  // HasFailure covers the whole current test so far, not just this run. The leading :: is needed
  // because testing alone would name escort::testing here.
  if (keep_ || std::getenv("ESCORT_KEEP_SCENARIOS") || ::testing::Test::HasFailure()) {
    std::fprintf(stderr, "scenario kept in %s\n", dir.c_str());
    return;
  }
  // The error_code form does not throw on a file that cannot be removed; an exception leaving a
  // destructor would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

bool Scenario::has_snapshot(const std::string& name) const {
  return std::filesystem::exists(snap_dir() / (name + ".txt"));
}

std::vector<std::string> Scenario::text(const std::string& name) const {
  std::optional<std::string> s = slurp(snap_dir() / (name + ".txt"));
  if (!s) {
    ADD_FAILURE() << "no snapshot " << name << " (stderr: " << err << ")";
    // ADD_FAILURE does not stop the test, so the caller still gets 25 rows to index.
    return std::vector<std::string>(25);
  }
  return lines_of(*s);
}

std::string Scenario::row(const std::string& name, int r) const {
  std::vector<std::string> t = text(name);
  if (r < 1 || r > static_cast<int>(t.size())) {
    ADD_FAILURE() << "no row " << r << " in snapshot " << name;
    return {};
  }
  return t[r - 1];
}

std::string Scenario::text_at(const std::string& name, int r, int col, int width) const {
  // In Shift JIS a character has as many bytes as it has columns, so columns can be cut as bytes:
  // column 16, width 12 is substr(15, 12), six double-byte characters.
  Bytes line = sjis(row(name, r));
  line.resize(80, ' ');
  if (col < 1 || width < 0 || col - 1 + width > 80) {
    ADD_FAILURE() << "columns " << col << "+" << width << " are off the screen";
    return {};
  }
  return utf8_of(line.substr(col - 1, width));
}

std::vector<std::string> Scenario::attr(const std::string& name) const {
  std::optional<std::string> s = slurp(snap_dir() / (name + ".attr"));
  if (!s) {
    ADD_FAILURE() << "no snapshot " << name;
    return std::vector<std::string>(25, std::string(80, '0'));
  }
  return lines_of(*s);
}

int Scenario::attr_at(const std::string& name, int r, int col) const {
  std::vector<std::string> a = attr(name);
  if (r < 1 || r > static_cast<int>(a.size()) || col < 1 ||
      col > static_cast<int>(a[r - 1].size())) {
    ADD_FAILURE() << "no cell " << r << "," << col << " in " << name << ".attr";
    return -1;
  }
  char d = a[r - 1][col - 1];
  // Digits run 0-9, then letters from a: '9' is 9, 'a' is 10 and 'v' is 31.
  return d <= '9' ? d - '0' : d - 'a' + 10;
}

std::filesystem::path Scenario::png_path(const std::string& name) const {
  return snap_dir() / (name + ".png");
}

std::optional<std::string> Scenario::kiroku() const { return slurp(dir / "KIROKU.DAT"); }

namespace {

// The scenario comes in by value and goes out by move, so if run_in throws, its destructor still
// deals with the directory.
Scenario run_with(Scenario s, const std::string& path, const std::vector<std::string>& args,
                  const RunOptions& options) {
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  s.status = run_in(s.dir, argv, options, s.max_rss_kb);
  s.out = slurp(s.dir / "stdout.txt").value_or("");
  s.err = slurp(s.dir / "stderr.txt").value_or("");
  std::vector<std::string> lines = lines_of(s.out);
  // More than one line, or none, leaves summary_ok false and the four numbers at -1.
  if (lines.size() == 1) {
    int n = std::sscanf(lines[0].c_str(), "exit=%d keys=%lld beeps=%lld pause_counts=%lld",
                        &s.summary_exit, &s.keys, &s.beeps, &s.pause_counts);
    s.summary_ok = n == 4;
  }
  return s;
}

}  // namespace

Scenario run_headless(const std::string& keys, const std::string& clock,
                      std::optional<std::string> kiroku, int timeout_s) {
  return run_headless_with({}, keys, clock, std::move(kiroku), timeout_s);
}

Scenario run_headless_with(const std::vector<std::string>& more, const std::string& keys,
                           const std::string& clock, std::optional<std::string> kiroku,
                           int timeout_s) {
  Scenario s;
  s.dir = make_temp_dir("escort-scenario");
  spit(s.dir / "keys.txt", keys);
  if (kiroku) spit(s.dir / "KIROKU.DAT", *kiroku);
  // The names are relative because run_in enters s.dir before the program starts; "snaps" must
  // agree with Scenario::snap_dir().
  std::vector<std::string> args{"--keys", "keys.txt", "--clock", clock, "--snap-dir", "snaps"};
  args.insert(args.end(), more.begin(), more.end());
  RunOptions options;
  options.timeout_s = timeout_s;
  return run_with(std::move(s), ESCORT_HEADLESS, args, options);
}

Scenario run_headless_args(const std::vector<std::string>& args, int timeout_s) {
  RunOptions options;
  options.timeout_s = timeout_s;
  return run_program(ESCORT_HEADLESS, args, options);
}

Scenario run_program(const std::string& path, const std::vector<std::string>& args,
                     const RunOptions& options) {
  Scenario s;
  s.dir = make_temp_dir("escort-scenario");
  for (const auto& [name, bytes] : options.files) spit(s.dir / name, bytes);
  return run_with(std::move(s), path, args, options);
}

std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start < text.size();) {
    // On a last line without a newline find gives npos, and min turns that into the text's length.
    // For "ab\nabcd" the widths are 2 and 7 - 3 = 4.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

}  // namespace escort::testing
