/*
 * Checks the text of the client's console lines and which levels get printed. Lines are written
 * either with eLog(), where the test supplies the place, or with the level functions, which name
 * the caller themselves; consoleLines() then returns the whole list so far. The marker and
 * function-name tests call their functions directly and need no fixture. Dates are predictable
 * because the clock is manual.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Locale.h"
#include "search_client/Config/LogEvent.h"
#include "search_client/Config/LogLine.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestError.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::LogEvent;
using searchclient::LogLine;
using searchclient::SearchClientKitLogger;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class SearchClientKitLoggerTest : public SearchClientFixture {
 protected:
  void setDebugLogging(bool on) { searchclient::KeloSearchClientKit::sharedInstance()->setPrintDebugLog(on); }
};

// The manual clock starts at 2023-11-14 22:13:20.000 UTC.
TEST_F(SearchClientKitLoggerTest, LineCarriesDateMarkerPlaceAndMessage) {
  clock->advance(std::chrono::milliseconds(7));
  SearchClientKitLogger::eLog(LogEvent::error, "it broke", "/src/Networks/KSAPIClient.swift", 118,
                              "getRequiredOAuthScopes()", std::string("timeout"));
  // The hour is on a twelve-hour clock without a day half, so 22:13 reads 10:13, and the
  // milliseconds follow the seconds directly: 20 and 007 give 20007. Of the path, just the file
  // name remains.
  EXPECT_THAT(
      consoleLines(),
      ElementsAre("2023-11-14 10:13:20007 [\u203C\uFE0F][KSAPIClient.swift]:118 getRequiredOAuthScopes() "
                  "::: MESSAGE ::: it broke ::: ERROR :::Optional(timeout)"));
}

TEST_F(SearchClientKitLoggerTest, DateFollowsTheDeviceTimeZone) {
  // Kolkata is 5:30 ahead of UTC, so 22:13:20 on the 14th becomes 03:43:20 on the 15th.
  platform::Locale::setCurrentTimeZone("Asia/Kolkata");
  // Without an error the line ends after the message.
  SearchClientKitLogger::eLog(LogEvent::warning, "m", "File.cpp", 1, "f()", std::nullopt);
  EXPECT_THAT(consoleLines(),
              ElementsAre("2023-11-15 03:43:20000 [\u26A0\uFE0F][File.cpp]:1 f() ::: MESSAGE ::: m"));
}

TEST_F(SearchClientKitLoggerTest, APathWithoutFolderIsItsOwnFileName) {
  SearchClientKitLogger::eLog(LogEvent::severe, "m", "", 3, "f()", std::nullopt);
  SearchClientKitLogger::eLog(LogEvent::severe, "m", "Only.cpp", 4, "f()", std::nullopt);
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_THAT(lines[0], HasSubstr("[\U0001F525][]:3 f()"));
  EXPECT_THAT(lines[1], HasSubstr("[\U0001F525][Only.cpp]:4 f()"));
}

struct MarkerCase {
  LogEvent event;
  std::string marker;
};

class LogEventMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(LogEventMarker, IsItsPictographInBrackets) {
  EXPECT_EQ(searchclient::marker(GetParam().event), GetParam().marker);
}

// The last row is a value outside the listed levels; it falls back to the error marker.
INSTANTIATE_TEST_SUITE_P(SearchClientKitLogger, LogEventMarker,
                         ::testing::Values(MarkerCase{LogEvent::error, "[\u203C\uFE0F]"},
                                           MarkerCase{LogEvent::info, "[\u2139\uFE0F]"},
                                           MarkerCase{LogEvent::debug, "[\U0001F4AC]"},
                                           MarkerCase{LogEvent::verbose, "[\U0001F52C]"},
                                           MarkerCase{LogEvent::warning, "[\u26A0\uFE0F]"},
                                           MarkerCase{LogEvent::severe, "[\U0001F525]"},
                                           MarkerCase{static_cast<LogEvent>(9), "[\u203C\uFE0F]"}));

// The order of the calls matters: the tests compare the printed lines in sequence.
void logEveryLevel() {
  SearchClientKitLogger::debugLog("debug");
  SearchClientKitLogger::infoLog("info");
  SearchClientKitLogger::verboseLog("verbose");
  SearchClientKitLogger::warningLog("warning");
  SearchClientKitLogger::errorLog("error");
  SearchClientKitLogger::severeLog("severe");
}

std::vector<std::string> messages(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  // 17 is the length of the separator searched for, so the text starts right after it; the line
  // must contain the separator.
  for (const auto& line : lines) texts.push_back(line.substr(line.find(" ::: MESSAGE ::: ") + 17));
  return texts;
}

TEST_F(SearchClientKitLoggerTest, DebugInfoAndVerboseLinesPrintOnlyInDebugMode) {
  logEveryLevel();
  EXPECT_THAT(messages(consoleLines()), ElementsAre("warning", "error", "severe"));
  setDebugLogging(true);
  logEveryLevel();
  // The console keeps its earlier lines, so the three from the first round come before the six
  // from the second.
  EXPECT_THAT(messages(consoleLines()), ElementsAre("warning", "error", "severe", "debug", "info", "verbose",
                                                    "warning", "error", "severe"));
}

TEST_F(SearchClientKitLoggerTest, LinesNameTheCallingFunctionAndFile) {
  logEveryLevel();
  const auto lines = consoleLines();
  ASSERT_FALSE(lines.empty());
  // Debug mode is off, so the warning is the first line. The line number after the colon is left
  // out, as it moves with edits to this file.
  EXPECT_THAT(lines[0], HasSubstr("[SearchClientKitLoggerTests.cpp]:"));
  EXPECT_THAT(lines[0], HasSubstr(" logEveryLevel() ::: MESSAGE ::: warning"));
}

// The calling function's name as g++ and clang spell its signature.
TEST(LogLineFunctionName, IsTheBareNameWithEmptyParenthesesWhicheverCompilerSpelledIt) {
  // Return type, scopes, template arguments, parameters and a trailing const are dropped; the
  // blank and comma inside std::pair<int, int> must not be taken for the end of a part. A bare
  // name without parentheses gets none added.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"void {anonymous}::logEveryLevel()", "logEveryLevel()"},
      {"void (anonymous namespace)::logEveryLevel()", "logEveryLevel()"},
      {"logEveryLevel", "logEveryLevel"},
      {"int searchclient::Holder<std::pair<int, int> >::count(int) const", "count()"},
      {"void (anonymous namespace)::Holder<(anonymous namespace)::Kind>::~Holder()", "~Holder()"},
  };
  for (const auto& [signature, name] : cases) EXPECT_EQ(LogLine::functionName(signature), name) << signature;
}

TEST_F(SearchClientKitLoggerTest, ErrorLinesEndWithTheErrorsDescription) {
  SearchClientKitLogger::errorLog("failed", platform::Error("NSURLErrorDomain", -1001));
  SearchClientKitLogger::errorLog(
      "failed", searchclient::APIRequestError(searchclient::APIRequestErrorCode::NOT_FOUND, "gone"));
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 2U);
  // The expected text is built from the error's own description(), so this checks the wrapping,
  // not the wording.
  EXPECT_THAT(lines[0], EndsWith(" ::: MESSAGE ::: failed ::: ERROR :::Optional(" +
                                 platform::Error("NSURLErrorDomain", -1001).description() + ")"));
  EXPECT_THAT(lines[1], EndsWith(" ::: ERROR :::Optional(Resource not availble (gone))"));
}

}  // namespace
}  // namespace searchclienttest
