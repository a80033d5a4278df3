/*
 * Shows the library's photos in a grid, lets the user tick up to maxCount_ of them, and hands the
 * choice to a delegate. images_ holds one record per photo with its tick, and selectedImages_ the
 * records chosen, in the order they were picked; a tick changes both. loadView() makes the views,
 * viewDidLoad() wires them and copies the initial choice, and viewWillAppear() sizes the cells and
 * loads the photos. Done and Edit pass on the current choice with pictures filled in, while Close
 * passes on the copy taken at the start.
 */
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"

#include <algorithm>
#include <string>

#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerCell.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerDelegate.h"
#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KABarTheming.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "platform/graphics/ImageContext.h"
#include "platform/photos/PhotoImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

namespace kanalytics {

using platform::ui::BarButtonItem;
using platform::ui::BarButtonItemStyle;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// The size asked of the photo library for a thumbnail, whatever the cell's own size turns out to
// be.
constexpr double kThumbnailSide = 150;
constexpr double kShakeOffset = 10;

}  // namespace

// Later subviews lie above earlier ones, so the placeholder covers the grid and the bottom area
// covers both. Texts, delegate and cell registration follow in viewDidLoad(), which relies on
// every view made here.
void KAImagePicker::loadView() {
  ViewController::loadView();
  const Rect bounds = view()->bounds();
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  collectionView_ = std::make_shared<platform::ui::CollectionView>(bounds, layout);
  view()->addSubview(collectionView_);
  placeHolderLabel_ = std::make_shared<platform::ui::Label>();
  placeHolderLabel_->setFrame(bounds);
  view()->addSubview(placeHolderLabel_);
  viewBottom_ = std::make_shared<platform::ui::View>(Rect{0, bounds.height() - 44, bounds.width(), 44});
  // The bar fills the bottom area: a tap anywhere in it reaches the bar's items, not the area behind.
  bottomToolBar_ = std::make_shared<platform::ui::Toolbar>(viewBottom_->bounds());
  viewBottom_->addSubview(bottomToolBar_);
  editButton_ = BarButtonItem::withTitle("", BarButtonItemStyle::plain);
  // A weak pointer avoids a cycle, as the picker owns the button and the button owns this action;
  // a tap after the picker is gone does nothing.
  editButton_->setAction([weak = weak_from_this()](BarButtonItem&) {
    if (auto self = std::static_pointer_cast<KAImagePicker>(weak.lock())) self->editClicked();
  });
  bottomToolBar_->setItems({editButton_});
  view()->addSubview(viewBottom_);
}

void KAImagePicker::viewDidLoad() {
  theme_ = KAThemeManager::sharedThemeManager();
  feedbackTheme_ = KAThemeManager::sharedFeedbackThemeManager();
  // Stays hidden until getAllPictures() has built the records and set the count.
  viewBottom_->setHidden(true);
  setBarItem();
  // Ticks edit selectedImages_ in place, so Close needs a separate list to return to. The copy is
  // of the list only; the records in it are shared with the original.
  if (selectedImages_ && !selectedImages_->empty()) {
    tmpSelectedImages_ = std::make_shared<KAImageList>(*selectedImages_);
  } else {
    // Gives later code a list to work on: changeTick() and result() use the pointer without a null
    // check.
    selectedImages_ = std::make_shared<KAImageList>();
  }
  setNavigationBarTarget(*this);
  auto self = std::static_pointer_cast<KAImagePicker>(shared_from_this());
  collectionView_->setDelegate(self);
  collectionView_->setDataSource(self);
  collectionView_->setBounces(true);
  // Each tap turns a photo's tick; the grid's selection is the ticked photos.
  collectionView_->setAllowsMultipleSelection(true);
  // cellForItem() casts what it dequeues under this identifier straight to KAImagePickerCell, so
  // the factory registered here must keep making that type.
  collectionView_->registerCell(KAImagePickerCell::kReuseIdentifier, [] { return KAImagePickerCell::make(); });
  editButton_->setTitle(bugSquashText("kanalytics.feedback.navbar.button.title.editphotos"));
  placeHolderLabel_->setText(bugSquashText("kanalytics.feedback.picker.image.notfound"));
  if (feedbackTheme_) {
    if (auto font = answeredValue(feedbackTheme_->noImagePlaceholderFont())) placeHolderLabel_->setFont(*font);
  }
}

// The picker is reached from the form's bar-less card, so it brings its own bar back and offers only
// its Close item for leaving.
void KAImagePicker::setNavigationBarTarget(platform::ui::ViewController& target) {
  target.navigationItem().setHidesBackButton(true);
  if (auto navigation = target.navigationController()) navigation->setNavigationBarHidden(false, false);
}

