/*
 * Checks that Info.plist is a regular file in the resources directory, whose path is printed on
 * failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "search_client/Resources.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(searchclient::resourcesDirectory() / "Info.plist"))
      << searchclient::resourcesDirectory();
}
