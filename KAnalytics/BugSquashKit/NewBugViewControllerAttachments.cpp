// The feedback form's attachments: photo access, the picker's answers, the list's rows and sizes,
// removing an attachment and the attachment-editing bar.
#include <algorithm>

#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Notification.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace kanalytics {

using platform::ui::View;

namespace {

// Kilobytes of the attachment sizes, as the server has always been told them.
constexpr std::size_t kBytesPerKB = 1025;
// JPEG quality of the size measurement.
constexpr double kSizeQuality = 0.0;
// It is joined straight onto the platform's settings address in showPhotoRestictionAlert, with no
// separator put between the two.
constexpr const char* kPhotosSettingsSuffix = "root=Photos";
// The attachment-editing state's tiles: three to a row, with a gap around each.
constexpr int kTileColumns = 3;
constexpr double kTileGap = 8;

}  // namespace

// Whole units only: the integer division drops the remainder, so anything smaller than one unit
// counts as 0.
long NewBugViewController::kilobytes(std::size_t byteCount) {
  return static_cast<long>(byteCount / kBytesPerKB);
}

// Measures by really encoding the image to JPEG in memory and counting the bytes, so it costs time
// on a large image; willDisplay keeps the answer for that reason. An image that can't be encoded
// gives 0 rather than an error.
long NewBugViewController::imageSizeInKB(const platform::ui::Image& image) {
  const auto jpeg = platform::ui::jpegData(image, kSizeQuality);
  return kilobytes(jpeg ? jpeg->size() : 0);
}

// One entry for both kinds of form. An attachment form goes to the picker, which starts with the
// attachments already chosen; a screenshot form goes back to its editor. The accessory view is
// hidden and the fields give up focus first in either case.
void NewBugViewController::editAttachment() {
  inputAccessoryView_->setHidden(true);
  resignBothFields();
  if (isAttachmentKind()) {
    openImagePicker();
    return;
  }
  // With the text fields not shown, the form is already at the screenshot, so there is no state to
  // go back from.
  if (!isTextFieldShown_) return;
  // Back to the screenshot, with the annotations made before still on it.
  setEditorNavbar();
  dissolveToState(false, kDissolveDuration);
}

void NewBugViewController::addAttachment() {
  inputAccessoryView_->setHidden(true);
  resignBothFields();
  openImagePicker();
}

// Asks for photo access first and then either opens the picker or explains how to grant access.
// The form is held weakly throughout, so a request left unanswered does not keep a closed form
// alive.
void NewBugViewController::openImagePicker() {
  // The answer may come on any thread.
  platform::photos::PhotoLibrary::shared().requestAuthorization(
      [weak = weak_from_this()](platform::photos::AuthorizationStatus status) {
        // Just the full grant opens the picker; whatever other status comes back leads to the
        // restriction alert.
        const bool granted = status == platform::photos::AuthorizationStatus::authorized;
        // The form is looked up only after the hop to the main queue, so one that closed while the
        // system was asking is left alone.
        platform::DispatchQueue::main()->async([weak, granted] {
          auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
          if (!self) return;
          if (granted) {
            self->openImagePickerNow();
          } else {
            self->showPhotoRestictionAlert();
          }
        });
      });
}

// Does not ask for photo access itself: openImagePicker does that before calling here, while the
// add-more button of the tiles state comes here directly. The picker starts from the form's
// present list and is told the form is its delegate, so the choice comes back to this object.
void NewBugViewController::openImagePickerNow() {
  auto picker = std::make_shared<KAImagePicker>();
  picker->setDelegate(self());
  picker->setSelectedImages(arrImage_);
  picker->setMaxCount(kMaxAttachments);
  auto navigation = KACustomNavigationController::withRootViewController(picker);
  navigation->setModalPresentationStyle(platform::ui::ModalPresentationStyle::formSheet);
  // The popover needs a view to hang from on a tablet, and the theme's preferred size is used
  // there alone. Without a feedback theme, or with one that gives no size, the default size stays.
  if (platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad) {
    navigation->popoverPresentationController().sourceView = view();
    if (const auto size = feedbackTheme_ ? feedbackTheme_->preferredContentSize() : std::nullopt) {
      navigation->setPreferredContentSize(*size);
    }
  }
  present(navigation, true);
}

// The heading takes room only while there are rows: 0 attachments give a height of 0, and 3 give
// three row heights plus one heading height. Call it after arrImage_ has changed, with the new
// count.
void NewBugViewController::setListHeight(std::size_t count) {
  const double height =
      count == 0 ? 0 : kAttachmentRowHeight * static_cast<double>(count) + kAttachmentHeadingHeight;
  tableViewH_->setConstant(height);
  layoutAttachments();
}

