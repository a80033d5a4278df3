/*
 * Exercises the photo picker together with the cells and the label that go with it. Photos are
 * seeded into a shared in-memory library, the picker is presented in a navigation controller on a
 * real window, and taps are sent by a screen driver. What the picker hands back is caught by a
 * recording delegate, which counts picks and edits separately. The picker works directly on the
 * list it is given, so several tests compare list pointers or keep a copy of the contents before
 * tapping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/Picker/KAAddImage.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageEditorCell.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"
#include "KAnalytics/BugSquashKit/Picker/KALable.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerCell.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerDelegate.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/images/RGBAPixels.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace kanalytics {
namespace {

using platform::images::RGBAPixels;
using platform::photos::PhotoLibrary;

// Keeps what the picker hands back.
class PickRecorder : public KAImagePickerDelegate {
 public:
  // Both callbacks store into the same field, so the counters are what tells which of them was
  // called. A null list is stored too and replaces an earlier one.
  void pickImages(std::shared_ptr<KAImageList> images) override {
    ++picks;
    picked = std::move(images);
  }
  void editImages(std::shared_ptr<KAImageList> images) override {
    ++edits;
    picked = std::move(images);
  }
  int picks = 0;
  int edits = 0;
  std::shared_ptr<KAImageList> picked;
};

// An opaque grey photo.
platform::Data png(std::uint32_t width, std::uint32_t height) {
  RGBAPixels pixels{width, height, {}};
  // The count is widened before the multiplication, so that width times height is not worked out
  // in 32 bits.
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) pixels.bytes.insert(pixels.bytes.end(), {90, 90, 90, 255});
  return pixels.encodePNG();
}

class KAImagePickerTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // The library is emptied first because it is shared between tests. The window gets a plain root
  // controller, which later presents the picker.
  KAImagePickerTest() {
    PhotoLibrary::reset();
    window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    window->makeKeyAndVisible();
    drainMain();
  }
  // Library, theme and application are shared state; resetting them here keeps one test's photos
  // or styling out of the next.
  ~KAImagePickerTest() override {
    PhotoLibrary::reset();
    KAThemeManager::reset();
    platform::ui::Application::shared().reset();
  }

  // Photos taken a second apart, named by their order.
  void seed(int count) {
    for (int i = 0; i < count; ++i) {
      // A higher index means a later time, and the grid shows the newest first, so the order is
      // reversed: after seed(3), photo 2 is item 0 and photo 0 is item 2.
      assets.push_back(PhotoLibrary::shared().addPhoto("photo" + std::to_string(i) + ".png", png(100, 50), 100 + i,
                                                       "file:///DCIM/photo" + std::to_string(i) + ".png"));
    }
  }

  // Opens the picker as the form does, on `selection`, with room for five.
  std::shared_ptr<KAImagePicker> open(std::shared_ptr<KAImageList> selection) {
    auto picker = std::make_shared<KAImagePicker>();
    // Delegate, list and limit are in place before the picker is presented. Afterwards the queued
    // main work is run and the grid laid out, so that its cells exist when a test asks for them.
    picker->setDelegate(recorder);
    picker->setSelectedImages(std::move(selection));
    picker->setMaxCount(5);
    auto navigation = platform::ui::NavigationController::withRootViewController(picker);
    window->rootViewController()->present(navigation, true);
    drainMain();
    picker->collectionView()->layoutIfNeeded();
    return picker;
  }

  // A tap on the grid's photo at `item`.
  static void tap(KAImagePicker&, int item) {
    // The driver acts on what is on the screen, so the picker must have been opened before this is
    // called.
    const auto tapped = platform::ui::ScreenDriver().tapItem(platform::ui::IndexPath::forItem(item, 0));
    EXPECT_TRUE(tapped.succeeded()) << item << ": " << tapped.failureReason();
  }
  static ::testing::AssertionResult tap(const std::string& name) { return kanalyticstest::SdkScreens::tap(name); }

  std::shared_ptr<KAImageRecord> recordOf(int asset) {
    // Builds a ticked record as the form would hold it. It is a different object from the picker's
    // own record for the photo, so the two are matched by their asset. The photo must have been
    // seeded, as at() throws for an index out of range.
    auto record = std::make_shared<KAImageRecord>();
    record->selected = 1;
    record->assest = assets.at(static_cast<std::size_t>(asset));
    return record;
  }

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
  std::vector<std::shared_ptr<const platform::photos::PhotoAsset>> assets;
};

TEST_F(KAImagePickerTest, ShowsTheNewestFirstWithTheFormsPhotosTicked) {
  seed(3);
  // Photo 1 is the middle one of three, so it is item 1 in the grid as well.
  auto selection = std::make_shared<KAImageList>(KAImageList{recordOf(1)});
  const auto picker = open(selection);
  ASSERT_EQ(picker->images().size(), 3U);
  EXPECT_EQ(picker->images()[0]->assest, assets[2]);
  EXPECT_EQ(picker->images()[2]->assest, assets[0]);
  EXPECT_EQ(picker->images()[1]->selected, 1);
  EXPECT_EQ(picker->images()[0]->selected, 0);
  EXPECT_EQ(picker->navigationItem().title(), "1 photo selected");
  EXPECT_TRUE(picker->navigationItem().hidesBackButton());  // Close is the only way out
  EXPECT_FALSE(picker->navigationController()->isNavigationBarHidden());
  EXPECT_TRUE(picker->doneButton()->isEnabled());
  EXPECT_FALSE(picker->viewBottom()->isHidden());
  EXPECT_EQ(picker->itemSize().width, window->bounds().width() / 3 - 4);
  const auto cell = std::dynamic_pointer_cast<KAImagePickerCell>(picker->collectionView()->cellForItem({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->imgCheck()->isHidden());
  EXPECT_TRUE(cell->imgCheck()->image()) << "a tick to see";
  EXPECT_FALSE(cell->viewGreen()->isHidden());
  EXPECT_EQ(cell->viewGreen()->frame(), cell->contentView()->bounds()) << "the shade covers the photo";
  EXPECT_TRUE(cell->contentView()->bounds().contains(cell->imgCheck()->frame().origin));
  const auto unticked =
      std::dynamic_pointer_cast<KAImagePickerCell>(picker->collectionView()->cellForItem({0, 0}));
  ASSERT_TRUE(unticked);
  EXPECT_TRUE(unticked->imgCheck()->isHidden());
  EXPECT_TRUE(unticked->viewGreen()->isHidden());
  ASSERT_TRUE(cell->imageView()->image());
  // The photo itself is 100 wide, so a width of 150 shows that the cell's image was made
  // separately.
  EXPECT_EQ(cell->imageView()->image()->size().width, 150);  // a thumbnail, not the photo
  EXPECT_EQ(picker->selectedImages(), selection);              // the form's own list
}

TEST_F(KAImagePickerTest, ASixthTickIsRefusedAtFiveUntilOneIsUnticked) {
  seed(6);
  auto selection = std::make_shared<KAImageList>();
  const auto picker = open(selection);
  for (int item = 0; item < 5; ++item) tap(*picker, item);
  EXPECT_EQ(picker->selectedImages()->size(), 5U);
  EXPECT_EQ(picker->navigationItem().title(), "5 photos selected");
  const auto cell = picker->collectionView()->cellForItem({0, 5});
  // The resting frame is noted before the refused tap, to be compared once the shake is over.
  const auto home = cell->contentView()->frame();
  tap(*picker, 5);
  EXPECT_EQ(picker->images()[5]->selected, 0);
  EXPECT_EQ(picker->selectedImages()->size(), 5U);
  EXPECT_EQ(cell->contentView()->frame(), home);  // shaken and sprung back
  // The record is held before the tap so that its tick and its asset can be checked after it has
  // left the selection.
  const auto unticked = picker->images()[2];
  tap(*picker, 2);
  EXPECT_EQ(unticked->selected, 0);
  ASSERT_EQ(picker->selectedImages()->size(), 4U);
  for (const auto& kept : *picker->selectedImages()) EXPECT_NE(kept->assest, unticked->assest);
  // With four left there is room again, so the item refused before is now accepted and the count
  // returns to five.
  tap(*picker, 5);
  EXPECT_EQ(picker->images()[5]->selected, 1);
  EXPECT_EQ(picker->selectedImages()->size(), 5U);
}

TEST_F(KAImagePickerTest, CloseGivesBackTheListItWasOpenedWithOrNone) {
  seed(3);
  auto selection = std::make_shared<KAImageList>(KAImageList{recordOf(0), recordOf(2)});
  // This copies the list but shares the records. It is needed because the tap below changes the
  // form's list in place, leaving one entry, while Close must hand back both original records.
  const auto original = *selection;
  auto picker = open(selection);
  tap(*picker, 0);  // unticks photo 2
  EXPECT_EQ(selection->size(), 1U);
  ASSERT_TRUE(tap("Close"));
  ASSERT_TRUE(recorder->picked);
  EXPECT_EQ(*recorder->picked, original);
  drainMain();
  EXPECT_FALSE(window->rootViewController()->presentedViewController());

  // The first round left a list in the recorder, so the null found at the end shows that Close
  // passed on no list when the picker was opened with an empty one.
  picker = open(std::make_shared<KAImageList>());
  ASSERT_TRUE(tap("Close"));
  EXPECT_EQ(recorder->picks, 2);
  EXPECT_FALSE(recorder->picked);
}

TEST_F(KAImagePickerTest, DoneHandsBackEachPhotoRedrawnAThousandWide) {
  seed(1);
  // Its time of 50 is earlier than the seeded photo's 100, which makes it item 1. It is added
  // without an address, so its record has none at the end.
  PhotoLibrary::shared().addPhoto("broken.jpg", platform::Data{0xff, 0xd8, 0x00}, 50);
  const auto picker = open(std::make_shared<KAImageList>());
  tap(*picker, 0);  // the 100 × 50 photo
  tap(*picker, 1);  // undecodable data
  // Edit is the button tapped here, so the result arrives through editImages and is counted in
  // edits.
  ASSERT_TRUE(tap("Edit"));
  EXPECT_EQ(recorder->edits, 1);
  ASSERT_TRUE(recorder->picked);
  ASSERT_EQ(recorder->picked->size(), 2U);
  const auto& photo = *recorder->picked->at(0);
  ASSERT_TRUE(photo.mainImage);
  // The height keeps the proportions: 100 by 50 enlarged ten times is 1000 by 500. At scale 1 that
  // is the pixel size too.
  EXPECT_EQ(photo.mainImage->size().width, 1000);
  EXPECT_EQ(photo.mainImage->size().height, 500);
  EXPECT_EQ(photo.mainImage->scale(), 1);
  const auto pixels = RGBAPixels::of(*photo.mainImage);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 1000U);
  EXPECT_EQ(pixels->pixel(500, 250)[0], 90);
  EXPECT_EQ(photo.filename, "photo0.png");
  EXPECT_EQ(photo.imageUrl, "file:///DCIM/photo0.png");
  const auto& broken = *recorder->picked->at(1);
  // A photo that cannot be decoded stays in the list with its file name but without a picture, so
  // whoever uses the list has to expect an empty mainImage.
  EXPECT_FALSE(broken.mainImage);
  EXPECT_EQ(broken.filename, "broken.jpg");
  EXPECT_FALSE(broken.imageUrl);
}

TEST_F(KAImagePickerTest, AnEmptyLibraryShowsOnlyThePlaceholder) {
  const auto picker = open(nullptr);
  EXPECT_FALSE(picker->placeHolderLabel()->isHidden());
  EXPECT_TRUE(picker->collectionView()->isHidden());
  EXPECT_EQ(picker->placeHolderLabel()->text(), "No photos found");
  EXPECT_EQ(picker->navigationItem().title(), "Choose photos");
  EXPECT_EQ(picker->editButton()->title(), std::optional<std::string>("Edit"));
  EXPECT_FALSE(picker->doneButton()->isEnabled());
  EXPECT_FALSE(picker->editButton()->isEnabled());
  EXPECT_FALSE(tap("Done"));
  // Done is disabled, so no tap reaches it: its answer for an empty selection is asked directly.
  picker->doneClicked();
  // The picker was opened with no list at all, yet Done answers with an empty list and not with
  // null. This differs from Close, which gives null when nothing was selected at the start.
  ASSERT_TRUE(recorder->picked);
  EXPECT_TRUE(recorder->picked->empty());
}

// The attachment row, beside the picker that fills the form's list.
TEST_F(KAImagePickerTest, TheListRowsDeleteButtonPostsItselfAndTheThemeStylesTheRow) {
  const auto cell = KAImageListViewCell::make();
  const void* posted = nullptr;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      kDeleteAttachmentNotification, nullptr, [&](const platform::Notification& note) { posted = note.object; });
  // The row on a screen of its own, laid out as a list would lay it.
  window->rootViewController()->view()->addSubview(cell);
  cell->setFrame({0, 100, window->bounds().width(), 60});
  cell->layoutIfNeeded();
  ASSERT_TRUE(tap("x"));
  // The notification carries the button itself as its object, which lets a listener find out which
  // row is to be deleted.
  EXPECT_EQ(posted, cell->deleteButton().get());
  cell->removeFromSuperview();
  // The theme is set while the row has no superview, and the font is checked once the row is
  // inside another view.
  cell->setFeedbackTheme(KAThemeManager::sharedFeedbackThemeManager());
  auto table = std::make_shared<platform::ui::View>();
  table->addSubview(cell);
  EXPECT_EQ(cell->descLabel()->font(), platform::ui::Font::systemFont(12));
  KAThemeManager::reset();
}

TEST(KALable, DrawsItsTextInsideTheInsetRectangle) {
  KALable label(platform::ui::Rect{0, 0, 200, 60});
  label.setText("Photo 1");
  label.display();
  ASSERT_TRUE(label.textDrawing());
  // The rectangle gives up 10 at the left, top and bottom and nothing at the right: 200 - 10 = 190
  // wide and 60 - 10 - 10 = 40 high.
  EXPECT_EQ(label.textDrawing()->rect, (platform::ui::Rect{10, 10, 190, 40}));
}

TEST(KAImageEditorCell, HoldsItsOutletsInItsContent) {
  const auto cell = KAImageEditorCell::make();
  EXPECT_EQ(cell->reuseIdentifier(), "KAImageEditorCell");
  // The element type is spelled out because the outlets have different classes and are compared
  // here as plain views.
  for (const std::shared_ptr<platform::ui::View>& outlet : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           cell->imageView(), cell->viewGreen(), cell->doneImage(), cell->sizeLabel()}) {
    ASSERT_TRUE(outlet);
    EXPECT_EQ(outlet->superview(), cell->contentView());
  }
  EXPECT_EQ(KAAddImage().reuseIdentifier(), "KAAddImage");
}

}  // namespace
}  // namespace kanalytics