void KAImagePicker::setBarItem() {
  // Safe area insets exist from system version 11 on; without a key window the inset counts as 0.
  if (platform::ui::SystemVersion::isAtLeast(11)) {
    const auto window = KBugSquashKitUIApplication::keyWindow();
    bottomBarBottom_ = window ? window->safeAreaInsets().bottom : 0;
  }
  // Shared by both bar items for the same reason as the Edit action: the picker owns the items, so
  // they must not own the picker.
  auto weak = weak_from_this();
  closeButton_ = BarButtonItem::withTitle(bugSquashText("kanalytics.feedback.common.button.title.close"),
                                          BarButtonItemStyle::done, [weak](BarButtonItem&) {
                                            if (auto self = std::static_pointer_cast<KAImagePicker>(weak.lock())) {
                                              self->goBack();
                                            }
                                          });
  doneButton_ = BarButtonItem::withTitle(bugSquashText("kanalytics.feedback.navbar.button.title.done"),
                                         BarButtonItemStyle::done, [weak](BarButtonItem&) {
                                           if (auto self = std::static_pointer_cast<KAImagePicker>(weak.lock())) {
                                             self->doneClicked();
                                           }
                                         });
  // Off until setBottomViewCountLayout() finds at least one tick.
  doneButton_->setEnabled(false);
  if (theme_) {
    if (auto attributes = answeredValue(theme_->barButtontitleTextAttributes())) {
      KAnalyticsPIIManagerController::setTitleTextAttributes(*attributes, *closeButton_);
      KAnalyticsPIIManagerController::setTitleTextAttributes(*attributes, *doneButton_);
    }
  }
  navigationItem().setLeftBarButtonItem(closeButton_);
  navigationItem().setRightBarButtonItem(doneButton_);
}

// Runs at every appearance, not just the first, so cell size, theme and photo list are all brought
// up to date when the picker comes back into view.
void KAImagePicker::viewWillAppear(bool) {
  applyTheme();
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  // Each cell gives up kColumnCnt - 1 spacings from its equal share of the width, which is more
  // than the gaps in a row take, so kColumnCnt cells fit on a line.
  const double side = view()->bounds().width() / kColumnCnt - kCellSpacing * (kColumnCnt - 1);
  itemSize_ = {side, side};
  layout->itemSize = itemSize_;
  layout->minimumInteritemSpacing = kCellSpacing;
  layout->minimumLineSpacing = kCellSpacing * kColumnCnt;
  collectionView_->setCollectionViewLayout(layout);
  getAllPictures();
}

// Rebuilds images_ from the library and carries the ticks over from selectedImages_, which is left
// as it is. Photos are matched by localIdentifier, so a fetch that returns new asset objects for
// the same photos still finds them.
void KAImagePicker::getAllPictures() {
  images_.clear();
  KAImageList ticked = selectedImages_ ? *selectedImages_ : KAImageList{};
  for (const auto& asset : platform::photos::PhotoLibrary::shared().fetchImageAssetsByCreationDate()) {
    const bool chosen = std::any_of(ticked.begin(), ticked.end(), [&](const auto& record) {
      return record->assest && record->assest->localIdentifier == asset->localIdentifier;
    });
    auto record = std::make_shared<KAImageRecord>();
    record->selected = chosen ? 1 : 0;
    record->assest = asset;
    // Inserting at the front reverses the fetch order: assets fetched as A, B, C are shown as C,
    // B, A.
    images_.insert(images_.begin(), record);
  }
  reloadGrid();
  // Has to follow the loop, because the title and the buttons depend on the ticks counted in
  // images_.
  setBottomViewCountLayout();
  viewBottom_->setHidden(false);
}

// After a reload the ticked records are selected again one by one, so that the grid's own
// selection agrees with them and the next tap on a ticked photo is taken as a deselection.
void KAImagePicker::reloadGrid() {
  collectionView_->reloadData();
  for (std::size_t index = 0; index < images_.size(); ++index) {
    if (images_[index]->selected != 0) {
      collectionView_->selectItem(platform::ui::IndexPath::forItem(static_cast<int>(index), 0));
    }
  }
}

// Also switches between grid and placeholder, so each time the grid asks for its count the view
// shown matches images_: with 0 photos the label appears and the grid is hidden.
int KAImagePicker::numberOfItems(platform::ui::CollectionView&, int) {
  const int count = static_cast<int>(images_.size());
  placeHolderLabel_->setHidden(count != 0);
  collectionView_->setHidden(count == 0);
  return count;
}

