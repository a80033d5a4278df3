/*
 * Runs two value-parameterized tables over RoutingQuery, each row pairing an input string with the
 * exact result wanted. The tables record where the two parsers differ on the same input. For
 * "a=b=c", requestDictionary splits at the last equals sign and keeps a mapped to c, while
 * redirectPairs drops the piece because it has more than one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/RoutingQuery.h"

namespace shelltest {
namespace {

using keyvant::RoutingQuery;
using RequestDictionary = RoutingQuery::RequestDictionary;

struct RequestCase {
  const char* name;
  const char* text;
  RequestDictionary expected;
};

class RequestDictionaryTable : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestDictionaryTable, ReadsThePieces) {
  EXPECT_EQ(RoutingQuery::requestDictionary(GetParam().text), GetParam().expected);
}

// In "name=%C3%28", %C3 opens a two-byte UTF-8 sequence but 0x28 cannot continue it, so the whole
// piece goes; %C3%A9 is a complete sequence and stays.
const RequestCase kRequests[] = {
    {"DecodesKeysAndValues",
     "tokenid=t%201&url=https%3A%2F%2Fa.test%2Fx",
     {{"tokenid", "t 1"}, {"url", "https://a.test/x"}}},
    {"PlusStaysAPlus", "city=New+York", {{"city", "New+York"}}},
    {"TheValueIsTheTextAfterTheLastEquals", "a=b=c", {{"a", "c"}}},
    {"APieceWithoutEqualsMapsItselfDecoded", "flag&x%20y", {{"flag", "flag"}, {"x y", "x y"}}},
    {"ALaterKeyReplacesAnEarlierOne", "kuid=1&kuid=2", {{"kuid", "2"}}},
    {"UndecodablePiecesAreSkipped", "bad=%zz&%e=1&good=1", {{"good", "1"}}},
    {"NotUTF8IsUndecodable", "name=%C3%28&ok=%C3%A9", {{"ok", "\xC3\xA9"}}},
    {"EmptyPiecesMapTheEmptyText", "a=1&&b=", {{"a", "1"}, {"", ""}, {"b", ""}}},
    {"AWholeLinkKeepsItsSchemeInTheFirstKey",
     "kkvmdm://x?purpose=signout&kuid=7",
     {{"kkvmdm://x?purpose", "signout"}, {"kuid", "7"}}},
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, RequestDictionaryTable, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

struct RedirectCase {
  const char* name;
  const char* query;
  nlohmann::json expected;
};

class RedirectPairsTable : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectPairsTable, KeepsThePairs) {
  EXPECT_EQ(RoutingQuery::redirectPairs(GetParam().query), GetParam().expected);
}

// An undecodable value still keeps its key, with null, whereas an undecodable key loses the piece.
// The empty case spells out json::object() because empty braces would make a JSON null, which is
// not equal to an empty object.
const RedirectCase kRedirects[] = {
    {"DecodesBothSides", "access_token=a%2Bb&location=us", {{"access_token", "a+b"}, {"location", "us"}}},
    {"AnUndecodableValueIsNull", "code=%zz", {{"code", nullptr}}},
    {"AnUndecodableKeyDropsThePiece", "%zz=1&a=2", {{"a", "2"}}},
    {"OnlyPiecesWithOneEquals", "a=b=c&flag&d=", {{"d", ""}}},
    {"ALaterKeyReplacesAnEarlierOne", "a=1&a=2", {{"a", "2"}}},
    {"AnEmptyQueryHasNoPairs", "", nlohmann::json::object()},
};

INSTANTIATE_TEST_SUITE_P(Queries, RedirectPairsTable, ::testing::ValuesIn(kRedirects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
