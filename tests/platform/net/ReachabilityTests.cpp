/*
 * Simulates route changes through Reachability's static state and checks who is told. Observers
 * hear of a change only from monitors whose notifier is running, with that monitor as the sender,
 * while a status read reflects the present route on a monitor that was never started too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"

namespace {

using platform::net::Reachability;

class ReachabilityTest : public ::testing::Test {
 protected:
  // The route outlives any one monitor, so it is reset on both sides of each test.
  ReachabilityTest() { Reachability::reset(); }
  ~ReachabilityTest() override { Reachability::reset(); }
};

TEST_F(ReachabilityTest, RunningMonitorsAnnounceEachNewRoute) {
  const auto monitor = Reachability::reachabilityForInternetConnection();
  const auto idle = Reachability::reachabilityForInternetConnection();
  std::vector<const void*> senders;
  const auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      Reachability::kChangedNotification, nullptr,
      [&senders](const platform::Notification& notification) { senders.push_back(notification.object); });
  EXPECT_EQ(monitor->currentReachabilityStatus(), Reachability::Status::viaWiFi);

  EXPECT_TRUE(monitor->startNotifier());
  EXPECT_TRUE(monitor->startNotifier());  // once is enough
  Reachability::setRoute(Reachability::Status::notReachable);
  // One entry, although the notifier was started twice and a second monitor exists.
  EXPECT_EQ(senders, std::vector<const void*>{monitor.get()});
  EXPECT_EQ(idle->currentReachabilityStatus(), Reachability::Status::notReachable);

  Reachability::setRoute(Reachability::Status::viaWWAN, true);
  EXPECT_TRUE(monitor->connectionRequired());
  monitor->stopNotifier();
  Reachability::setRoute(Reachability::Status::viaWiFi);
  // The notReachable and viaWWAN changes were announced; the last came after stopNotifier.
  EXPECT_EQ(senders.size(), 2u);
}

}  // namespace
