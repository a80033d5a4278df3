/*
 * Checks that the extension's resource directory holds Info.plist as a regular file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "extension/Resources.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(keyvant::extensionResourcesDirectory() / "Info.plist"))
      << keyvant::extensionResourcesDirectory();
}
