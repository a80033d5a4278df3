/*
 * Writes small property lists into a bundle directory on disk and reads them back through
 * BundlePropertyList. A dictionary comes back with its entries, from a given bundle or from the
 * main one, while names and contents that cannot be used give an empty dictionary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Bundle.h"
#include "search_client/Config/BundlePropertyList.h"
#include "tests/support/PlatformFixture.h"

namespace searchclienttest {
namespace {

using searchclient::BundlePropertyList;

class BundlePropertyListTest : public testsupport::PlatformFixture {
 protected:
  // The bundle member is initialised before this body runs, so write can already ask it for its
  // path.
  BundlePropertyListTest() {
    write("Settings.plist",
          "<plist version=\"1.0\"><dict><key>Key</key><string>value</string></dict></plist>");
    write("List.plist", "<plist version=\"1.0\"><array><string>value</string></array></plist>");
    write("Broken.plist", "<plist version=\"1.0\"><dict><key>Key</key>");
  }

  void write(const std::string& name, const std::string& contents) {
    // An ofstream does not create directories, so without this step the file would silently not be
    // written.
    std::filesystem::create_directories(bundle.bundlePath());
    std::ofstream(bundle.bundlePath() / name) << contents;
  }

  platform::Bundle bundle{device.path() / "Some.bundle"};
};

TEST_F(BundlePropertyListTest, ReadsADictionaryFromTheGivenBundle) {
  const auto contents = BundlePropertyList::contentsOfFile("Settings.plist", bundle);
  ASSERT_EQ(contents.size(), 1U);
  EXPECT_EQ(contents.at("Key"), platform::PropertyValue("value"));
}

TEST_F(BundlePropertyListTest, ReadsTheMainBundleWhenNoneIsGiven) {
  platform::Bundle::setMain(bundle);
  // EXPECT rather than ASSERT lets the test go on after a failure, so resetMain still runs and the
  // main bundle does not leak into later tests.
  EXPECT_EQ(BundlePropertyList::contentsOfFile("Settings.plist", std::nullopt).size(), 1U);
  platform::Bundle::resetMain();
}

class UnreadablePropertyList : public BundlePropertyListTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(UnreadablePropertyList, GivesAnEmptyDictionary) {
  EXPECT_TRUE(BundlePropertyList::contentsOfFile(GetParam(), bundle).empty());
}

// The causes differ: a name without its extension, files that were not written, a root that is an
// array, XML cut off before its closing tags, and a name that steps through the parent directory.
INSTANTIATE_TEST_SUITE_P(BundlePropertyList, UnreadablePropertyList,
                         ::testing::Values("Settings", "Settings.plist.bak", "Missing.plist", "List.plist",
                                           "Broken.plist", "../Some.bundle/Settings.plist"));

}  // namespace
}  // namespace searchclienttest
