/*
 * Checks the two ways of storing values under a key in the SDK's own defaults suite: plain values
 * as they are, and custom objects as archive bytes. Loading a custom object has to cope with a
 * missing key, a value of another kind and bytes that are no archive.
 */
#include <gtest/gtest.h>

#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/SaveCustomObject.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::SaveCustomObject;
using platform::PropertyValue;

class SaveCustomObjectTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Opens the suite directly, so a test can see what was really stored without going through the
  // class it checks.
  static platform::UserDefaults suite() { return platform::UserDefaults(kanalytics::KAFileManager::kDefaultsSuite); }
};

TEST_F(SaveCustomObjectTest, PlainValuesLiveInTheSdksSuiteOnly) {
  ASSERT_TRUE(SaveCustomObject::saveObject(PropertyValue("2.1"), "kJU_SkipThisAppVersion"));
  EXPECT_EQ(SaveCustomObject::loadObjectWithKey("kJU_SkipThisAppVersion"), PropertyValue("2.1"));
  EXPECT_EQ(suite().stringForKey("kJU_SkipThisAppVersion"), "2.1");
  // The app's standard defaults must stay untouched, since the SDK shares the process with its
  // host.
  EXPECT_FALSE(platform::UserDefaults::standard().object("kJU_SkipThisAppVersion"));

  SaveCustomObject::removeObjectWithKey("kJU_SkipThisAppVersion");
  EXPECT_FALSE(SaveCustomObject::loadObjectWithKey("kJU_SkipThisAppVersion"));
  EXPECT_FALSE(suite().object("kJU_SkipThisAppVersion"));
}

TEST_F(SaveCustomObjectTest, ACustomObjectComesBackFromItsArchive) {
  // Nests a list inside a dictionary and puts a null in the list, so the comparison also covers a
  // null that might get lost on the way.
  const PropertyValue object(PropertyValue::Dictionary{
      {"name", PropertyValue("Home")},
      {"hits", PropertyValue(std::int64_t{3})},
      {"screens", PropertyValue(PropertyValue::Array{PropertyValue("A"), PropertyValue(nullptr)})}});
  ASSERT_TRUE(SaveCustomObject::saveCustomObject(object, "screen"));
  // Kept as archive bytes, not as the value itself.
  EXPECT_TRUE(suite().dataForKey("screen"));
  EXPECT_EQ(SaveCustomObject::loadCustomObjectWithKey("screen"), object);
}

TEST_F(SaveCustomObjectTest, WhatIsNoArchiveReadsAsNone) {
  EXPECT_FALSE(SaveCustomObject::loadCustomObjectWithKey("absent"));
  // A plain value, and bytes that are no archive.
  ASSERT_TRUE(SaveCustomObject::saveObject(PropertyValue("text"), "plain"));
  EXPECT_FALSE(SaveCustomObject::loadCustomObjectWithKey("plain"));
  ASSERT_TRUE(SaveCustomObject::saveObject(PropertyValue(platform::Data{0xff, 0x00, 0x13}), "bytes"));
  EXPECT_FALSE(SaveCustomObject::loadCustomObjectWithKey("bytes"));
}

// Encoding has to succeed before anything is stored. Otherwise a failed save would cost the user
// the earlier object.
TEST_F(SaveCustomObjectTest, AnObjectTheArchiveCannotHoldLeavesTheStoredOne) {
  ASSERT_TRUE(SaveCustomObject::saveCustomObject(PropertyValue("kept"), "object"));
  PropertyValue deep("leaf");
  // The loop includes the bound itself, so the leaf ends up inside kMaxDepth + 1 arrays: a bound
  // of 3 would give four.
  for (int level = 0; level <= PropertyValue::kMaxDepth; ++level) deep = PropertyValue(PropertyValue::Array{deep});
  EXPECT_FALSE(SaveCustomObject::saveCustomObject(deep, "object"));
  EXPECT_EQ(SaveCustomObject::loadCustomObjectWithKey("object"), PropertyValue("kept"));
}

}  // namespace
