/*
 * Turns inotify events on an open file into handler calls on a dispatch queue. A thread of its own
 * sleeps in poll() on two descriptors: the inotify one, and an eventfd that cancel() writes to.
 * The watched descriptor stays the caller's: it is not closed here, yet it must remain open while
 * the watch runs, because deletions are confirmed through it.
 */
#include "platform/foundation/FileWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/foundation/DispatchQueue.h"

namespace platform {
namespace {

// An unlink of an open file only changes its link count; the file itself lives on until closed.
constexpr std::uint32_t kWatchedEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;

}  // namespace

std::unique_ptr<FileWatch> FileWatch::watch(int descriptor, std::shared_ptr<DispatchQueue> queue,
                                            std::function<void()> handler) {
  const int notifier = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notifier < 0) return nullptr;
  // The descriptor's own link reaches the file even after its name has gone.
  const auto link = "/proc/self/fd/" + std::to_string(descriptor);
  const int wakeUp = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeUp < 0 || ::inotify_add_watch(notifier, link.c_str(), kWatchedEvents) < 0) {
    if (wakeUp >= 0) ::close(wakeUp);
    ::close(notifier);
    return nullptr;
  }
  return std::unique_ptr<FileWatch>(
      new FileWatch(descriptor, notifier, wakeUp, std::move(queue), std::move(handler)));
}

FileWatch::FileWatch(int descriptor, int notifier, int wakeUp, std::shared_ptr<DispatchQueue> queue,
                     std::function<void()> handler)
    : descriptor_(descriptor),
      notifier_(notifier),
      wakeUp_(wakeUp),
      queue_(std::move(queue)),
      handler_(std::move(handler)),
      thread_([this] { run(); }) {}

FileWatch::~FileWatch() {
  // Joins the thread first, so that it cannot be polling the descriptors closed next.
  cancel();
  ::close(wakeUp_);
  ::close(notifier_);
}

void FileWatch::cancel() {
  std::lock_guard lock(cancelMutex_);
  // The mutex lets one caller join; a later one finds the thread already joined and returns.
  if (!thread_.joinable()) return;
  // Set before the wake-up, and also seen by handlers that are queued but have not run.
  cancelled_->store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeUp_, &one, sizeof one);
  thread_.join();
}

void FileWatch::run() {
  pollfd sources[] = {{notifier_, POLLIN, 0}, {wakeUp_, POLLIN, 0}};
  alignas(inotify_event) char events[4096];
  while (!cancelled_->load()) {
    if (::poll(sources, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (sources[1].revents != 0) return;
    const auto length = ::read(notifier_, events, sizeof events);
    // The notifier is non-blocking, so a read with nothing to deliver fails and the loop returns
    // to poll().
    if (length <= 0 || !wasDeletedOrRenamed(events, length)) continue;
    // The task holds the flag and a copy of the handler rather than this object, so it may run
    // after the watch is destroyed.
    queue_->async([cancelled = cancelled_, handler = handler_] {
      if (!cancelled->load()) handler();
    });
  }
}

bool FileWatch::wasDeletedOrRenamed(const char* events, long length) const {
  bool happened = false;
  for (long offset = 0; offset < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + offset);
    if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) happened = true;
    if (event->mask & IN_ATTRIB) {
      struct stat status {};
      // IN_ATTRIB also reports changes such as a chmod, so only a link count of 0 counts as
      // deletion. A file with two hard links that loses one still has a count of 1.
      if (::fstat(descriptor_, &status) == 0 && status.st_nlink == 0) happened = true;
    }
    // Records vary in size: a fixed header followed by len bytes of name.
    offset += static_cast<long>(sizeof(inotify_event) + event->len);
  }
  return happened;
}

}  // namespace platform
