/*
 * Tests PropertyValue, a value that holds one of nine types, together with its conversion to and
 * from JSON. A parameterized test checks type() and the typed accessors for each kind of value,
 * and plain tests cover equality and key lookup. The conversions are partial in both directions:
 * dates, data, non-finite reals and binary JSON have no counterpart, and values nested too deeply
 * are refused. In those cases the result is absent as a whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/PropertyValue.h"
#include "tests/platform/foundation/NestedPropertyValue.h"

using platform::Data;
using platform::PropertyValue;
using Type = PropertyValue::Type;

namespace {

struct AccessorCase {
  const char* label;
  PropertyValue value;
  Type type;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in reports instead of a
// dump of the value.
void PrintTo(const AccessorCase& c, std::ostream* out) { *out << c.label; }

class PropertyValueAccessors : public ::testing::TestWithParam<AccessorCase> {};

// Exactly one accessor answers, the one of the value's own type.
TEST_P(PropertyValueAccessors, OnlyTheMatchingAccessorAnswers) {
  // Scalar accessors answer with an optional and the container, string and data accessors with a
  // pointer, so absence shows as no value or as null. Comparing presence with the type in both
  // directions also catches an accessor that converts, such as doubleValue answering for an
  // integer.
  const auto& [label, value, type] = GetParam();
  EXPECT_EQ(value.type(), type);
  EXPECT_EQ(value.isNull(), type == Type::null);
  EXPECT_EQ(value.boolValue().has_value(), type == Type::boolean);
  EXPECT_EQ(value.integerValue().has_value(), type == Type::integer);
  EXPECT_EQ(value.doubleValue().has_value(), type == Type::real);
  EXPECT_EQ(value.dateValue().has_value(), type == Type::date);
  EXPECT_EQ(value.stringValue() != nullptr, type == Type::string);
  EXPECT_EQ(value.dataValue() != nullptr, type == Type::data);
  EXPECT_EQ(value.arrayValue() != nullptr, type == Type::array);
  EXPECT_EQ(value.dictionaryValue() != nullptr, type == Type::dictionary);
}

// The last argument turns each label into part of the test's name, so labels must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PropertyValue, PropertyValueAccessors,
    ::testing::Values(AccessorCase{"null", PropertyValue(), Type::null},
                      AccessorCase{"boolean", PropertyValue(false), Type::boolean},
                      // Literals of every integer width are integers, not booleans or doubles.
                      AccessorCase{"int", PropertyValue(7), Type::integer},
                      AccessorCase{"longLong", PropertyValue(7LL), Type::integer},
                      AccessorCase{"unsignedInt", PropertyValue(7U), Type::integer},
                      AccessorCase{"real", PropertyValue(0.5), Type::real},
                      // A string literal must not decay into a bool.
                      AccessorCase{"literal", PropertyValue("text"), Type::string},
                      AccessorCase{"data", PropertyValue(Data{1, 2}), Type::data},
                      AccessorCase{"date", PropertyValue(PropertyValue::Date{1.5}), Type::date},
                      AccessorCase{"array", PropertyValue(PropertyValue::Array{}), Type::array},
                      AccessorCase{"dictionary", PropertyValue(PropertyValue::Dictionary{}),
                                   Type::dictionary}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PropertyValue, EqualityComparesTypeAndContentsDeeply) {
  const PropertyValue a = PropertyValue::Dictionary{{"list", PropertyValue::Array{1, "two", Data{3}}}};
  const PropertyValue same = PropertyValue::Dictionary{{"list", PropertyValue::Array{1, "two", Data{3}}}};
  const PropertyValue differentLeaf =
      PropertyValue::Dictionary{{"list", PropertyValue::Array{1, "two", Data{4}}}};
  EXPECT_EQ(a, same);
  EXPECT_NE(a, differentLeaf);
  // Numbers of different types are unequal even when their values agree; likewise a date of 5
  // differs from the real 5.0.
  EXPECT_NE(PropertyValue(1), PropertyValue(1.0));
  EXPECT_NE(PropertyValue(1), PropertyValue(true));
  EXPECT_NE(PropertyValue(PropertyValue::Date{5}), PropertyValue(5.0));
}

TEST(PropertyValue, ValueForKeyFindsDictionaryEntriesOnly) {
  const PropertyValue dictionary = PropertyValue::Dictionary{{"name", "value"}};
  ASSERT_NE(dictionary.valueForKey("name"), nullptr);
  EXPECT_EQ(*dictionary.valueForKey("name"), PropertyValue("value"));
  EXPECT_EQ(dictionary.valueForKey("other"), nullptr);
  // The string equals the key that is asked for, yet a value that is not a dictionary has no
  // entries and gives null.
  EXPECT_EQ(PropertyValue("name").valueForKey("name"), nullptr);
}

TEST(PropertyValueJson, RoundTripsEveryJsonType) {
  // The parser stores non-negative numbers as unsigned, so "big", the largest signed 64-bit value,
  // checks that such numbers become integers up to the very limit.
  const auto json = nlohmann::json::parse(
      R"({"null":null,"flag":true,"count":-3,"big":9223372036854775807,"ratio":0.25,"name":"x","list":[1,"a",[]],"map":{}})");
  const auto value = PropertyValue::fromJson(json);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value->valueForKey("count"), PropertyValue(-3));
  EXPECT_EQ(*value->valueForKey("big"), PropertyValue(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(*value->valueForKey("ratio"), PropertyValue(0.25));
  // JSON equality compares signed and unsigned integers by value, so the round trip need not
  // restore the unsigned storage.
  EXPECT_EQ(value->toJson(), json);
}

TEST(PropertyValueJson, ValuesWithoutAJsonFormAreAbsent) {
  // One element without a JSON form makes the whole conversion absent, even though the 1 beside it
  // could be written.
  EXPECT_FALSE(PropertyValue(PropertyValue::Array{1, Data{1}}).toJson());
  EXPECT_FALSE(PropertyValue(PropertyValue::Dictionary{{"when", PropertyValue::Date{0}}}).toJson());
  // nlohmann::json would hold these but write them as null.
  EXPECT_FALSE(PropertyValue(PropertyValue::Array{std::numeric_limits<double>::quiet_NaN()}).toJson());
  EXPECT_FALSE(PropertyValue(-std::numeric_limits<double>::infinity()).toJson());
  // These two lines fix the limit on both sides: kMaxDepth arrays around a leaf convert, one more
  // does not.
  EXPECT_FALSE(foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth + 1).toJson());
  EXPECT_TRUE(foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth).toJson());
}

TEST(PropertyValueJson, JsonWithoutAPropertyFormIsAbsent) {
  // This number needs 64 unsigned bits and does not fit the signed integer a PropertyValue holds;
  // it is refused instead of wrapping round or becoming a real.
  EXPECT_FALSE(PropertyValue::fromJson(nlohmann::json(std::numeric_limits<std::uint64_t>::max())));
  EXPECT_FALSE(PropertyValue::fromJson(nlohmann::json::binary({1, 2})));
  EXPECT_FALSE(PropertyValue::fromJson(nlohmann::json{{"inner", nlohmann::json::binary({1})}}));

  nlohmann::json deep = 1;
  // The loop runs kMaxDepth + 1 times, one level beyond the limit. Calling json::array makes the
  // wrapping explicit, since braces around a single JSON value may be taken as a copy.
  for (int i = 0; i <= PropertyValue::kMaxDepth; ++i) deep = nlohmann::json::array({deep});
  EXPECT_FALSE(PropertyValue::fromJson(deep));
}

}  // namespace
