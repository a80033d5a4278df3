#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The owners of the threads the platform keeps for the whole process once their work is done (the
// dispatch queues' workers, the network's transfer thread). A process that must end with its main
// thread alone stops them: a test process, whose leak check at exit cannot run beside other
// threads. Each owner starts its threads again on its next work.
class BackgroundThreads {
 public:
  // Ends and joins the owner's threads once their work under way is done, waiting until
  // `deadline`; false when some were still busy then, which are left running.
  using Stop = std::function<bool(std::chrono::steady_clock::time_point deadline)>;

  // For the process's lifetime; `name` says whose threads did not stop.
  static void addOwner(std::string name, Stop stop);
  // Stops every owner's threads, the latest owner first; the names of the owners whose threads
  // were still busy at `deadline`.
  static std::vector<std::string> stopAll(std::chrono::steady_clock::time_point deadline);
};

}  // namespace platform