std::shared_ptr<platform::ui::CollectionViewCell> KAImagePicker::cellForItem(platform::ui::CollectionView& collection,
                                                                            const platform::ui::IndexPath& indexPath) {
  auto cell =
      std::static_pointer_cast<KAImagePickerCell>(collection.dequeueReusableCell(KAImagePickerCell::kReuseIdentifier, indexPath));
  const auto& record = images_.at(static_cast<std::size_t>(indexPath.item()));
  auto image = cell->imageView();
  image->setFrame(cell->contentView()->frame());
  image->setContentMode(platform::ui::ContentMode::scaleAspectFill);
  cell->viewGreen()->setBackgroundColor(platform::ui::Color::rgba(0, 0, 0, 0.6));
  platform::photos::PhotoImageManager::defaultManager().requestThumbnail(
      *record->assest, {kThumbnailSide, kThumbnailSide}, [&image](auto thumbnail) { image->setImage(thumbnail); });
  // Cells are reused, so both marks are set for ticked and unticked photos alike; setting them
  // only for ticked ones would leave old marks on other photos.
  const bool ticked = record->selected != 0;
  cell->imgCheck()->setHidden(!ticked);
  cell->viewGreen()->setHidden(!ticked);
  cell->layer().borderWidth = 1;
  std::optional<platform::ui::Color> border;
  // Light gray stands in when there is no feedback theme or it gives no border colour.
  if (feedbackTheme_) border = answeredValue(feedbackTheme_->collectionViewCellBorderColor());
  cell->layer().borderColor = border.value_or(platform::ui::Color::lightGray());
  return cell;
}

// Adding up works because selected is only ever set to 0 or 1 here. Records are counted in
// images_, so a chosen photo that the library no longer returns is not included.
int KAImagePicker::tickedCount() const {
  int count = 0;
  for (const auto& record : images_) count += record->selected;
  return count;
}

// Selecting and deselecting lead to the same toggle, since the record's tick, not the kind of
// event, decides what a tap means.
void KAImagePicker::didSelectItem(platform::ui::CollectionView& collection, const platform::ui::IndexPath& indexPath) {
  toggleTick(collection, indexPath);
}

void KAImagePicker::didDeselectItem(platform::ui::CollectionView& collection,
                                    const platform::ui::IndexPath& indexPath) {
  toggleTick(collection, indexPath);
}

void KAImagePicker::toggleTick(platform::ui::CollectionView& collection,
                               const platform::ui::IndexPath& indexPath) {
  if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= images_.size()) return;
  // Holds the record by its own shared pointer, so it stays valid through changeTick() and the
  // check that follows.
  const auto record = images_[static_cast<std::size_t>(indexPath.item())];
  changeTick(collection, indexPath, record);
  // The grid's selection follows the tick, whatever the tap did to it.
  if (record->selected != 0) {
    collection.selectItem(indexPath);
  } else {
    collection.deselectItem(indexPath);
  }
}

// Turns the tick and keeps record, selectedImages_, cell marks, title and buttons in step. The
// cell may be absent, for instance when it is scrolled out of view; then just its drawing is
// skipped.
void KAImagePicker::changeTick(platform::ui::CollectionView& collection,
                               const platform::ui::IndexPath& indexPath,
                               const std::shared_ptr<KAImageRecord>& record) {
  auto cell = std::dynamic_pointer_cast<KAImagePickerCell>(collection.cellForItem(indexPath));
  if (record->selected != 0) {
    record->selected = 0;
    if (cell) {
      cell->imgCheck()->setHidden(true);
      cell->viewGreen()->setHidden(true);
    }
    const auto same = std::find_if(selectedImages_->begin(), selectedImages_->end(),
                                   [&](const auto& kept) { return kept->assest == record->assest; });
    if (same != selectedImages_->end()) selectedImages_->erase(same);
    setBottomViewCountLayout();
    return;
  }
  // Comes after the untick branch, so a full selection can still be reduced. With maxCount_ at 3
  // and three photos ticked, a fourth is refused, and its record and the list stay unchanged.
  if (tickedCount() >= maxCount_) {
    // Refused: the photo shakes and springs back.
    if (cell) {
      auto content = cell->contentView();
      const Rect home = content->frame();
      // Jumps 10 to the right and 10 down at once, without animation; the spring then brings the
      // content back to the frame saved in home.
      content->setFrame({home.minX() + kShakeOffset, home.minY() + kShakeOffset, home.width(), home.height()});
      platform::ui::View::animateWithSpring(0.4, 0, 0.2, 1.0, platform::ui::AnimationOptions{},
                                            [content, home] { content->setFrame(home); });
    }
    return;
  }
  record->selected = 1;
  // Appending keeps the order of picking, which is the order the delegate receives.
  selectedImages_->push_back(record);
  if (cell) {
    cell->imgCheck()->setHidden(false);
    cell->viewGreen()->setHidden(false);
  }
  setBottomViewCountLayout();
}

