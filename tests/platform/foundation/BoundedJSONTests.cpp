/*
 * Checks that JSON is read up to a fixed nesting depth and refused beyond it, both while parsing
 * text and when measuring a value already built. The parameterised cases run each text through the
 * string and the byte form of the parser and expect the same verdict. Generated documents sit
 * exactly at the bound and one level past it, so a shift of one in either direction shows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/BoundedJSON.h"
#include "tests/support/NestedJSON.h"

namespace platformtest {
namespace {

using keyvanttest::nestedJSONArrays;
using platform::BoundedJSON;

// Each level opens one object around the number: 2 gives {"a":{"a":1}}, and 0 gives the bare 1.
std::string nestedObjects(std::size_t levels) {
  std::string text;
  for (std::size_t level = 0; level < levels; ++level) text += R"({"a":)";
  text += "1";
  return text + std::string(levels, '}');
}

struct ParseCase {
  std::string name;
  std::string text;
  bool read;
};

class BoundedParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BoundedParse, ReadsDocumentsUpToTheBoundAndRefusesTheRest) {
  const auto document = BoundedJSON::parse(GetParam().text);
  // A refused document comes back as the library's discarded value, so callers must test for that
  // before they use the result.
  EXPECT_EQ(!document.is_discarded(), GetParam().read);
  if (GetParam().read) {
    // The library's own parser serves as the reference: the bound may refuse a document but must
    // not alter one it accepts.
    EXPECT_EQ(document, nlohmann::json::parse(GetParam().text));
  }
  EXPECT_EQ(BoundedJSON::parse(platform::dataFromString(GetParam().text)).is_discarded(), !GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    BoundedJSON, BoundedParse,
    ::testing::Values(ParseCase{"Scalar", "42", true}, ParseCase{"Object", R"({"a":[1,{"b":null}]})", true},
                      ParseCase{"ArraysAtTheBound", nestedJSONArrays(BoundedJSON::kMaxDepth), true},
                      ParseCase{"ObjectsAtTheBound", nestedObjects(BoundedJSON::kMaxDepth), true},
                      ParseCase{"ArraysPastTheBound", nestedJSONArrays(BoundedJSON::kMaxDepth + 1), false},
                      ParseCase{"ObjectsPastTheBound", nestedObjects(BoundedJSON::kMaxDepth + 1), false},
                      ParseCase{"FarPastTheBound", nestedJSONArrays(keyvanttest::kOverflowingDepth), false},
                      ParseCase{"NotJSON", "<html>", false}, ParseCase{"Empty", "", false},
                      ParseCase{"Truncated", R"({"a":)", false}, ParseCase{"TrailingText", "{} x", false}),
    [](const auto& info) { return info.param.name; });

TEST(BoundedJSON, MeasuresTheDepthOfABuiltValueWithoutRecursing) {
  EXPECT_TRUE(BoundedJSON::withinDepth(nlohmann::json(7)));
  EXPECT_TRUE(BoundedJSON::withinDepth(nlohmann::json::parse(nestedObjects(BoundedJSON::kMaxDepth))));
  // The library's parser sets no depth limit of its own, so it can build the value one level too
  // deep that the check must refuse.
  EXPECT_FALSE(BoundedJSON::withinDepth(nlohmann::json::parse(nestedObjects(BoundedJSON::kMaxDepth + 1))));
  // The deep member sits after a shallow one, so the walk must not stop at the first.
  const auto deep = nlohmann::json::parse(R"({"flat":[1,2],"deep":)" +
                                          nestedJSONArrays(keyvanttest::kOverflowingDepth) + "}");
  EXPECT_FALSE(BoundedJSON::withinDepth(deep));
}

}  // namespace
}  // namespace platformtest
