#include "tests/support/ProcessThreads.h"

#include <dlfcn.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KEYVANT_SANITIZER_RUNTIME 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KEYVANT_SANITIZER_RUNTIME 1
#endif

#if defined(KEYVANT_SANITIZER_RUNTIME)
#include <sanitizer/common_interface_defs.h>
#endif

namespace testsupport {
namespace {

#if defined(KEYVANT_SANITIZER_RUNTIME)
// A thread woken a moment ago may wait that long for a core on a loaded machine before it blocks
// again.
constexpr auto kBlockedWithin = std::chrono::seconds(2);

// Where the system call `task` is blocked in was made from; absent while it runs.
std::optional<std::uintptr_t> blockedAt(const std::filesystem::path& task) {
  // "NUMBER ARG1 .. ARG6 STACK INSTRUCTION" while blocked, "running" otherwise.
  std::ifstream file(task / "syscall");
  std::string field;
  int fields = 0;
  while (file >> field) ++fields;
  if (fields != 9 || !field.starts_with("0x")) return std::nullopt;
  std::uintptr_t address = 0;
  const auto [end, error] = std::from_chars(field.data() + 2, field.data() + field.size(), address, 16);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return address;
}

// The sanitizer runtime's own threads (ThreadSanitizer's background thread) block in system calls
// the runtime makes itself, from its own code; the project's threads block in the C library's.
bool belongsToTheSanitizer(const std::filesystem::path& task) {
  Dl_info runtime{};
  if (::dladdr(reinterpret_cast<void*>(&__sanitizer_print_stack_trace), &runtime) == 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kBlockedWithin;
  auto at = blockedAt(task);
  for (; !at && std::chrono::steady_clock::now() < deadline; at = blockedAt(task)) std::this_thread::yield();
  Dl_info caller{};
  return at && ::dladdr(reinterpret_cast<void*>(*at), &caller) != 0 && caller.dli_fbase == runtime.dli_fbase;
}
#else
// Without a sanitizer runtime every thread is the project's.
bool belongsToTheSanitizer(const std::filesystem::path&) { return false; }
#endif

}  // namespace

std::vector<std::string> threadsBesideMain() {
  const auto main = std::to_string(::getpid());
  std::vector<std::string> threads;
  std::error_code unreadable;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", unreadable)) {
    const auto id = task.path().filename().string();
    if (id == main || belongsToTheSanitizer(task.path())) continue;
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    threads.push_back(id + " (" + name + ")");
  }
  return threads;
}

}  // namespace testsupport
