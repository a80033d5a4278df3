#include "tests/support/ProcessThreads.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace testsupport {

std::vector<std::string> threadsBesideMain() {
  const auto main = std::to_string(::getpid());
  std::vector<std::string> threads;
  std::error_code unreadable;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", unreadable)) {
    const auto id = task.path().filename().string();
    if (id == main) continue;
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    threads.push_back(id + " (" + name + ")");
  }
  return threads;
}

}  // namespace testsupport
