#include <gtest/gtest.h>

#include <filesystem>

#include "search_ui/Resources.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(searchkit::resourcesDirectory() / "Info.plist")) << searchkit::resourcesDirectory();
}
