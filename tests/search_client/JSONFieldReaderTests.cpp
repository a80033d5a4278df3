/*
 * Checks how single members of a JSON object are read under different rules, such as plain text,
 * decoded text, decimal text, whole number or boolean. Each parameterised case puts one value
 * under the key "k", applies the rules to it side by side, and compares the readings as one JSON
 * object. The separate tests cover the search for missing keys, input that is not an object, and
 * maps of texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "search_client/Model/JSONFieldReader.h"
#include "tests/search_client/RecordViews.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::JSONFieldReader;

// One member value, and what every reading rule makes of it (null: absent).
struct RuleCase {
  // Used as the test's name, so it must be unique and free of blanks and punctuation.
  std::string name;
  std::optional<std::string> member;  // the value's JSON text; absent: no member at all
  std::string expected;
};

class ReadingRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReadingRules, GiveEachValueTheirOwnMeaning) {
  // An absent member gives an empty object, which differs from a member holding JSON null; the
  // cases "NoMember" and "JSONNull" cover both. The nested braces form one key and value pair,
  // which nlohmann::json reads as an object.
  const auto dictionary = GetParam().member ? json{{"k", json::parse(*GetParam().member)}} : json::object();
  const JSONFieldReader fields(dictionary);
  // An absent reading appears as null in this object. Only isTrueText goes in without opt(): it
  // gives a plain bool, so an absent or unsuitable member reads as false and not as null.
  const json readings = {{"text", opt(fields.text("k"))},
                         {"nonEmptyText", opt(fields.nonEmptyText("k"))},
                         {"notNullText", opt(fields.notNullText("k"))},
                         {"nonEmptyNotNullText", opt(fields.nonEmptyNotNullText("k"))},
                         {"decodedText", opt(fields.decodedText("k"))},
                         {"base10", opt(fields.base10("k"))},
                         {"number", opt(fields.number("k"))},
                         {"boolean", opt(fields.boolean("k"))},
                         {"booleanOrBit", opt(fields.booleanOrBit("k"))},
                         {"isTrueText", fields.isTrueText("k")}};
  // Comparing the whole object prints all the readings when one differs, and makes each case state
  // the result of every rule listed above. A new rule therefore needs a new entry in each expected
  // text, kNothing included.
  EXPECT_EQ(readings, json::parse(GetParam().expected));
}

// The expected readings for a value that none of the rules accepts, shared by the cases for null,
// objects, lists and numbers that do not fit.
constexpr const char* kNothing = R"({"text": null, "nonEmptyText": null, "notNullText": null,
    "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": null, "boolean": null,
    "booleanOrBit": null, "isTrueText": false})";

// Rules do not convert between JSON types: the text "-42" is read by base10 but not by number, and
// the number 42 the other way round. A float counts as a number only when it is whole and fits in
// a signed 64-bit integer, so 42.0 gives 42, while 42.5 and 1e19 give nothing. The largest
// accepted value is 9223372036854775807. For booleanOrBit, 1 and 0 count as true and false, but 2
// is absent. isTrueText accepts just the lower-case text "true".
INSTANTIATE_TEST_SUITE_P(
    JSONFieldReader, ReadingRules,
    ::testing::Values(
        RuleCase{"NoMember", std::nullopt, kNothing}, RuleCase{"JSONNull", "null", kNothing},
        RuleCase{"Object", R"({"a": "1"})", kNothing}, RuleCase{"List", R"(["1"])", kNothing},
        RuleCase{"Text", R"("abc")", R"({"text": "abc", "nonEmptyText": "abc", "notNullText": "abc",
            "nonEmptyNotNullText": "abc", "decodedText": "abc", "base10": null, "number": null,
            "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"EmptyText", R"("")", R"({"text": "", "nonEmptyText": null, "notNullText": "",
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": null,
            "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"NullText", R"("null")", R"({"text": "null", "nonEmptyText": "null", "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": "null", "base10": null, "number": null,
            "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"TextWithReferences", R"("Q&amp;A &#233;")", R"({"text": "Q&amp;A &#233;",
            "nonEmptyText": "Q&amp;A &#233;", "notNullText": "Q&amp;A &#233;",
            "nonEmptyNotNullText": "Q&amp;A &#233;", "decodedText": "Q&A \u00e9", "base10": null,
            "number": null, "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"DecimalText", R"("-42")", R"({"text": "-42", "nonEmptyText": "-42", "notNullText": "-42",
            "nonEmptyNotNullText": "-42", "decodedText": "-42", "base10": -42, "number": null,
            "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"TrueText", R"("true")", R"({"text": "true", "nonEmptyText": "true", "notNullText": "true",
            "nonEmptyNotNullText": "true", "decodedText": "true", "base10": null, "number": null,
            "boolean": null, "booleanOrBit": null, "isTrueText": true})"},
        RuleCase{"CapitalTrueText", R"("TRUE")", R"({"text": "TRUE", "nonEmptyText": "TRUE",
            "notNullText": "TRUE", "nonEmptyNotNullText": "TRUE", "decodedText": "TRUE", "base10": null,
            "number": null, "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"Integer", "42", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": 42, "boolean": null,
            "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"WholeFloat", "42.0", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": 42, "boolean": null,
            "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"Fraction", "42.5", kNothing}, RuleCase{"FloatBeyond64Bits", "1e19", kNothing},
        RuleCase{"UnsignedBeyond64Bits", "18446744073709551615", kNothing},
        RuleCase{"LargestInteger", "9223372036854775807", R"({"text": null, "nonEmptyText": null,
            "notNullText": null, "nonEmptyNotNullText": null, "decodedText": null, "base10": null,
            "number": 9223372036854775807, "boolean": null, "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"One", "1", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": 1, "boolean": null,
            "booleanOrBit": true, "isTrueText": false})"},
        RuleCase{"Zero", "0", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": 0, "boolean": null,
            "booleanOrBit": false, "isTrueText": false})"},
        RuleCase{"Two", "2", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": 2, "boolean": null,
            "booleanOrBit": null, "isTrueText": false})"},
        RuleCase{"JSONTrue", "true", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": null, "boolean": true,
            "booleanOrBit": true, "isTrueText": false})"},
        RuleCase{"JSONFalse", "false", R"({"text": null, "nonEmptyText": null, "notNullText": null,
            "nonEmptyNotNullText": null, "decodedText": null, "base10": null, "number": null,
            "boolean": false, "booleanOrBit": false, "isTrueText": false})"}),
    [](const auto& info) { return info.param.name; });

TEST(JSONFieldReader, NamesTheFirstMissingKeyInOrder) {
  // Holds a text, a number and a null, so the tests below can tell a missing key from one whose
  // value has the wrong type.
  const json dictionary = {{"a", "text"}, {"b", 1}, {"d", nullptr}};
  const JSONFieldReader fields(dictionary);
  // A member holding null counts as present here, so "d" is not reported.
  EXPECT_EQ(fields.firstMissing({"a", "b", "d"}), std::nullopt);
  // Both "c" and "e" are missing; the one asked for first is the answer.
  EXPECT_EQ(fields.firstMissing({"a", "c", "e"}), "c");
  // The number under "b" is no text, so it is reported ahead of "c", which does not exist at all.
  EXPECT_EQ(fields.firstMissingText({"a", "b", "c"}), "b");
  // Here null counts as missing, since it is no text. "d" wins over "c" through the order of the
  // question, not the order of the alphabet.
  EXPECT_EQ(fields.firstMissingText({"d", "c"}), "d");
  EXPECT_TRUE(fields.has("d"));
  // Keys are matched with their case, so "A" does not find "a".
  EXPECT_FALSE(fields.has("A"));
}

TEST(JSONFieldReader, ReadsAnythingButAnObjectAsEmpty) {
  // The array and the string both contain "k" as a value, which must not be mistaken for a member
  // of that name. None of the four inputs may throw.
  for (const auto& notAnObject : {json::array({"k"}), json("k"), json(nullptr), json(3)}) {
    const JSONFieldReader fields(notAnObject);
    EXPECT_FALSE(fields.has("k")) << notAnObject;
    EXPECT_EQ(fields.firstMissing({"k"}), "k") << notAnObject;
    EXPECT_EQ(fields.object("k"), nullptr) << notAnObject;
  }
}

// A text map is read whole or not at all: the single number in "mixed" makes the result absent
// instead of dropping that entry. An empty object is still a valid map with no entries, which
// differs from the absent result for a list or a missing key.
TEST(JSONFieldReader, TextMapsHoldOnlyTexts) {
  const json dictionary = {{"texts", {{"a", "1"}, {"b", ""}}},
                           {"mixed", {{"a", "1"}, {"b", 2}}},
                           {"empty", json::object()},
                           {"list", json::array({"1"})}};
  const JSONFieldReader fields(dictionary);
  EXPECT_EQ(fields.textMap("texts"), (JSONFieldReader::TextMap{{"a", "1"}, {"b", ""}}));
  EXPECT_EQ(fields.textMap("empty"), JSONFieldReader::TextMap{});
  EXPECT_EQ(fields.textMap("mixed"), std::nullopt);
  EXPECT_EQ(fields.textMap("list"), std::nullopt);
  EXPECT_EQ(fields.textMap("none"), std::nullopt);
  // object() gives a pointer, which is null when the member is no object, so callers must test it
  // before use.
  EXPECT_NE(fields.object("texts"), nullptr);
  EXPECT_EQ(fields.object("list"), nullptr);
}

}  // namespace
}  // namespace searchclienttest