// A null list leaves the attachments held so far as they are and folds the table to height 0. A
// list that is given replaces them, and its height includes the heading even when it holds no
// rows, unlike in setListHeight.
void NewBugViewController::pickImages(std::shared_ptr<KAImageList> images) {
  double height = 0;
  if (images) {
    // The form takes its own copy of the list, so rows removed here do not vanish from the list
    // the caller holds. The records inside are shared pointers, so an edit to a record is still
    // seen on both sides.
    arrImage_ = std::make_shared<KAImageList>(*images);
    height = kAttachmentRowHeight * static_cast<double>(arrImage_->size()) + kAttachmentHeadingHeight;
  }
  tableViewH_->setConstant(height);
  layoutAttachments();
  attachmentsTable_->reloadData();
  setFeedbackNavbar();
}

// Here null means no attachments, where pickImages would keep the old ones. Either way arrImage_
// is a valid list afterwards, which the unchecked uses below depend on.
void NewBugViewController::editImages(std::shared_ptr<KAImageList> images) {
  arrImage_ = std::make_shared<KAImageList>(images ? *images : KAImageList{});
  // The list behind the tiles holds what the badge counts, whichever way the state is left.
  setListHeight(arrImage_->size());
  attachmentsTable_->reloadData();
  // This comes last because it builds the tiles from arrImage_, which must already be the new
  // list.
  setAttachmentNavbar();
}

// Builds the tiles afresh on each call instead of matching old ones to new records, so the index
// held by a tile fits the list it was built from.
void NewBugViewController::showAttachmentTiles() {
  // The loop walks a copy, since removing a tile changes the very collection of subviews it comes
  // from.
  for (const auto& tile : std::vector(attachmentTilesView_->subviews())) tile->removeFromSuperview();
  // Three columns have four gaps, counting both edges. A width of 320 leaves 320 - 32 = 288, so
  // each side is 96; a view not laid out yet, with width 0, would come out negative and is held at
  // 0.
  const double side =
      std::max(0.0, (attachmentTilesView_->bounds().width() - kTileGap * (kTileColumns + 1)) / kTileColumns);
  for (std::size_t index = 0; index < arrImage_->size(); ++index) {
    const auto& record = *arrImage_->at(index);
    // Both the remainder and the division are done on whole numbers before the cast; a division in
    // floating point would put tiles between rows. Index 4 gives column 1 and row 1, so with a
    // side of 96 the tile sits at 8 + 104 = 112 both ways.
    const auto column = static_cast<double>(index % kTileColumns);
    const auto row = static_cast<double>(index / kTileColumns);
    auto tile = std::make_shared<platform::ui::Button>(
        platform::ui::Rect{kTileGap + column * (side + kTileGap), kTileGap + row * (side + kTileGap), side, side});
    // The annotated picture is shown when there is one, the same choice imagesToSend makes, so the
    // tile shows what would be uploaded.
    tile->setImage(record.editedImage ? record.editedImage : record.mainImage);
    tile->setTitle(record.filename ? *record.filename : std::to_string(index + 1));
    // The tile keeps an index, not the record, and holds the form weakly because the form's own
    // view owns the tile.
    tile->addAction(
        [weak = weak_from_this(), index](platform::ui::Control&) {
          if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) self->editAttachmentAt(index);
        },
        platform::ui::ControlEvent::touchUpInside);
    attachmentTilesView_->addSubview(tile);
  }
  attachmentTilesView_->setHidden(false);
}

// Takes the same path as a tap on the table's row, so a tile and a row open the editor alike. The
// range check covers an index that outlived a shorter list.
void NewBugViewController::editAttachmentAt(std::size_t index) {
  if (index >= arrImage_->size()) return;
  attachmentTilesView_->setHidden(true);
  didSelectRow(*attachmentsTable_, {0, static_cast<int>(index)});
}

void NewBugViewController::willDisplay(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                                       const platform::ui::IndexPath& indexPath) {
  auto* row = dynamic_cast<KAImageListViewCell*>(&cell);
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (!row || index >= arrImage_->size()) return;
  auto& record = *arrImage_->at(index);
  // Measured the first time the row appears and kept in the record, so scrolling does not encode
  // the image again. A row with no image is remembered as 0. Code that changes a record's picture
  // must clear imageSize for the label to follow.
  if (!record.imageSize) {
    const auto& shown = row->imgView()->image();
    record.imageSize = shown ? imageSizeInKB(*shown) : 0;
  }
  row->descLabel()->setText(std::to_string(*record.imageSize) + " KB");
}

// Handles the tap on a row's delete button. The order matters: the list shrinks first, then the
// table drops the row, and the height, badge and heading are worked out from the shorter list.
void NewBugViewController::receivedNotification(const platform::Notification& notification) {
  // The row is read from the tapped button's cell now: a tag given when the row was shown goes
  // stale once an earlier row is removed.
  std::optional<platform::ui::IndexPath> indexPath;
  for (const auto& cell : attachmentsTable_->visibleCells()) {
    const auto row = std::dynamic_pointer_cast<KAImageListViewCell>(cell);
    // The notification's object is compared by address with each visible row's button, so a sender
    // that is not one of them leaves indexPath empty and nothing is removed.
    if (row && row->deleteButton().get() == notification.object)
      indexPath = attachmentsTable_->indexPath(*row);
  }
  if (!indexPath || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= arrImage_->size())
    return;
  arrImage_->erase(arrImage_->begin() + indexPath->row);
  attachmentsTable_->deleteRows({*indexPath}, platform::ui::TableViewRowAnimation::left);
  setListHeight(arrImage_->size());
  updateBadge();
  // The heading counts down to none with the rows, rather than keep the count of the last one.
  attachmentsLabel_->setText(
      bugSquashText("kanalytics.feedback.attachments.title", {std::to_string(arrImage_->size())}));
  // The new height was only set on the constraint; laying out inside the animation is what makes
  // it glide. The reload waits for the end so that it does not cut into that movement.
  View::animate(
      kZoomDuration, [root = view()] { root->layoutIfNeeded(); },
      [weak = weak_from_this()](bool) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock()))
          self->attachmentsTable_->reloadData();
      });
}

