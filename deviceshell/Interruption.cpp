#include "deviceshell/Interruption.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace deviceshell {
namespace {

// SIGHUP: the terminal the shell runs in was closed.
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may touch nothing but lock-free atomics and write(): these are its only state.
std::atomic<int> caughtSignal{0};
// The pipe's write end; the read end becomes readable once a signal came.
std::atomic<int> wakeWriter{-1};
int wakeReader = -1;

static_assert(std::atomic<int>::is_always_lock_free);

void noteSignal(int number) {
  const int savedErrno = errno;
  caughtSignal.store(number);
  const char byte = 1;
  // Full or closed: a reader is woken already, or there is none.
  [[maybe_unused]] const auto written = ::write(wakeWriter.load(), &byte, 1);
  errno = savedErrno;
}

std::array<struct sigaction, kSignals.size()> replacedHandlers;
sigset_t replacedMask;

}  // namespace

Interruption::Interruption() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the interruption pipe");
  wakeReader = ends[0];
  wakeWriter.store(ends[1]);
  caughtSignal.store(0);
  struct sigaction action = {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call of the main thread returns with EINTR and sees the signal.
  action.sa_flags = 0;
  for (std::size_t at = 0; at < kSignals.size(); ++at) ::sigaction(kSignals[at], &action, &replacedHandlers[at]);
  // A parent that blocked them would otherwise keep them from this process for good.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int number : kSignals) sigaddset(&signals, number);
  ::pthread_sigmask(SIG_UNBLOCK, &signals, &replacedMask);
}

Interruption::~Interruption() {
  ::pthread_sigmask(SIG_SETMASK, &replacedMask, nullptr);
  for (std::size_t at = 0; at < kSignals.size(); ++at) ::sigaction(kSignals[at], &replacedHandlers[at], nullptr);
  ::close(wakeWriter.exchange(-1));
  ::close(wakeReader);
  wakeReader = -1;
}

int Interruption::signal() { return caughtSignal.load(); }

bool Interruption::waitForInput(int descriptor) {
  pollfd watched[] = {{descriptor, POLLIN, 0}, {wakeReader, POLLIN, 0}};
  while (signal() == 0) {
    const int ready = ::poll(watched, wakeReader < 0 ? 1 : 2, -1);
    if (ready < 0 && errno != EINTR) return true;  // the read that follows reports the fault
    if (ready > 0 && watched[0].revents != 0 && signal() == 0) return true;
  }
  return false;
}

}  // namespace deviceshell
