/*
 * Checks that the member order of chosen JSON objects can be recovered after decoding.
 * nlohmann::json sorts object keys, so a decoded document alone no longer knows the order;
 * keepOrderOf therefore gets the document together with its source text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/BoundedJSON.h"
#include "search_client/Utils/JSONKeyOrder.h"

namespace searchclienttest {
namespace {

using nlohmann::json;

struct OrderCase {
  std::string what;
  std::string text;
  json expected;
};

// Each object under the named member, wherever it stands, becomes its pairs in the text's order;
// everything else stays as decoded.
TEST(JSONKeyOrderTest, ObjectsUnderTheMemberKeepTheTextsOrder) {
  // The expected values hold arrays of pairs because arrays compare in order, while two objects
  // with the same members are equal in whatever order they were written.
  const std::vector<OrderCase> cases = {
      {"top level", R"({"cols":{"b":"1","a":"2"},"other":{"d":1,"c":2}})",
       json::parse(R"({"cols":[["b","1"],["a","2"]],"other":{"c":2,"d":1}})")},
      {"in array elements", R"({"list":[{"cols":{"z":1,"y":2}},{"cols":{}}]})",
       json::parse(R"({"list":[{"cols":[["z",1],["y",2]]},{"cols":[]}]})")},
      {"a name given twice stands first with the last value", R"({"cols":{"b":"1","a":"2","b":"3"}})",
       json::parse(R"({"cols":[["b","3"],["a","2"]]})")},
      {"the member given twice: the last object", R"({"cols":{"x":1},"cols":{"q":1,"p":2}})",
       json::parse(R"({"cols":[["q",1],["p",2]]})")},
      {"a value that is no object stays", R"({"cols":[1,2],"n":{"cols":"text"}})",
       json::parse(R"({"cols":[1,2],"n":{"cols":"text"}})")},
      {"names that need escaping in a pointer", R"({"a/b":{"m~n":{"cols":{"2":0,"1":0}}}})",
       json::parse(R"({"a/b":{"m~n":{"cols":[["2",0],["1",0]]}}})")},
      {"nested under itself", R"({"cols":{"y":{"cols":{"k":1,"j":2}},"x":1}})",
       json::parse(R"({"cols":[["y",{"cols":[["k",1],["j",2]]}],["x",1]]})")},
  };
  for (const auto& c : cases) {
    auto document = platform::BoundedJSON::parse(c.text);
    // A failed parse shows up as a discarded value here, and the assertion then ends the whole
    // test, later cases included.
    ASSERT_FALSE(document.is_discarded()) << c.what;
    // Changes the document in place, and needs the very text it was parsed from to find the order.
    searchclient::JSONKeyOrder::keepOrderOf(document, c.text, "cols");
    EXPECT_EQ(document, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace searchclienttest