// Brings title and buttons in line with the ticks, so it must run after each change to them. No
// tick shows the prompt to choose, 1 the singular text and 2 or more the plural, each number
// placed before its text.
void KAImagePicker::setBottomViewCountLayout() {
  const int count = tickedCount();
  if (count < 1) {
    navigationItem().setTitle(bugSquashText("kanalytics.feedback.navbar.title.choosephotos"));
  } else {
    const char* key =
        count == 1 ? "kanalytics.feedback.navbar.title.photoselected" : "kanalytics.feedback.navbar.title.photosselected";
    navigationItem().setTitle(std::to_string(count) + " " + bugSquashText(key));
  }
  doneButton_->setEnabled(count >= 1);
  editButton_->setEnabled(count >= 1);
}

// Fills in the picture, address and file name on the chosen records themselves, which are shared
// with the lists that hold them. A record without an asset is passed over and keeps what it
// already has.
void KAImagePicker::addSelectedImagesInList() {
  for (const auto& record : *selectedImages_) {
    if (!record->assest) continue;
    platform::photos::PhotoImageManager::defaultManager().requestImageData(
        *record->assest, [&record](const platform::Data& data, const std::map<std::string, std::string>& info) {
          const auto photo = platform::ui::Image::fromData(data);
          // A photo without pixels, or without width to scale by, gets no picture.
          if (photo && photo->size().width > 0 && photo->size().height > 0) {
            // Scales to a width of kFullImageWidth and keeps the proportions: a photo of 4000 by
            // 3000 ends up three quarters as high as it is wide. Smaller photos are enlarged by
            // the same rule.
            const float factor = static_cast<float>(kFullImageWidth) / static_cast<float>(photo->size().width);
            const Size size{photo->size().width * factor, photo->size().height * factor};
            // Scale 1 makes a point equal a pixel, so the picture has the computed size whatever
            // the screen's density.
            platform::graphics::ImageContext context(size, false, 1);
            context.drawImage(*photo, {{0, 0}, size});
            record->mainImage = context.image();
          }
          const auto url = info.find(platform::photos::kImageFileURLKey);
          if (url != info.end()) record->imageUrl = url->second;
        });
    record->filename = record->assest->filename;
  }
}

// Hands out a new list, so later changes to selectedImages_ do not alter what the delegate was
// given, though the records are shared. With nothing chosen the list is empty, not null.
std::shared_ptr<KAImageList> KAImagePicker::result() {
  auto picked = std::make_shared<KAImageList>();
  if (!selectedImages_->empty()) {
    addSelectedImagesInList();
    *picked = *selectedImages_;
  }
  return picked;
}

// The delegate gets the result before the picker is dismissed; without a delegate the picker just
// closes. editClicked() follows the same steps and differs in the delegate method it calls.
void KAImagePicker::doneClicked() {
  if (delegate_) delegate_->pickImages(result());
  dismiss(true);
}

void KAImagePicker::editClicked() {
  if (delegate_) delegate_->editImages(result());
  dismiss(true);
}

// Ignores the ticks made since the picker loaded and returns the list copied in viewDidLoad().
void KAImagePicker::goBack() {
  if (delegate_) delegate_->pickImages(tmpSelectedImages_);
  dismiss(true);
}

// Safe to repeat, as it only sets looks again from the theme's current answers; it needs the views
// from loadView(). Without a navigation controller there is no bar, and a null one is passed on.
void KAImagePicker::applyTheme() {
  const auto navigation = navigationController();
  const auto bar = navigation ? navigation->navigationBar() : nullptr;
  if (theme_) {
    KABarTheming::apply(*theme_, bar.get(), *bottomToolBar_);
    if (const auto attributes = answeredValue(theme_->barButtontitleTextAttributes())) {
      KAnalyticsPIIManagerController::setTitleTextAttributes(*attributes, *editButton_);
    }
  }
  if (feedbackTheme_) {
    // The picker's own background comes first, then the general view background; with neither,
    // view and grid keep their colours.
    auto background = answeredValue(feedbackTheme_->pickerViewBGColor());
    if (!background) background = answeredValue(feedbackTheme_->viewBGColor());
    if (background) {
      view()->setBackgroundColor(*background);
      collectionView_->setBackgroundColor(*background);
    }
    if (const auto font = answeredValue(feedbackTheme_->noImagePlaceholderFont())) placeHolderLabel_->setFont(*font);
  }
}

void KAImagePicker::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  const auto current = traitCollection();
  // A change the general theme does not report ends here, without restyling. Otherwise the
  // feedback theme is told too, before applyTheme() asks both for their values again.
  if (!KAAppearanceChange::notify(theme_.get(), previous, current)) return;
  KAAppearanceChange::notify(feedbackTheme_.get(), previous, current);
  applyTheme();
  // Cell borders take their colour in cellForItem(), so the grid must be reloaded to show the new
  // one; reloadGrid() keeps the ticked photos selected.
  reloadGrid();
}

}  // namespace kanalytics
