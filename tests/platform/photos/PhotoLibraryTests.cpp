/*
 * Checks the photo library's permission answer, the order of its assets, and the thumbnails and
 * data read from them. Photos are added to the shared library, fetched as assets and then passed
 * to PhotoImageManager. Permission answers arrive later on the main queue and need the run loop
 * pumped, while the image requests here call back before they return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/images/RGBAPixels.h"
#include "platform/photos/PhotoImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Image.h"

namespace {

using platform::images::RGBAPixels;
using platform::photos::AuthorizationStatus;
using platform::photos::PhotoImageManager;
using platform::photos::PhotoLibrary;

// The library is one shared object, so it is reset on both sides of a test to keep photos and the
// permission answer from leaking.
class PhotoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { PhotoLibrary::reset(); }
  void TearDown() override { PhotoLibrary::reset(); }

  // Fills every channel with 200, so two calls with the same size can be compared byte for byte. A
  // 100 by 50 image takes 20,000 bytes of pixels; the product is taken in size_t so that it isn't
  // cut to 32 bits.
  static platform::Data png(std::uint32_t width, std::uint32_t height) {
    return RGBAPixels{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 200)}.encodePNG();
  }
};

TEST_F(PhotoLibraryTest, TheDeviceAnswersTheFirstRequestAndTheAnswerThenStays) {
  auto& library = PhotoLibrary::shared();
  EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::notDetermined);
  library.setAuthorizationAnswer(AuthorizationStatus::denied);
  std::optional<AuthorizationStatus> told;
  library.requestAuthorization([&](AuthorizationStatus status) { told = status; });
  EXPECT_FALSE(told);  // the handler comes later, on the main queue
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return told.has_value(); }, std::chrono::seconds(5)));
  EXPECT_EQ(*told, AuthorizationStatus::denied);
  // The first request has already settled the status, so this new answer must have no effect.
  library.setAuthorizationAnswer(AuthorizationStatus::authorized);
  // Without clearing it, the wait below would end at once on the old value.
  told.reset();
  library.requestAuthorization([&](AuthorizationStatus status) { told = status; });
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return told.has_value(); }, std::chrono::seconds(5)));
  EXPECT_EQ(*told, AuthorizationStatus::denied);
}

TEST_F(PhotoLibraryTest, AssetsComeOldestFirstAndRequestsGiveThumbnailsAndData) {
  auto& library = PhotoLibrary::shared();
  // The later photo is added first, so the order checked below can only come from the dates 300
  // and 100.
  library.addPhoto("late.png", png(100, 50), 300, "file:///DCIM/late.png");
  library.addPhoto("early.png", png(10, 20), 100);
  const auto assets = library.fetchImageAssetsByCreationDate();
  ASSERT_EQ(assets.size(), 2U);
  EXPECT_EQ(assets[0]->filename, "early.png");
  EXPECT_EQ(assets[1]->filename, "late.png");
  EXPECT_NE(assets[0]->localIdentifier, assets[1]->localIdentifier);

  std::shared_ptr<const platform::ui::Image> thumbnail;
  PhotoImageManager::defaultManager().requestThumbnail(*assets[1], {150, 150},
                                                        [&](auto image) { thumbnail = image; });
  ASSERT_TRUE(thumbnail);  // synchronous
  // The 100 by 50 photo is scaled by 1.5 to fit the 150 square, which gives 150 by 75: small
  // photos are enlarged and keep their shape.
  EXPECT_EQ(thumbnail->size().width, 150);
  EXPECT_EQ(thumbnail->size().height, 75);

  std::map<std::string, std::string> info;
  platform::Data data;
  PhotoImageManager::defaultManager().requestImageData(*assets[1], [&](const auto& bytes, const auto& i) {
    data = bytes;
    info = i;
  });
  EXPECT_EQ(data, png(100, 50));
  EXPECT_EQ(info.at(platform::photos::kImageFileURLKey), "file:///DCIM/late.png");
  // info still holds the other photo's URL at this point, so finding it empty shows the callback
  // did run and had no file URL to give.
  PhotoImageManager::defaultManager().requestImageData(*assets[0], [&](const auto&, const auto& i) { info = i; });
  EXPECT_TRUE(info.empty());
}

TEST_F(PhotoLibraryTest, ADrawnPhotoIsDrawnOnceWhenFirstReadAndReadsAsAStoredOne) {
  auto& library = PhotoLibrary::shared();
  // Atomic because the drawing may happen on one of the reader threads.
  std::atomic<int> drawings = 0;
  library.addDrawnPhoto(
      "drawn.png",
      [&drawings] {
        ++drawings;
        return png(100, 50);
      },
      100, "file:///DCIM/drawn.png");
  EXPECT_EQ(drawings, 0);
  const auto assets = library.fetchImageAssetsByCreationDate();
  ASSERT_EQ(assets.size(), 1U);
  // Neither adding the photo nor fetching its asset may draw it; only reading the bytes does.
  EXPECT_EQ(drawings, 0);

  // Readers on several threads at once all get the one drawing.
  std::vector<std::thread> readers;
  // Sized before the threads start, so each one writes to its own element, which never moves. The
  // joins come before the elements are read.
  std::vector<platform::Data> read(4);
  for (auto& bytes : read) readers.emplace_back([&bytes, &assets] { bytes = assets[0]->bytes(); });
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(drawings, 1);
  for (const auto& bytes : read) EXPECT_EQ(bytes, png(100, 50));

  std::shared_ptr<const platform::ui::Image> thumbnail;
  PhotoImageManager::defaultManager().requestThumbnail(*assets[0], {150, 150},
                                                        [&](auto image) { thumbnail = image; });
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->size().height, 75);
  platform::Data data;
  PhotoImageManager::defaultManager().requestImageData(*assets[0], [&](const auto& bytes, const auto&) { data = bytes; });
  EXPECT_EQ(data, png(100, 50));
  // The thumbnail and the data request used the bytes already drawn for the readers.
  EXPECT_EQ(drawings, 1);
}

}  // namespace
