/*
 * Checks how an rfid text is cut into a map of keys and values: first at the ampersands, then at
 * the equals signs, with percent escapes decoded after the cutting. Each case runs as a test of
 * its own and compares the whole map, so an extra entry fails too.
 */
#include <gtest/gtest.h>

#include "extension/RfidParser.h"

namespace {

using PushInfo = std::map<std::string, std::string>;

struct RfidCase {
  const char* name;
  const char* rfid;
  PushInfo pushInfo;
};

class RfidParserTest : public ::testing::TestWithParam<RfidCase> {};

TEST_P(RfidParserTest, ParsesThePieces) {
  EXPECT_EQ(keyvant::RfidParser::parse(GetParam().rfid), GetParam().pushInfo);
}

// The key is the part before the first equals sign and the value the part after the last, so
// "a=b=c" gives a and c, and "plain" gives itself twice. "&&a=1&" has three empty pieces, which
// share one empty key.
INSTANTIATE_TEST_SUITE_P(
    Rfids, RfidParserTest,
    ::testing::Values(
        RfidCase{"Request",
                 "tokenid=t-1&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test%2F",
                 {{"tokenid", "t-1"}, {"kuid", "1001"}, {"url", "https://accounts.kelo.test/"}}},
        RfidCase{"Empty", "", {{"", ""}}}, RfidCase{"EmptyPieces", "&&a=1&", {{"", ""}, {"a", "1"}}},
        RfidCase{"NoEquals", "plain", {{"plain", "plain"}}}, RfidCase{"SeveralEquals", "a=b=c", {{"a", "c"}}},
        RfidCase{"EqualsAtTheEnd", "a=b=", {{"a", ""}}},
        RfidCase{"LaterKeyWins", "kuid=1&kuid=2", {{"kuid", "2"}}},
        RfidCase{"KeysAreCaseSensitive", "KUID=1&kuid=2", {{"KUID", "1"}, {"kuid", "2"}}},
        RfidCase{"BadValueEscapeKeepsTheEarlierValue", "tokenid=t-1&tokenid=%zz", {{"tokenid", "t-1"}}},
        RfidCase{"BadKeyEscapeDropsThePiece", "%4=x&a=1", {{"a", "1"}}},
        RfidCase{"EscapeThatIsNotUTF8", "a=%FF&b=%E2%82%AC", {{"b", "\u20ac"}}},
        RfidCase{"EncodedSeparatorsStayInTheValue", "url=a%26b%3Dc", {{"url", "a&b=c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
