// The main of every test executable.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/foundation/BackgroundThreads.h"
#include "platform/net/NetworkRouting.h"
#include "tests/support/ProcessThreads.h"

namespace {

// Work a test left under way gets this long to end.
constexpr auto kStopLimit = std::chrono::seconds(30);

// A test process ends with its main thread alone: LeakSanitizer's check at exit stops every thread
// to read its stack, and a thread still running beside it can crash the check, failing a run whose
// tests passed. So the threads the platform keeps are stopped here, and any other still running is
// a failure that names it: a test or fixture that did not join what it started.
class MainThreadAloneAtTheEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const auto& owner : platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + kStopLimit)) {
      ADD_FAILURE() << "the " << owner << " still had work under way at the end of the tests";
    }
    const auto others = testsupport::threadsBesideMain();
    if (others.empty()) return;
    std::string list;
    for (const auto& thread : others) list += (list.empty() ? "" : ", ") + thread;
    ADD_FAILURE() << "threads still running at the end of the tests besides the main one: " << list;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests talk to the local servers only: a name none of them answers for is never looked up.
  platform::net::NetworkRouting::shared().reachRoutedHostsOnly();
  ::testing::AddGlobalTestEnvironment(new MainThreadAloneAtTheEnd);
  return RUN_ALL_TESTS();
}
