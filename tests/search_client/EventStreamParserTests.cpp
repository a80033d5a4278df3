#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "search_client/Networks/EventStreamParser.h"

namespace searchclienttest {
namespace {

using searchclient::EventStreamParser;
using searchclient::ServerSentEvent;
using Events = std::vector<ServerSentEvent>;

ServerSentEvent message(std::string data) { return {std::nullopt, "", std::move(data)}; }
ServerSentEvent named(std::string event, std::string data) {
  return {std::nullopt, std::move(event), std::move(data)};
}
ServerSentEvent withID(std::string id, std::optional<std::string> data) {
  return {std::move(id), "", std::move(data)};
}

struct StreamCase {
  StreamCase(std::string name, std::string stream, Events events,
             std::optional<std::int64_t> retry = std::nullopt)
      : name(std::move(name)), stream(std::move(stream)), events(std::move(events)), retry(retry) {}

  std::string name;
  std::string stream;
  Events events;
  std::optional<std::int64_t> retry;
};

EventStreamParser::Output parseInOne(const std::string& stream) { return EventStreamParser().feed(stream); }

class EventStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(EventStream, GivesItsEventsInOnePiece) {
  const auto output = parseInOne(GetParam().stream);
  EXPECT_EQ(output.events, GetParam().events);
  EXPECT_EQ(output.retry, GetParam().retry);
}

// The server's chunks may end anywhere, a line end's CR and LF included.
TEST_P(EventStream, GivesTheSameEventsWhereverAChunkEnds) {
  const auto& stream = GetParam().stream;
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    EventStreamParser parser;
    auto output = parser.feed(stream.substr(0, cut));
    const auto rest = parser.feed(stream.substr(cut));
    output.events.insert(output.events.end(), rest.events.begin(), rest.events.end());
    EXPECT_EQ(output.events, GetParam().events) << "cut after " << cut << " bytes";
  }
}

TEST_P(EventStream, GivesTheSameEventsByteByByte) {
  EventStreamParser parser;
  Events events;
  for (char byte : GetParam().stream) {
    const auto output = parser.feed(std::string(1, byte));
    events.insert(events.end(), output.events.begin(), output.events.end());
  }
  EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    EventStreamParser, EventStream,
    ::testing::Values(
        StreamCase{"UnnamedEvent", "data: hello\n\n", {message("hello")}},
        StreamCase{
            "NamedEvent", "event: searchResults\ndata: {\"a\":1}\n\n", {named("searchResults", "{\"a\":1}")}},
        StreamCase{"DataLinesJoinedByLineFeeds", "data: a\ndata: b\n\n", {message("a\nb")}},
        StreamCase{"EmptyDataLineAddsAnEmptyLine", "data: a\ndata:\ndata: b\n\n", {message("a\n\nb")}},
        StreamCase{"OnlyAnEmptyDataLine", "data\n\n", {message("")}},
        StreamCase{"OneLeadingSpaceDropped", "data:  two spaces \n\n", {message(" two spaces ")}},
        StreamCase{"NoSpaceAfterColon", "data:tight\n\n", {message("tight")}},
        StreamCase{"ColonsInTheValue", "data: a:b:c\n\n", {message("a:b:c")}},
        StreamCase{"CarriageReturnLineFeeds", "data: 1\r\ndata: 2\r\n\r\n", {message("1\n2")}},
        StreamCase{"CarriageReturnsAlone", "data: 1\rdata: 2\r\r", {message("1\n2")}},
        StreamCase{"MixedLineEndsEndAtTheFirstBlankLine",
                   "data: 1\n\ndata: 2\r\n\r\n",
                   {message("1"), message("2")}},
        StreamCase{"BlankLineOfAnotherStyle",
                   "data: 1\r\n\ndata: 2\r\rdata: 3\n\r\n",
                   {message("1"), message("2"), message("3")}},
        StreamCase{"CommentLineIsIgnoredOnItsOwn", ": keep-alive\ndata: kept\n\n", {message("kept")}},
        StreamCase{"CommentBetweenDataLines", "data: a\n:note\ndata: b\n\n", {message("a\nb")}},
        StreamCase{"CommentOnlyEvent", ": just a comment\n\n", {}},
        StreamCase{"RetrySetsTheTimeAndDispatchesNothing", "retry: 5000\n\n", {}, 5000},
        StreamCase{"RetryDoesNotSwallowItsEvent",
                   "retry: 2500\ndata: still here\n\n",
                   {message("still here")},
                   2500},
        StreamCase{"RetryInDataIsJustData", "data: retry: 10\n\n", {message("retry: 10")}},
        StreamCase{"RetryThatIsNoNumber", "retry: soon\n\n", {}},
        StreamCase{"RetryWithASign", "retry: -5\n\n", {}},
        StreamCase{"RetryTooLarge", "retry: 99999999999999999999999\n\n", {}},
        StreamCase{"IdOnly", "id: 42\n\n", {withID("42", std::nullopt)}},
        StreamCase{"IdWithData", "id: 7\ndata: x\n\n", {withID("7", "x")}},
        StreamCase{"EmptyIdResets", "id\n\n", {withID("", std::nullopt)}},
        StreamCase{"IdWithNullIsIgnored", std::string("id: a\0b\ndata: x\n\n", 17), {message("x")}},
        StreamCase{"EventNameWithoutData", "event: ping\n\n", {}},
        StreamCase{"LastEventNameWins", "event: a\nevent: b\ndata: x\n\n", {named("b", "x")}},
        StreamCase{"UnknownFieldsDropped", "foo: bar\ndata: x\n\n", {message("x")}},
        StreamCase{"FieldNamesAreExact", "Data: x\ndata : y\n\n", {}},
        StreamCase{"ByteOrderMarkOpensTheStream",
                   "\xEF\xBB\xBF"
                   "data: x\n\n",
                   {message("x")}},
        StreamCase{"InvalidUTF8DropsItsEventOnly", "data: \xC3\x28\n\ndata: ok\n\n", {message("ok")}},
        StreamCase{"UTF8Data", "data: caf\xC3\xA9 \xE2\x82\xAC\n\n", {message("caf\xC3\xA9 \xE2\x82\xAC")}},
        StreamCase{"IncompleteEventWaits", "data: done\n\ndata: pend", {message("done")}}),
    [](const auto& info) { return info.param.name; });

TEST(EventStreamParser, KeepsAnIncompleteEventForTheNextChunk) {
  EventStreamParser parser;
  EXPECT_TRUE(parser.feed("event: searchResults\ndata: {\"a\"").events.empty());
  EXPECT_EQ(parser.feed(":1}\n\n").events, Events{named("searchResults", "{\"a\":1}")});
}

TEST(EventStreamParser, ResetForgetsTheEventUnderWay) {
  EventStreamParser parser;
  parser.feed("data: part");
  parser.reset();
  EXPECT_EQ(parser.feed("data: two\n\n").events, Events{message("two")});
}

TEST(EventStreamParser, ByteOrderMarkCountsOnlyAtTheStart) {
  EventStreamParser parser;
  parser.feed("data: one\n\n");
  EXPECT_TRUE(parser
                  .feed("\xEF\xBB\xBF"
                        "data: two\n\n")
                  .events.empty());
}

}  // namespace
}  // namespace searchclienttest
