/*
 * Checks how the timing instants of a network transaction become named phases in Metric, and how
 * ConsoleRenderer draws those phases as a text waterfall. transaction() builds the input, the
 * fixture's render() passes it through SessionMetrics to a renderer whose printer appends to a
 * vector, and bar() supplies the expected drawing. The logger and delegate tests swap in a
 * recording printer in the same way, to see whether and what they print.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/URLSession.h"
#include "search_client/Networks/ConsoleRenderer.h"
#include "search_client/Networks/Metric.h"
#include "search_client/Networks/SessionDelegate.h"
#include "search_client/Networks/SessionMetrics.h"
#include "search_client/Networks/SessionMetricsLogger.h"
#include "search_client/Networks/TaskTransactionMetrics.h"

namespace searchclienttest {
namespace {

using platform::net::HTTPURLResponse;
using platform::net::URLRequest;
using searchclient::ConsoleRenderer;
using searchclient::DateInterval;
using searchclient::Metric;
using searchclient::ResourceFetchType;
using searchclient::TaskTransactionMetrics;
using DurationType = Metric::DurationType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seconds since 1970 that binary fractions of a second add to exactly.
constexpr double kStart = 1000.0;

// The values are positional start and end pairs: lookup 0 to 0.125, connect 0.125 to 0.375, secure
// connection 0.25 to 0.375, request 0.375 to 0.5, response 0.75 to 1.0. The secure connection lies
// inside the connect phase, and the gap from 0.5 to 0.75 is what the server phase is derived from.
TaskTransactionMetrics::Instants fullTransaction() {
  return {kStart,         kStart + 0.125, kStart + 0.125, kStart + 0.375, kStart + 0.25,
          kStart + 0.375, kStart + 0.375, kStart + 0.5,   kStart + 0.75,  kStart + 1.0};
}

// Passing std::nullopt as the response stands for a transaction that got no answer, while leaving
// it out gives a 200 with JSON.
std::shared_ptr<TaskTransactionMetrics> transaction(
    TaskTransactionMetrics::Instants instants,
    std::optional<HTTPURLResponse> response = HTTPURLResponse("https://search.kelo.test/api/v1/search", 200,
                                                              {{"Content-Type",
                                                                "application/json; charset=utf-8"}})) {
  return std::make_shared<TaskTransactionMetrics>(URLRequest("https://search.kelo.test/api/v1/search"),
                                                  std::move(response), "h2", false, false,
                                                  ResourceFetchType::networkLoad, instants);
}

// The range is inclusive at both ends, so bar(0, 79) fills all 80 cells and a range whose start
// exceeds its end, such as bar(1, 0), leaves them blank. Both ends must stay within 0 to 79,
// because the index is not checked.
std::string bar(int from, int to) {
  std::string cells(80, ' ');
  for (int cell = from; cell <= to; ++cell) cells[static_cast<std::size_t>(cell)] = '#';
  return "|" + cells + "|";
}

std::vector<std::string> lines(const std::string& text) {
  // Starting with one empty line means that text without a line feed still gives one element. A
  // line feed at the end would give an extra empty element, so the exact lists below also prove
  // that the output does not end in one.
  std::vector<std::string> split(1);
  for (char c : text) {
    if (c == '\n') {
      split.emplace_back();
    } else {
      split.back() += c;
    }
  }
  return split;
}

class ConsoleRendererTest : public ::testing::Test {
 protected:
  std::vector<std::string> render(const searchclient::TaskMetrics& metrics) {
    std::vector<std::string> printed;
    ConsoleRenderer renderer([&](const std::string& text) { printed.push_back(text); });
    searchclient::SessionMetrics(metrics, task).render(renderer);
    // The whole report has to arrive as a single print call, with its lines joined by line feeds.
    // This check does not stop the test, which is why the next line still guards against an empty
    // vector.
    EXPECT_EQ(printed.size(), 1U);
    return printed.empty() ? std::vector<std::string>() : lines(printed[0]);
  }

  // Must stay declared before task, whose initializer calls it. Each test gets a new fixture and
  // so a new session, which is why the expected headers can name task 1 every time.
  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({});
  std::shared_ptr<platform::net::URLSessionTask> task =
      session->dataTask(URLRequest("https://search.kelo.test/api/v1/search"));
};

TEST(Metric, NamesEachPhaseOfTheTransaction) {
  const Metric metric(transaction(fullTransaction()));
  std::vector<DurationType> types;
  for (const auto& duration : metric.durations()) types.push_back(duration.type);
  EXPECT_THAT(types, ElementsAre(DurationType::domainLookup, DurationType::connect,
                                 DurationType::secureConnection, DurationType::request, DurationType::server,
                                 DurationType::response, DurationType::total));
  // The server phase has no instants of its own: it runs from the request's end at 0.5 to the
  // response's start at 0.75, hence a length of 0.25.
  EXPECT_EQ(metric.find(DurationType::server)->interval, (DateInterval{kStart + 0.5, 0.25}));
  EXPECT_EQ(metric.totalDateInterval(), (DateInterval{kStart, 1.0}));
  EXPECT_EQ(Metric::name(DurationType::server), "Waiting(TTFB)");
}

// Only request and response instants are set, as there was no lookup or connect. No total phase is
// listed, yet the total interval still spans from the request's start to the response's end, 1000
// to 1001.
TEST(Metric, AReusedConnectionStretchesItsFirstPhaseIntoTheTotal) {
  TaskTransactionMetrics::Instants reused;
  reused.requestStart = kStart;
  reused.requestEnd = kStart + 0.25;
  reused.responseStart = kStart + 0.5;
  reused.responseEnd = kStart + 1.0;
  const Metric metric(transaction(reused));
  EXPECT_FALSE(metric.find(DurationType::total).has_value());
  EXPECT_EQ(metric.totalDateInterval(), (DateInterval{kStart, 1.0}));
}

TEST(Metric, ARequestOfNoLengthHasNoServerPhase) {
  auto instants = fullTransaction();
  // The response still starts at 0.75, so a gap after the request remains. The phase is left out
  // because the request itself has no length.
  instants.requestEnd = instants.requestStart;
  EXPECT_FALSE(Metric(transaction(instants)).find(DurationType::server).has_value());
}

TEST(Metric, NoInstantsNoPhases) {
  const Metric metric(transaction({}));
  EXPECT_THAT(metric.durations(), IsEmpty());
  EXPECT_FALSE(metric.totalDateInterval().has_value());
}

TEST_F(ConsoleRendererTest, DrawsTheWaterfallOfEveryTransaction) {
  // The lifetime in the header comes from this 1.5 second task interval, not from the transaction,
  // which lasts 1.0 second.
  const auto printed = render({{transaction(fullTransaction())}, 0, DateInterval{kStart, 1.5}});
  // Names are padded or cut to 18 characters and times are right-aligned in 8. A second of total
  // over 80 cells puts 0.125 at cell 10, 0.375 at 30 and 0.75 at 60. The end cell is marked too,
  // so neighbouring phases share one, and the end at 1.0 would be cell 80 and is held to 79. The
  // total row has spaces in place of a bar.
  EXPECT_THAT(
      printed,
      ElementsAre(
          "Task ID: 1 lifetime: 1500.0ms redirects: 0",
          "GET https://search.kelo.test/api/v1/search -> 200 application/json, through network-load",
          "protocol: h2 proxy: false reusedconn: false", "Domain(DNS) lookup" + bar(0, 10) + " 125.0ms",
          "Initial connection" + bar(10, 30) + " 250.0ms", "(SSL)Secure connec" + bar(20, 30) + " 125.0ms",
          "Request sent      " + bar(30, 40) + " 125.0ms", "Waiting(TTFB)     " + bar(40, 60) + " 250.0ms",
          "Content download  " + bar(60, 79) + " 250.0ms", "total   " + std::string(100, ' ') + "1000.0ms"));
}

TEST_F(ConsoleRendererTest, AMetricWithoutPhasesPrintsOnlyItsHeaderAndMeta) {
  const auto printed = render({{transaction({}, std::nullopt)}, 1, DateInterval{kStart, 0}});
  EXPECT_THAT(
      printed,
      ElementsAre("Task ID: 1 lifetime: 0.0ms redirects: 1",
                  "GET https://search.kelo.test/api/v1/search -> [response error], through network-load",
                  "protocol: h2 proxy: false reusedconn: false"));
}

struct BarCase {
  std::string name;
  DateInterval interval;
  DateInterval total;
  std::string expected;
};

class Bar : public ::testing::TestWithParam<BarCase> {};

TEST_P(Bar, MarksTheCellsThePhaseCovers) {
  // The width of 82 counts the two border characters, which leaves the 80 cells that bar() builds.
  EXPECT_EQ(ConsoleRenderer().visualize(GetParam().interval, GetParam().total, 82), GetParam().expected);
}

// A phase starting at 0.5 of a one second total begins at cell 40. One running from 1 second
// before the total to 0.5 inside it is clipped to cells 0 to 40. A phase with no or negative
// length, a total of no length, and a phase wholly outside the total all give a blank bar.
INSTANTIATE_TEST_SUITE_P(
    ConsoleRenderer, Bar,
    ::testing::Values(BarCase{"WholeTotal", {kStart, 1.0}, {kStart, 1.0}, bar(0, 79)},
                      BarCase{"SecondHalf", {kStart + 0.5, 0.5}, {kStart, 1.0}, bar(40, 79)},
                      BarCase{"NoLength", {kStart + 0.5, 0}, {kStart, 1.0}, bar(1, 0)},
                      BarCase{"NegativeLength", {kStart + 0.5, -0.25}, {kStart, 1.0}, bar(1, 0)},
                      BarCase{"TotalOfNoLength", {kStart, 0.25}, {kStart, 0}, bar(1, 0)},
                      BarCase{"OutsideTheTotal", {kStart + 5, 1.0}, {kStart, 1.0}, bar(1, 0)},
                      BarCase{"OverlappingTheStart", {kStart - 1, 1.5}, {kStart, 1.0}, bar(0, 40)}),
    [](const auto& info) { return info.param.name; });

// 12.3456 seconds is 12345.6ms, nine characters, so the leading 1 is lost and 2345.6ms remains.
// Without a total to scale against no bar is drawn, and the time directly follows the padded name.
TEST(ConsoleRenderer, TimesKeepTheirLastEightCharacters) {
  const ConsoleRenderer renderer;
  EXPECT_EQ(renderer.renderDuration({DurationType::response, {kStart, 12.3456}}, std::nullopt),
            "Content download  2345.6ms");
}

TEST(SessionMetrics, KeepsTheTransactionsInOrderWithTheRedirects) {
  auto first = transaction(fullTransaction());
  auto second = transaction({});
  auto third = transaction(fullTransaction());
  const searchclient::SessionMetrics metrics({{first, second, third}, 2, DateInterval{kStart, 2}}, nullptr);
  EXPECT_EQ(metrics.redirectCount(), 2);
  ASSERT_EQ(metrics.metrics().size(), 3U);
  // Comparing addresses shows that each metric refers to the very transaction passed in, not to a
  // copy. The second one has no instants at all and still keeps its place.
  EXPECT_EQ(&metrics.metrics()[1].transactionMetrics(), second.get());
  EXPECT_EQ(&metrics.metrics()[2].transactionMetrics(), third.get());
}

TEST_F(ConsoleRendererTest, ADisabledLoggerPrintsNothing) {
  std::vector<std::string> printed;
  searchclient::SessionMetricsLogger logger;
  logger.renderer.printer = [&](const std::string& text) { printed.push_back(text); };
  logger.enabled = false;
  logger.didFinishCollecting(task, {{transaction(fullTransaction())}, 0, DateInterval{kStart, 1}});
  EXPECT_THAT(printed, IsEmpty());
  // The same logger is switched back on, so the flag is read at each call rather than fixed when
  // the logger is set up. The single print also shows that the report withheld earlier is not kept
  // and sent later.
  logger.enabled = true;
  logger.didFinishCollecting(task, {{transaction(fullTransaction())}, 0, DateInterval{kStart, 1}});
  EXPECT_EQ(printed.size(), 1U);
}

TEST_F(ConsoleRendererTest, SessionDelegateRendersThroughItsPrinter) {
  std::vector<std::string> printed;
  const searchclient::SessionDelegate delegate([&](const std::string& text) { printed.push_back(text); });
  // With no transactions the report is just the header line, with no line feed after it.
  delegate.didFinishCollecting(task, {{}, 0, DateInterval{kStart, 0.5}});
  EXPECT_THAT(printed, ElementsAre("Task ID: 1 lifetime: 500.0ms redirects: 0"));
}

}  // namespace
}  // namespace searchclienttest
