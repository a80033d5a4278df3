/*
 * Feeds EventStreamParser raw bytes of server-sent event streams and compares the events, the
 * retry time and the limit flag it returns. A table of StreamCase values drives three tests that
 * split the same stream differently, since the result must not depend on where chunks end.
 * Separate tests then use one parser over several feed() calls to check what it keeps, what
 * reset() forgets and how it behaves past its size limits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search_client/Networks/EventStreamParser.h"

namespace searchclienttest {
namespace {

using searchclient::EventStreamParser;
using searchclient::ServerSentEvent;
using Events = std::vector<ServerSentEvent>;

// The UTF-8 form of U+FFFD, which takes the place of bytes that cannot be decoded.
const std::string kReplacement = "\xEF\xBF\xBD";
// Larger retry values are lowered to this bound instead of being ignored. The table tries it plus
// one, and a number of 23 digits that does not fit in 64 bits.
constexpr std::int64_t kMaximumRetry = EventStreamParser::kMaximumRetryTime;

// An unnamed event has an empty name at this level; the name message that handlers see is put in
// later, by the event source.
ServerSentEvent message(std::string data) { return {std::nullopt, "", std::move(data)}; }
ServerSentEvent named(std::string event, std::string data) {
  return {std::nullopt, std::move(event), std::move(data)};
}
// The data may be absent, because a block with only an id still gives an event. That is how the
// new id reaches the parser's owner.
ServerSentEvent withID(std::string id, std::optional<std::string> data) {
  return {std::move(id), "", std::move(data)};
}

struct StreamCase {
  // The constructor lets a case leave out the retry, and such a case then expects that no retry
  // time is given at all.
  StreamCase(std::string name, std::string stream, Events events,
             std::optional<std::int64_t> retry = std::nullopt)
      : name(std::move(name)), stream(std::move(stream)), events(std::move(events)), retry(retry) {}

  std::string name;
  std::string stream;
  Events events;
  std::optional<std::int64_t> retry;
};

// Feeds the stream in the given pieces and gathers what they give: the events in order, the
// retry time last read.
void PrintTo(const StreamCase& streamCase, std::ostream* out) { *out << streamCase.name; }

EventStreamParser::Output parseInPieces(const std::vector<std::string_view>& pieces) {
  // A single parser takes all the pieces, so lines, events and split characters have to carry over
  // from one call to the next.
  EventStreamParser parser;
  EventStreamParser::Output gathered;
  for (const auto piece : pieces) {
    auto output = parser.feed(piece);
    gathered.events.insert(gathered.events.end(), output.events.begin(), output.events.end());
    // A later piece without a retry must not erase an earlier one. The limit flag is not gathered
    // here; the bounded tests read it directly from feed().
    if (output.retry) gathered.retry = output.retry;
  }
  return gathered;
}

class EventStream : public ::testing::TestWithParam<StreamCase> {
 protected:
  void expectItsOutcome(const EventStreamParser::Output& output, const std::string& how) {
    EXPECT_EQ(output.events, GetParam().events) << how;
    EXPECT_EQ(output.retry, GetParam().retry) << how;
  }
};

TEST_P(EventStream, GivesItsEventsInOnePiece) {
  expectItsOutcome(parseInPieces({GetParam().stream}), "in one piece");
}

// The server's chunks may end anywhere, inside a line end's CR LF or a UTF-8 sequence included.
TEST_P(EventStream, GivesTheSameEventsWhereverAChunkEnds) {
  const std::string_view stream = GetParam().stream;
  // The cut runs from 0 to the full size inclusive, so a stream of n bytes is tried in n + 1 ways,
  // and the first and last of them also feed an empty piece.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    expectItsOutcome(parseInPieces({stream.substr(0, cut), stream.substr(cut)}),
                     "cut after " + std::to_string(cut) + " bytes");
  }
}

TEST_P(EventStream, GivesTheSameEventsByteByByte) {
  const std::string_view stream = GetParam().stream;
  std::vector<std::string_view> bytes;
  // The views point into the test parameter, which outlives this test, so no bytes are copied.
  for (std::size_t at = 0; at < stream.size(); ++at) bytes.push_back(stream.substr(at, 1));
  expectItsOutcome(parseInPieces(bytes), "byte by byte");
}

// Line ends may be LF, CR or CR LF, even mixed: in "data: 1\r\n\n" the lone LF is the blank line
// that ends the event. The id case holding a null byte gives its length, 17, because a plain
// literal would stop at the null. For broken UTF-8, E2 82 is a truncated sequence and gives one
// replacement, while C0 AF gives two and ED A0 80 gives three, as none of those bytes can begin or
// continue a valid sequence there.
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
        StreamCase{"RetryTooLargeIsClamped", "retry: 99999999999999999999999\n\n", {}, kMaximumRetry},
        StreamCase{"RetryJustAboveTheBoundIsClamped",
                   "retry: " + std::to_string(kMaximumRetry + 1) + "\n\n",
                   {},
                   kMaximumRetry},
        StreamCase{"RetryTakesEffectBeforeItsEventEnds", "retry: 7000\ndata: pend", {}, 7000},
        StreamCase{"RetryAtTheEndOfTheStream", "data: x\n\nretry: 7000\n", {message("x")}, 7000},
        StreamCase{"LastRetryWins", "retry: 1\n\nretry: 2\ndata: x\n\n", {message("x")}, 2},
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
        StreamCase{"InvalidUTF8InDataIsReplaced", "data: \xC3\x28\n\n", {message(kReplacement + "(")}},
        StreamCase{"InvalidUTF8InACommentKeepsTheEvent", ":\xFF note\ndata: ok\n\n", {message("ok")}},
        StreamCase{"InvalidUTF8InAnUnknownFieldKeepsTheEvent", "x\xFE: y\ndata: ok\n\n", {message("ok")}},
        StreamCase{
            "InvalidUTF8InTheNameIsReplaced", "event: a\xFF\ndata: x\n\n", {named("a" + kReplacement, "x")}},
        StreamCase{"InvalidUTF8InTheIdIsReplaced", "id: \x80\n\n", {withID(kReplacement, std::nullopt)}},
        // A truncated sequence is one replacement; bytes that can start nothing are one each.
        StreamCase{"EachMaximalInvalidSequenceIsOneReplacement",
                   "data: \xE2\x82(\xF0\x9F\x98|\xC0\xAF|\xED\xA0\x80|\xF4\x90\n\n",
                   {message(kReplacement + "(" + kReplacement + "|" + kReplacement + kReplacement + "|" +
                            kReplacement + kReplacement + kReplacement + "|" + kReplacement + kReplacement)}},
        StreamCase{"TruncatedSequenceBeforeTheLineEnd",
                   "data: \xE2\x82\ndata: b\n\n",
                   {message(kReplacement + "\nb")}},
        StreamCase{"UTF8Data", "data: caf\xC3\xA9 \xE2\x82\xAC\n\n", {message("caf\xC3\xA9 \xE2\x82\xAC")}},
        StreamCase{"IncompleteEventWaits", "data: done\n\ndata: pend", {message("done")}}),
    [](const auto& info) { return info.param.name; });

TEST(EventStreamParser, KeepsAnIncompleteEventForTheNextChunk) {
  // The first chunk stops inside the data line, so the name already read and the partial line must
  // both wait for the second.
  EventStreamParser parser;
  EXPECT_TRUE(parser.feed("event: searchResults\ndata: {\"a\"").events.empty());
  EXPECT_EQ(parser.feed(":1}\n\n").events, Events{named("searchResults", "{\"a\":1}")});
}

TEST(EventStreamParser, ResetForgetsTheEventUnderWay) {
  EventStreamParser parser;
  parser.feed("data: part");
  // Without the reset the kept bytes would join the next chunk into "data: partdata: two".
  parser.reset();
  EXPECT_EQ(parser.feed("data: two\n\n").events, Events{message("two")});
}

TEST(EventStreamParser, ByteOrderMarkCountsOnlyAtTheStart) {
  EventStreamParser parser;
  parser.feed("data: one\n\n");
  // Later in the stream the mark is ordinary content. It becomes part of the field name, which
  // then no longer equals data, so the line is dropped as an unknown field and nothing is
  // dispatched.
  EXPECT_TRUE(parser
                  .feed("\xEF\xBB\xBF"
                        "data: two\n\n")
                  .events.empty());
}

// Fed in pieces, as a stream that never ends its line or its event would come.
class BoundedStream : public ::testing::Test {
 protected:
  static constexpr std::size_t kPiece = 64 * 1024;

  // Feeds `repeated` until `total` bytes are in; what the last piece gave.
  EventStreamParser::Output feedRepeated(const std::string& repeated, std::size_t total) {
    std::string piece;
    while (piece.size() < kPiece) piece += repeated;
    // Only the output of the last piece is returned, so events completed by earlier pieces are not
    // seen by the caller.
    EventStreamParser::Output output;
    // Pieces hold whole copies of the repeated text and can exceed kPiece: a line of 1007 bytes is
    // repeated 66 times, giving 66462 bytes. The last piece is cut so that exactly total bytes go
    // in, and feeding stops early once the limit is reported.
    for (std::size_t fed = 0; fed < total && !output.exceededLimit; fed += piece.size()) {
      output = parser.feed(piece.substr(0, std::min(piece.size(), total - fed)));
    }
    return output;
  }

  EventStreamParser parser;
};

TEST_F(BoundedStream, ALineAtTheBoundIsRead) {
  parser.feed("data: ");
  // The limit counts the whole line, field name included. The six bytes of "data: " are already
  // in, so six fewer are added and the line is exactly at the bound.
  EXPECT_FALSE(feedRepeated("a", EventStreamParser::kMaximumLineLength - 6).exceededLimit);
  // The first line feed ends the long line and the second dispatches the event.
  const auto output = parser.feed("\n\n");
  EXPECT_FALSE(output.exceededLimit);
  ASSERT_EQ(output.events.size(), 1U);
  EXPECT_EQ(output.events[0].data->size(), EventStreamParser::kMaximumLineLength - 6);
}

TEST_F(BoundedStream, ALineLongerThanTheBoundFailsTheStream) {
  EXPECT_TRUE(feedRepeated("a", EventStreamParser::kMaximumLineLength + 1).exceededLimit);
  // Nothing more is read from a failed stream.
  const auto after = parser.feed("\n\ndata: later\n\n");
  // The failure is lasting: the flag is reported again and the complete event in this chunk is not
  // read.
  EXPECT_TRUE(after.exceededLimit);
  EXPECT_TRUE(after.events.empty());
}

TEST_F(BoundedStream, ACommentLongerThanTheBoundFailsTheStream) {
  // A comment gives no event, but its bytes count towards the line limit like any others, so an
  // endless comment cannot grow without bound.
  parser.feed(":");
  EXPECT_TRUE(feedRepeated("a", EventStreamParser::kMaximumLineLength + 1).exceededLimit);
}

TEST_F(BoundedStream, DataLinesPastTheEventBoundFailTheStream) {
  // Here each line ends properly, but no blank line ever ends the event, so its data keeps piling
  // up. Of every 1007 bytes 1000 are data, so twice the bound in input takes the event well past
  // its own limit.
  const std::string line = "data: " + std::string(1000, 'x') + "\n";
  EXPECT_TRUE(feedRepeated(line, 2 * EventStreamParser::kMaximumDataLength).exceededLimit);
}

TEST_F(BoundedStream, EventsBeforeTheFailureAreStillGiven) {
  // One call can return finished events together with the flag, so a caller has to handle the
  // events before acting on the failure. The line that breaks the limit is six bytes too long.
  const auto output =
      parser.feed("data: first\n\ndata: " + std::string(EventStreamParser::kMaximumLineLength, 'y'));
  EXPECT_TRUE(output.exceededLimit);
  EXPECT_EQ(output.events, Events{message("first")});
}

}  // namespace
}  // namespace searchclienttest
