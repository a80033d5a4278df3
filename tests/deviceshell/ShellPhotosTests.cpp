/*
 * Seeds the shared photo library with a fixed current time, then checks the count, dates and
 * decoded width of what it holds, and that clearing empties it.
 */
#include <gtest/gtest.h>

#include "deviceshell/ShellPhotos.h"
#include "platform/images/RGBAPixels.h"
#include "platform/photos/PhotoLibrary.h"

namespace {

using platform::photos::PhotoLibrary;

TEST(ShellPhotos, TheLibraryHoldsReadablePhotosTakenADayApartBeforeNow) {
  deviceshell::ShellPhotos::seed(1'000'000);
  const auto assets = PhotoLibrary::shared().fetchImageAssetsByCreationDate();
  ASSERT_EQ(assets.size(), 3U);
  // Oldest first: three days of 86400 seconds before 1000000 is 740800.
  EXPECT_EQ(assets.front()->creationDate, 1'000'000 - 3 * 86400);
  EXPECT_LT(assets.back()->creationDate, 1'000'000);
  for (const auto& asset : assets) {
    const auto pixels = platform::images::RGBAPixels::decode(asset->bytes());
    ASSERT_TRUE(pixels) << asset->filename;
    EXPECT_GE(pixels->width, 300U);
    EXPECT_TRUE(asset->fileURL);
  }
  deviceshell::ShellPhotos::clear();
  EXPECT_TRUE(PhotoLibrary::shared().fetchImageAssetsByCreationDate().empty());
}

}  // namespace
