// The program's own writes on standard output where the reader has gone: the
// write fails with the system's words, and no SIGPIPE ends the process. The
// signal's disposition stays the default that ends a process, as a caller
// that left it so would have it.
#include "host/standard_streams.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Standard output on a pipe whose read end is closed, for one scope.
class OutputIntoADeadPipe {
 public:
  OutputIntoADeadPipe() {
    int ends[2];
    if (pipe(ends) != 0) return;
    close(ends[0]);
    saved_ = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
  }
  ~OutputIntoADeadPipe() {
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  OutputIntoADeadPipe(const OutputIntoADeadPipe&) = delete;
  OutputIntoADeadPipe& operator=(const OutputIntoADeadPipe&) = delete;
  bool ready() const { return saved_ >= 0; }

 private:
  int saved_ = -1;
};

TEST(StandardStreams, AReaderThatHasGoneIsAFailedWriteNotTheEnd) {
  struct sigaction previous {};
  struct sigaction fatal {};
  fatal.sa_handler = SIG_DFL;
  sigemptyset(&fatal.sa_mask);
  ASSERT_EQ(sigaction(SIGPIPE, &fatal, &previous), 0);
  std::string why;
  {
    OutputIntoADeadPipe deadPipe;
    ASSERT_TRUE(deadPipe.ready());
    why = host::writeStandardOutput("Datei: /srv/a.fdb\nErgebnis: korrigiert\n");
  }
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_EQ(why, std::strerror(EPIPE));
  // Nothing of it is left pending for the process either.
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(StandardStreams, WrittenWholeIsNoFailure) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int saved = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  close(ends[1]);
  const std::string text = "Datei: /srv/M\xC3\xBCller.fdb\nErgebnis: korrigiert\n";
  const std::string why = host::writeStandardOutput(text);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string read(text.size() + 8, '\0');
  const ssize_t got = ::read(ends[0], read.data(), read.size());
  close(ends[0]);
  EXPECT_EQ(why, "");
  ASSERT_GT(got, 0);
  read.resize(static_cast<std::size_t>(got));
  EXPECT_EQ(read, text);
}

}  // namespace
