/*
 * Tests the binary archive format for property values in both directions. Values are archived to
 * bytes and read back for comparison, while truncated, hand-built, deeply nested and random bytes
 * are given to the reader, which has to answer with an empty result instead of failing badly. One
 * sample value with many kinds of content feeds the round trip, the truncation test and the
 * mutation test, so a new kind added there is covered by all three.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "platform/foundation/KeyedArchive.h"
#include "tests/platform/foundation/NestedPropertyValue.h"

using platform::Data;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::PropertyValue;

namespace {

// Built once and returned by reference, so the tests compare against the same object. It gathers
// edge cases: an empty key, an empty array, zero bytes in data, both ends of the 64-bit integer
// range and infinity. The text is given its length, 13 bytes, because a plain literal would stop
// at the zero byte after "nul".
const PropertyValue& sampleValue() {
  static const PropertyValue value = PropertyValue::Dictionary{
      {"", "empty key"},
      {"accounts", PropertyValue::Array{PropertyValue::Dictionary{{"name", "Ann"}, {"id", 42}},
                                        PropertyValue::Dictionary{{"name", "Bob"}, {"id", -1}}}},
      {"blob", Data{0, 255, 0, 7}},
      {"empty", PropertyValue::Array{}},
      {"flags", PropertyValue::Array{true, false, PropertyValue()}},
      {"limits", PropertyValue::Array{std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max(), -0.5,
                                      std::numeric_limits<double>::infinity()}},
      {"saved", PropertyValue::Date{1'700'000'000.25}},
      {"text", std::string("nul\0inside \xC3\xA9", 13)},
  };
  return value;
}

// A failed archive is recorded as a test failure and becomes empty data, which the reader rejects,
// so the calling test goes on without dereferencing an empty result.
Data archived(const PropertyValue& value) {
  auto data = KeyedArchiver::archivedData(value);
  EXPECT_TRUE(data);
  return data.value_or(Data{});
}

// The header, then one value's tag.
Data header() { return Data{'K', 'V', 'K', 'A', 1}; }

// Takes its data by value, so the bytes are added to a copy and the caller's data stays as it was.
Data withBytes(Data data, std::initializer_list<std::uint8_t> bytes) {
  data.insert(data.end(), bytes);
  return data;
}

TEST(KeyedArchive, RoundTripsEveryKindOfValue) {
  const auto value = KeyedUnarchiver::unarchive(archived(sampleValue()));
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, sampleValue());
}

TEST(KeyedArchive, RoundTripsScalarRoots) {
  for (const PropertyValue& root :
       {PropertyValue(), PropertyValue(""), PropertyValue(Data{}), PropertyValue(7)}) {
    // Compares an optional with a value: an empty result equals no root, not even the null one, so
    // a rejected archive cannot pass for a null value.
    EXPECT_EQ(KeyedUnarchiver::unarchive(archived(root)), root);
  }
}

TEST(KeyedArchive, TypeCheckRejectsAnotherRootType) {
  const Data bytes = archived(PropertyValue::Array{1, 2});
  EXPECT_TRUE(KeyedUnarchiver::unarchive(bytes, PropertyValue::Type::array));
  EXPECT_FALSE(KeyedUnarchiver::unarchive(bytes, PropertyValue::Type::dictionary));
  // These bytes lack the header, so they fail whatever type is asked for.
  EXPECT_FALSE(KeyedUnarchiver::unarchive(Data{1, 2, 3}, PropertyValue::Type::array));
}

TEST(KeyedArchive, EveryTruncationIsRejected) {
  const Data whole = archived(sampleValue());
  // Stops one byte short of the whole archive, which is valid. Length 0 is included, so empty
  // input is tried as well.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(KeyedUnarchiver::unarchive(Data(whole.begin(), whole.begin() + static_cast<long>(length))))
        << "length " << length;
  }
}

TEST(KeyedArchive, MalformedInputIsRejected) {
  // The rows start from a valid header unless the header is what they test. Counts and lengths
  // come from the input and may claim far more than follows, as with 0xFFFFFFFF, so the reader
  // cannot take them at their word. Keys have to be in ascending order without repeats: "a" twice
  // is refused, and so is "b" before "a".
  const struct {
    const char* label;
    Data bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong magic", withBytes({'K', 'V', 'K', 'B', 1}, {0})},
      {"unknown version", withBytes({'K', 'V', 'K', 'A', 2}, {0})},
      {"unknown tag", withBytes(header(), {42})},
      {"trailing byte", withBytes(header(), {0, 0})},
      {"string longer than the input", withBytes(header(), {5, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
      {"huge array count", withBytes(header(), {8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
      {"array count beyond its elements", withBytes(header(), {8, 0, 0, 0, 3, 0, 0})},
      {"duplicate key", withBytes(header(), {9, 0, 0, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 1, 'a', 0})},
      {"keys out of order", withBytes(header(), {9, 0, 0, 0, 2, 0, 0, 0, 1, 'b', 0, 0, 0, 0, 1, 'a', 0})},
      {"short integer", withBytes(header(), {3, 0, 0, 0})},
  };
  for (const auto& [label, bytes] : cases) EXPECT_FALSE(KeyedUnarchiver::unarchive(bytes)) << label;
}

TEST(KeyedArchive, NestingIsBoundedBothWays) {
  EXPECT_EQ(KeyedUnarchiver::unarchive(
                archived(foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth, "leaf"))),
            foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth, "leaf"));
  // One level past the limit is refused when writing, so the archiver does not produce bytes that
  // the reader would turn down for their depth.
  EXPECT_FALSE(KeyedArchiver::archivedData(
      foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth + 1, "leaf")));

  // Hand-made bytes nesting far deeper must fail without exhausting the stack.
  Data deep = header();
  // Each turn opens another array of one element in 5 bytes, giving 500,000 bytes of nesting after
  // the header.
  for (int i = 0; i < 100'000; ++i) deep.insert(deep.end(), {8, 0, 0, 0, 1});
  deep.push_back(0);
  EXPECT_FALSE(KeyedUnarchiver::unarchive(deep));
}

TEST(KeyedArchive, RandomAndMutatedBytesNeverCrash) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  const Data valid = archived(sampleValue());
  for (int round = 0; round < 5000; ++round) {
    // Even rounds keep a valid header so that the random bytes reach the value parser; odd rounds
    // are random from the first byte. The random part runs from 0 to 96 bytes.
    Data garbage = round % 2 == 0 ? header() : Data{};
    garbage.resize(garbage.size() + static_cast<std::size_t>(round % 97));
    for (std::size_t i = round % 2 == 0 ? header().size() : 0; i < garbage.size(); ++i) {
      garbage[i] = static_cast<std::uint8_t>(byte(random));
    }
    (void)KeyedUnarchiver::unarchive(garbage);

    Data mutated = valid;
    for (int flips = 0; flips < 3; ++flips) {
      // A replacement may hit the same place twice or write the byte already there, and a changed
      // digit of a number can still be valid, so acceptance is not an error here.
      mutated[static_cast<std::size_t>(random() % mutated.size())] = static_cast<std::uint8_t>(byte(random));
    }
    if (auto value = KeyedUnarchiver::unarchive(mutated)) {
      // Whatever is accepted is a value that archives again.
      EXPECT_TRUE(KeyedArchiver::archivedData(*value));
    }
  }
}

}  // namespace
