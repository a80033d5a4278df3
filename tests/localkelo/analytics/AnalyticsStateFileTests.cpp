/*
 * Checks that AnalyticsStateFile carries the registrations of one server over to the next, and
 * what restore() does when the file is unusable or absent. save() writes the devices and users of
 * one service, and restore() puts them into the service of a fresh LocalKelo, which stands for the
 * next start. restore() returns false only in the tests where it had to set a file aside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/AnalyticsStateFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "tests/support/PlatformFixture.h"

namespace localkelo {
namespace {

class AnalyticsStateFileTest : public testsupport::PlatformFixture {
 protected:
  const std::filesystem::path file = device.path() / "servers" / "analytics.json";
  LocalKelo kelo;
};

TEST_F(AnalyticsStateFileTest, ANewServerGetsBackEveryDeviceAndUserAndCountsOnFromThem) {
  // Both lists are given with the higher id first, 5007 before 5003 and 9012 before 9004, so the
  // checks below also show that the order is kept and not sorted. The missing opt status of the
  // second user must come back as missing, not as false.
  kelo.analyticsService().restoreRegistrations(
      {{5007, "UUID-7", R"({"model":"phone"})", true}, {5003, "UUID-3", "{}", false}},
      {{9012, "asha@kelo.test", 5007, true}, {9004, "ravi@kelo.test", 5003, std::nullopt}});
  const AnalyticsStateFile state(file);
  ASSERT_TRUE(state.save(kelo.analyticsService()));

  LocalKelo next;
  ASSERT_TRUE(state.restore(next.analyticsService()));

  const auto devices = next.analyticsService().devices();
  ASSERT_EQ(devices.size(), 2U);
  EXPECT_EQ(devices[0].id, 5007);
  EXPECT_EQ(devices[0].uuid, "UUID-7");
  EXPECT_EQ(devices[0].deviceInfo, R"({"model":"phone"})");
  EXPECT_TRUE(devices[0].trackingOff);
  EXPECT_EQ(devices[1].id, 5003);
  const auto users = next.analyticsService().users();
  ASSERT_EQ(users.size(), 2U);
  EXPECT_EQ(users[0].kauid, 9012);
  EXPECT_EQ(users[0].mam, "asha@kelo.test");
  EXPECT_EQ(users[0].deviceId, 5007);
  EXPECT_EQ(users[0].optStatus, true);
  EXPECT_EQ(users[1].optStatus, std::nullopt);
  // Comparing the snapshots covers the fields not checked one by one, such as the device of the
  // second user.
  EXPECT_EQ(AnalyticsStateFile::snapshot(next.analyticsService()), AnalyticsStateFile::snapshot(kelo.analyticsService()));
}

TEST_F(AnalyticsStateFileTest, AnUnreadableFileIsSetAsideAndTheServerStartsEmpty) {
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::string> console;
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  // The rows go from text cut off midway to valid JSON of the wrong shape. The id
  // 9223372036854775807 is the largest a 64-bit integer holds, so no further id could be counted
  // on from it. The last row is balanced but nested 5000 deep.
  const std::string broken[] = {
      R"({"format":1,"devices":[{"id":5001,"uuid":"U","deviceInfo":"{}","trackingOff":false}],"us)",
      R"({"format":1.3e26,"devices":[],"users":[]})",
      R"({"format":2,"devices":[],"users":[]})",
      R"({"format":1,"devices":[{"id":9223372036854775807,"uuid":"U","deviceInfo":"{}","trackingOff":false}],"users":[]})",
      R"({"format":1,"devices":[{"id":5001.5,"uuid":"U","deviceInfo":"{}","trackingOff":false}],"users":[]})",
      R"({"format":1,"devices":[],"users":[{"kauid":9001,"mam":"m","deviceId":5001,"optStatus":"yes"}]})",
      R"({"format":1,"devices":{},"users":[]})",
      R"([1,2,3])",
      std::string(5000, '[') + std::string(5000, ']'),
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text.substr(0, 80));
    // Clears away what the previous row set aside, so that the file read below can only come from
    // this row.
    std::filesystem::remove(file.string() + ".unreadable");
    ASSERT_TRUE(platform::AtomicFile::write(file, text));
    console.clear();

    LocalKelo next;
    EXPECT_FALSE(AnalyticsStateFile(file).restore(next.analyticsService()));

    EXPECT_TRUE(next.analyticsService().devices().empty());
    EXPECT_TRUE(next.analyticsService().users().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The set-aside file must hold the same text, so nothing of the unusable state is lost.
    EXPECT_EQ(platform::AtomicFile::read(file.string() + ".unreadable", platform::AtomicFile::kDocumentBytes),
              text);
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("is set aside as " + file.string() + ".unreadable"), std::string::npos)
        << console.front();
  }
  // The sink refers to the local vector, so it has to go before the vector does.
  platform::Console::setSink({});
}

TEST_F(AnalyticsStateFileTest, WithoutAFileThereIsNothingToPutBack) {
  // An absent file counts as success, unlike an unreadable one: it is simply a first start.
  EXPECT_TRUE(AnalyticsStateFile(file).restore(kelo.analyticsService()));
  EXPECT_TRUE(kelo.analyticsService().devices().empty());
}

}  // namespace
}  // namespace localkelo
