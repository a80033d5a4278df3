#include <gtest/gtest.h>

#include <filesystem>

#include "KAnalytics/Resources.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(kanalytics::resourcesDirectory() / "Info.plist")) << kanalytics::resourcesDirectory();
}
