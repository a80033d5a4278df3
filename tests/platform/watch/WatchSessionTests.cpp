#include <gtest/gtest.h>

#include "platform/watch/WatchSession.h"

namespace {

using platform::watch::ActivationState;
using platform::watch::WatchSession;

class WatchSessionTest : public ::testing::Test {
 protected:
  WatchSessionTest() { WatchSession::reset(); }
  ~WatchSessionTest() override { WatchSession::reset(); }

  WatchSession& session = WatchSession::defaultSession();
};

TEST_F(WatchSessionTest, TransfersWaitInOrderUntilTheWatchTakesThemAndCancelledOnesLeave) {
  EXPECT_FALSE(WatchSession::isSupported());
  EXPECT_EQ(session.activationState(), ActivationState::notActivated);
  WatchSession::setSupported(true);
  session.setActivationState(ActivationState::activated);

  const auto first = session.transferUserInfo({{"n", 1}});
  session.transferUserInfo({{"n", 2}});
  first->cancel();
  session.transferUserInfo({{"n", 3}});
  ASSERT_EQ(session.outstandingUserInfoTransfers().size(), 2u);
  EXPECT_EQ(session.outstandingUserInfoTransfers()[0]->userInfo(), (nlohmann::json{{"n", 2}}));
  EXPECT_EQ(session.deliverUserInfo(), (std::vector<nlohmann::json>{{{"n", 2}}, {{"n", 3}}}));
  EXPECT_TRUE(session.outstandingUserInfoTransfers().empty());
}

}  // namespace
