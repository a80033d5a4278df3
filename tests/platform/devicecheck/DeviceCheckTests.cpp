/*
 * Checks that a token request is answered exactly once, off the main thread, with either a token
 * or an error. The fixture's helper starts a request, pumps until the callback has stored its
 * answer in a shared record, and hands that record to the test. The failure cases change the
 * device profile before they ask, so the fixture resets that profile both before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "platform/device/DeviceProfile.h"
#include "platform/devicecheck/DeviceCheck.h"
#include "platform/foundation/DispatchQueue.h"
#include "tests/support/PlatformFixture.h"

using platform::Data;
using platform::Error;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::devicecheck::DeviceCheck;

namespace {

struct TokenAnswer {
  // Guards the fields below: the callback writes them on another thread while the test thread
  // polls the call count.
  std::mutex mutex;
  int calls = 0;
  std::optional<Data> token;
  std::optional<Error> error;
  // Starts as true, so the test's expectation of false holds only if the callback has stored a
  // value of its own.
  bool onMainThread = true;
};

class DeviceCheckTokens : public testsupport::PlatformFixture {
 protected:
  DeviceCheckTokens() { DeviceProfile::reset(); }
  ~DeviceCheckTokens() override { DeviceProfile::reset(); }

  std::shared_ptr<TokenAnswer> generate() {
    auto answer = std::make_shared<TokenAnswer>();
    // The callback shares ownership of the record, so an answer that comes after the test has
    // stopped waiting still writes to live memory.
    DeviceCheck::current().generateToken([answer](std::optional<Data> token, std::optional<Error> error) {
      std::lock_guard lock(answer->mutex);
      ++answer->calls;
      answer->token = std::move(token);
      answer->error = std::move(error);
      answer->onMainThread = platform::DispatchQueue::isMainThread();
    });
    // If no answer arrives, the record keeps its initial values and the caller's expectations fail
    // on them.
    pumpUntil([&] {
      std::lock_guard lock(answer->mutex);
      return answer->calls > 0;
    });
    return answer;
  }
};

TEST_F(DeviceCheckTokens, ASupportedDeviceAnswersOffTheMainThreadWithAFreshTokenEachTime) {
  EXPECT_TRUE(DeviceCheck::current().isSupported());

  const auto first = generate();
  const auto second = generate();

  for (const auto& answer : {first, second}) {
    std::lock_guard lock(answer->mutex);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->onMainThread);
    EXPECT_FALSE(answer->error);
    ASSERT_TRUE(answer->token);
    EXPECT_EQ(answer->token->size(), DeviceCheck::kTokenLength);
  }
  EXPECT_NE(first->token, second->token);
}

struct FailureCase {
  const char* name;
  bool supported;
  int code;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& param, std::ostream* out) { *out << param.name; }

class DeviceCheckFailures : public DeviceCheckTokens, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceCheckFailures, AnswerWithAnErrorAndNoToken) {
  const auto& param = GetParam();
  DeviceProfile::update([&](DeviceSettings& d) {
    d.deviceCheckSupported = param.supported;
    // Set for both cases. The "unsupported" case therefore has two reasons to fail, and its
    // expected code shows that missing support is reported first.
    d.deviceCheckFails = true;
  });
  EXPECT_EQ(DeviceCheck::current().isSupported(), param.supported);

  const auto answer = generate();

  std::lock_guard lock(answer->mutex);
  EXPECT_FALSE(answer->token);
  ASSERT_TRUE(answer->error);
  EXPECT_EQ(answer->error->domain, DeviceCheck::kErrorDomain);
  EXPECT_EQ(answer->error->code, param.code);
}

INSTANTIATE_TEST_SUITE_P(
    Device, DeviceCheckFailures,
    ::testing::Values(FailureCase{"unsupported", false, DeviceCheck::kFeatureUnsupported},
                      FailureCase{"system_failure", true, DeviceCheck::kUnknownSystemFailure}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