// Enters the tiles state: the form's fields and the screenshot are made transparent rather than
// removed, and the bar gets its two buttons. The theme is applied after the buttons are made
// because they are new objects each time and carry no earlier styling.
void NewBugViewController::setAttachmentNavbar() {
  buttonsHolder_->setHidden(true);
  resignBothFields();
  textFieldHolderView_->setAlpha(0);
  screenShotHolder_->setAlpha(0);
  auto attach = barItem("kanalytics.feedback.navbar.button.title.attach", &NewBugViewController::donePressed,
                        kAttachDoneTag);
  auto addMore =
      barItem("kanalytics.feedback.navbar.button.title.addmore", &NewBugViewController::openImagePickerNow);
  navigationItem().setTitle(bugSquashText("kanalytics.feedback.navbar.title.taptoedit"));
  navigationItem().setRightBarButtonItem(attach);
  navigationItem().setLeftBarButtonItem(addMore);
  themeBarItems({attach.get(), addMore.get()});
  showAttachmentTiles();
}

void NewBugViewController::checkAndUpdateNavbarTitle() {
  enableBarItems();
  navigationItem().setTitle(bugSquashText("kanalytics.feedback.navbar.title.taptoedit"));
}

// Changes the constraint without laying out. A caller that wants the change animated runs
// layoutIfNeeded inside an animation afterwards, as deleteSelectedImages does.
void NewBugViewController::moveSelectionBarOutOfView() {
  bottomBarBottom_->setConstant(-kBottomBarHeight);
  bottomToolBar_->setHidden(true);
}

void NewBugViewController::cancelImageSelection() { moveSelectionBarOutOfView(); }

void NewBugViewController::deleteSelectedImages() {
  // Removes the marked records in one pass and keeps the others in their order.
  std::erase_if(*arrImage_,
                [](const std::shared_ptr<KAImageRecord>& record) { return record->pselected == 1; });
  moveSelectionBarOutOfView();
  View::animate(
      kZoomDuration, [root = view()] { root->layoutIfNeeded(); },
      [weak = weak_from_this()](bool) {
        auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
        if (!self) return;
        // What follows depends on what is left: with some attachments remaining the state stays
        // and only its bar is refreshed, while an empty list returns to the form and offers to add
        // photos again.
        if (!self->arrImage_->empty()) {
          self->checkAndUpdateNavbarTitle();
          return;
        }
        self->setFeedbackNavbar();
        self->addImagesAlert();
      });
}

void NewBugViewController::addImagesAlert() {
  auto alert = createAlertView(bugSquashText("kanalytics.feedback.common.alert.title.add.photos"),
                               bugSquashText("kanalytics.feedback.add.photos.alert.description"));
  alert->addAction(platform::ui::AlertAction::make(
      bugSquashText("kanalytics.feedback.add.photos.alert.open"), platform::ui::AlertActionStyle::standard,
      [weak = weak_from_this()](const platform::ui::AlertAction&) {
        auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
        // Goes through openImagePicker, not openImagePickerNow, so access is checked again in case
        // it changed since.
        if (self) self->openImagePicker();
      }));
  alert->addAction(
      platform::ui::AlertAction::make(bugSquashText("kanalytics.feedback.common.button.title.cancel"),
                                      platform::ui::AlertActionStyle::standard));
  presentOverTop(alert);
}

void NewBugViewController::showPhotoRestictionAlert() {
  // The name is passed twice because the description text has two places to fill.
  const std::string appName = KASystemInfo::getAppName();
  auto alert = createAlertView(
      bugSquashText("kanalytics.feedback.common.alert.title.add.photos"),
      bugSquashText("kanalytics.feedback.access.photos.alert.description", {appName, appName}));
  alert->addAction(platform::ui::AlertAction::make(
      bugSquashText("kanalytics.feedback.access.photos.alert.settings"),
      platform::ui::AlertActionStyle::standard, [](const platform::ui::AlertAction&) {
        KBugSquashKitUIApplication::getInstance().ka_openURL(
            std::string(platform::ui::Application::kOpenSettingsURLString) + kPhotosSettingsSuffix);
      }));
  alert->addAction(
      platform::ui::AlertAction::make(bugSquashText("kanalytics.feedback.common.button.title.close"),
                                      platform::ui::AlertActionStyle::standard));
  presentOverTop(alert);
}

}  // namespace kanalytics
