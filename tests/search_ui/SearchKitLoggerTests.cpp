/*
 * Pins the text of a log line and which levels reach the console. The tests log through the static
 * SearchKitLogger, and the fixture's console sink collects the lines for consoleLines() to return.
 * That list grows for the whole test, so expectations cover all that was logged so far. The debug
 * switch is shared state, set by starting the kit.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Locale.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::LogEvent;
using searchkit::SearchKitBuildType;
using searchkit::SearchKitLogger;

class SearchKitLoggerTest : public SearchKitFixture {};

TEST_F(SearchKitLoggerTest, LineCarriesTimeMarkerPlaceAndMessage) {
  // The zone must be fixed before logging, because the line shows local time. 14:05:09.042 comes
  // out as 02:05:09042: a twelve-hour clock, with the milliseconds straight after the seconds.
  platform::Locale::setCurrentTimeZone("UTC");
  clock->setMilliseconds(1709647509042);  // 2024-03-05 14:05:09.042 UTC
  SearchKitLogger::eLog(LogEvent::warning, "slow reply", "/src/Search/SearchQueryVC.swift", 42, "search()",
                        std::nullopt);
  SearchKitLogger::eLog(LogEvent::severe, "no path", "", 7, "f()", std::nullopt);
  SearchKitLogger::eLog(LogEvent::error, "bad", "Store.swift", 9, "save()", "disk full");
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2024-03-05 02:05:09042 [⚠️][SearchQueryVC.swift]:42 search() ::: MESSAGE ::: slow reply");
  EXPECT_EQ(lines[1], "2024-03-05 02:05:09042 [🔥][]:7 f() ::: MESSAGE ::: no path");
  // Only the start is compared, as the wording around the error text is left open.
  EXPECT_TRUE(lines[2].starts_with("2024-03-05 02:05:09042 [‼️][Store.swift]:9 save() ::: MESSAGE ::: bad ::: ERROR :::"))
      << lines[2];
  EXPECT_NE(lines[2].find("disk full"), std::string::npos);
}

TEST_F(SearchKitLoggerTest, DebugLevelsFollowTheDebugSwitch) {
  const auto logEveryLevel = [] {
    SearchKitLogger::debugLog("d");
    SearchKitLogger::infoLog("i");
    SearchKitLogger::verboseLog("v");
    SearchKitLogger::warningLog("w");
    SearchKitLogger::errorLog("e");
    SearchKitLogger::severeLog("s");
  };
  // The five digits are two of seconds and three of milliseconds. The marker is matched by .+
  // because an emoji takes several bytes.
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d{5} \[.+\]\[SearchKitLoggerTests\.cpp\]:\d+ \w+\(\) ::: MESSAGE ::: (\w))");
  const auto messages = [&] {
    std::string heard;
    for (const auto& text : consoleLines()) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(text, match, line)) << text;
      if (!match.empty()) heard += match[1].str();
    }
    return heard;
  };

  logEveryLevel();
  EXPECT_EQ(messages(), "wes");
  startKit(SearchKitBuildType::debug);
  logEveryLevel();
  EXPECT_EQ(messages(), "wesdivwes");
  startKit(SearchKitBuildType::release);
  logEveryLevel();
  // The total is "wes" before the start, "divwes" in debug and "wes" again in release.
  EXPECT_EQ(messages(), "wesdivweswes");
}

}  // namespace
}  // namespace searchkittest
