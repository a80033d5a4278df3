#include <gtest/gtest.h>

#include <filesystem>

#include "app/Resources.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(keyvant::appResourcesDirectory() / "Info.plist")) << keyvant::appResourcesDirectory();
}
