/*
 * Exercises NotificationCenter: observers are added under a name, optionally tied to a sender's
 * address, and post runs the matching blocks before returning how many it reached. An observation
 * lives as long as its NotificationToken, so the tests keep tokens in locals and end them by
 * scope, by invalidate, by assignment or by resetting the centre. Most tests share the process's
 * default centre through the fixture, which resets it afterwards. The rest cover changes made
 * while a post is under way, use from several threads, and the separation of the phone-wide
 * centre.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

using platform::Notification;
using platform::NotificationCenter;
using platform::NotificationToken;

namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  // The default centre outlives a single test, so it is emptied here to keep observations from
  // reaching the next one. The test body's own tokens are already destroyed by then.
  ~NotificationCenterTest() override { center.reset(); }

  NotificationCenter& center = NotificationCenter::defaultCenter();
};

TEST_F(NotificationCenterTest, DeliversInOrderOfRegistrationWithUserInfo) {
  std::vector<std::string> calls;
  auto first = center.addObserver("Changed", nullptr, [&](const Notification& n) {
    calls.push_back("first:" + (*n.userInfo)["account"].get<std::string>());
  });
  auto second =
      center.addObserver("Changed", nullptr, [&](const Notification&) { calls.push_back("second"); });
  auto other = center.addObserver("Other", nullptr, [&](const Notification&) { calls.push_back("other"); });

  // The count covers the two "Changed" observers and leaves out "Other". The first block reads the
  // account from the user info, hence "first:ann".
  EXPECT_EQ(center.post("Changed", nullptr, {{"account", "ann"}}), 2U);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:ann", "second"}));
}

TEST_F(NotificationCenterTest, ObserversOfASenderHearOnlyThatSender) {
  // Senders are told apart by address alone; both hold 0, so comparing their values would mix them
  // up.
  const int sender = 0, otherSender = 0;
  const struct {
    const char* label;
    const void* observed;
    const void* posted;
    std::size_t reached;
  } cases[] = {
      {"any sender, posted by one", nullptr, &sender, 1},
      {"any sender, posted by none", nullptr, nullptr, 1},
      {"one sender, posted by it", &sender, &sender, 1},
      {"one sender, posted by another", &sender, &otherSender, 0},
      {"one sender, posted by none", &sender, nullptr, 0},
  };
  for (const auto& [label, observed, posted, reached] : cases) {
    const void* seen = nullptr;
    // The token ends with the loop body, so one case's observer is gone before the next case posts
    // and cannot raise its count.
    auto token = center.addObserver("Ping", observed, [&](const Notification& n) { seen = n.object; });
    EXPECT_EQ(center.post("Ping", posted), reached) << label;
    if (reached == 1) {
      EXPECT_EQ(seen, posted) << label;
    }
  }
}

TEST_F(NotificationCenterTest, PostWithoutUserInfoDeliversJsonNull) {
  // The optional tells a block that never ran (empty) from one that ran and saw something other
  // than null (false).
  std::optional<bool> userInfoWasNull;
  auto token = center.addObserver("Ping", nullptr,
                                  [&](const Notification& n) { userInfoWasNull = n.userInfo->is_null(); });
  center.post("Ping");
  EXPECT_EQ(userInfoWasNull, true);
}

TEST_F(NotificationCenterTest, DestroyingOrInvalidatingTheTokenEndsTheObservation) {
  int calls = 0;
  auto kept = center.addObserver("Ping", nullptr, [&](const Notification&) { ++calls; });
  {
    // Adding 100 makes a stray call visible in the total: had this observer outlived its scope,
    // calls would end at 101 instead of 1.
    auto dropped = center.addObserver("Ping", nullptr, [&](const Notification&) { calls += 100; });
  }
  EXPECT_EQ(center.post("Ping"), 1U);
  kept.invalidate();
  // Invalidating a token a second time must do nothing.
  kept.invalidate();
  EXPECT_EQ(center.post("Ping"), 0U);
  EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, MovingATokenMovesTheObservation) {
  int calls = 0;
  NotificationToken target = center.addObserver("Ping", nullptr, [&](const Notification&) { ++calls; });
  NotificationToken source = center.addObserver("Ping", nullptr, [&](const Notification&) { calls += 10; });
  // Assigning ends the observation the target held and takes over the source's.
  target = std::move(source);
  // The total separates the outcomes: 10 means only the moved observation ran, 1 only the replaced
  // one, and 11 both.
  EXPECT_EQ(center.post("Ping"), 1U);
  EXPECT_EQ(calls, 10);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostApplyAsTheyHappen) {
  std::vector<std::string> calls;
  // Declared ahead of the blocks that capture them by reference, and filled in later, because the
  // first block has to reach tokens that do not exist yet when it is registered.
  NotificationToken removedByFirst, addedByFirst;
  auto first = center.addObserver("Ping", nullptr, [&](const Notification&) {
    calls.push_back("first");
    removedByFirst.invalidate();
    // Limits the adding to the first post. On the second post calls already holds two entries
    // here, so the "added" observer is not replaced while it waits for its turn.
    if (calls.size() == 1) {
      addedByFirst =
          center.addObserver("Ping", nullptr, [&](const Notification&) { calls.push_back("added"); });
    }
  });
  removedByFirst =
      center.addObserver("Ping", nullptr, [&](const Notification&) { calls.push_back("removed"); });

  // The first post counts one observer: "removed" is ended before its turn, and "added" arrives
  // too late for the post that created it. The second post reaches "first" and "added".
  EXPECT_EQ(center.post("Ping"), 1U);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(center.post("Ping"), 2U);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(NotificationCenterTest, AnObserverMayEndItselfAndPostAgain) {
  int calls = 0;
  NotificationToken self;
  // The block goes on using its captures after ending its own observation, so the centre has to
  // keep the closure alive until the call returns. The nested post finds no observer left;
  // otherwise the block would call itself without end.
  self = center.addObserver("Ping", nullptr, [&](const Notification&) {
    ++calls;
    self.invalidate();
    center.post("Ping");
  });
  EXPECT_EQ(center.post("Ping"), 1U);
  EXPECT_EQ(calls, 1);
}

// An observer whose block owns another observation: ending it releases that token, which must
// not find the centre still locked.
TEST_F(NotificationCenterTest, ReleasingAnObserverThatOwnsATokenDoesNotDeadlock) {
  // The shared_ptr lets a copyable closure own the token. It is moved into the outer block, so
  // destroying that block destroys the token and calls back into the centre.
  auto inner =
      std::make_shared<NotificationToken>(center.addObserver("Inner", nullptr, [](const Notification&) {}));
  auto outer = center.addObserver("Outer", nullptr, [owned = std::move(inner)](const Notification&) {});
  outer.invalidate();
  auto another =
      std::make_shared<NotificationToken>(center.addObserver("Inner", nullptr, [](const Notification&) {}));
  auto again = center.addObserver("Outer", nullptr, [owned = std::move(another)](const Notification&) {});
  // Takes the second route to the same situation: here the owning block is released by reset,
  // where the first one was released by invalidate.
  center.reset();
  EXPECT_EQ(center.post("Inner"), 0U);
}

TEST_F(NotificationCenterTest, ResetEndsEveryObservationAndTokensStaySafe) {
  auto token = center.addObserver("Ping", nullptr, [](const Notification&) {});
  center.reset();
  EXPECT_EQ(center.post("Ping"), 0U);
  // The observation is already gone after the reset, and invalidating its token must still be
  // harmless.
  token.invalidate();

  // Holding the token in an optional lets it outlive the local centre and be destroyed at a chosen
  // moment, after the centre itself is gone.
  std::optional<NotificationToken> outlivesItsCentre;
  {
    NotificationCenter local;
    outlivesItsCentre = local.addObserver("Ping", nullptr, [](const Notification&) {});
  }
  outlivesItsCentre.reset();
}

TEST_F(NotificationCenterTest, EmptyBlocksObserveNothing) {
  // A null block is accepted and yields a token, but post neither calls it nor counts it.
  auto token = center.addObserver("Ping", nullptr, nullptr);
  EXPECT_EQ(center.post("Ping"), 0U);
}

// Threads add, post to and end their own observations while others do the same; once a thread
// has ended its observation, its own later posts no longer reach it.
TEST_F(NotificationCenterTest, ObservationsChangeSafelyFromManyThreads) {
  std::atomic<int> lateCalls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop changes it while threads start. What
    // is captured by reference stays valid, since the threads are joined before the test returns.
    threads.emplace_back([&, t] {
      const std::string name = "Thread" + std::to_string(t);
      for (int round = 0; round < 200; ++round) {
        // Declared before the token so that it still exists for as long as the block can run.
        std::atomic<bool> ended{false};
        auto token = center.addObserver(name, nullptr, [&](const Notification&) {
          if (ended) ++lateCalls;
        });
        auto shared = center.addObserver("Shared", nullptr, [](const Notification&) {});
        EXPECT_GE(center.post(name), 1U);
        // The count is not checked, because it depends on how many other threads hold a "Shared"
        // observer at that moment. The per-thread name has no such interference, so its counts can
        // be asserted.
        center.post("Shared");
        token.invalidate();
        ended = true;
        EXPECT_EQ(center.post(name), 0U);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(lateCalls, 0);
}

}  // namespace

namespace {

// The phone-wide centre carries what one process tells the others; the process's own centre does
// not hear it, nor the other way round.
TEST(PhoneWideNotifications, AreApartFromTheProcesssOwn) {
  // Both centres get an observer of the same name. If either post leaked into the other centre,
  // one of the counters would reach 2.
  int phoneWide = 0;
  int own = 0;
  auto acrossTheProcesses = NotificationCenter::phoneWide().addObserver(
      "AccountLeft", nullptr, [&](const Notification&) { ++phoneWide; });
  auto inTheProcess =
      NotificationCenter::defaultCenter().addObserver("AccountLeft", nullptr, [&](const Notification&) { ++own; });

  EXPECT_EQ(NotificationCenter::phoneWide().post("AccountLeft"), 1U);
  EXPECT_EQ(NotificationCenter::defaultCenter().post("AccountLeft"), 1U);
  EXPECT_EQ(phoneWide, 1);
  EXPECT_EQ(own, 1);
}

}  // namespace
