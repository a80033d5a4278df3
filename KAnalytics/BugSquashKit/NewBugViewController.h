#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KACanvasView.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerDelegate.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageRecord.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
struct Notification;
}  // namespace platform
namespace platform::ui {
class BarButtonItem;
class Button;
class AlertController;
class Image;
class ImageView;
class Label;
class LayoutConstraint;
class ScrollView;
class Switch;
class TableView;
class TextField;
class Toolbar;
class VisualEffectView;
}  // namespace platform::ui

namespace kanalytics {

// The tool buttons' glyphs in the kit's icon font.
inline constexpr const char* arrowIcon = "\uE900";
inline constexpr const char* blurIcon = "\uE901";
inline constexpr const char* sketchIcon = "\uE902";
inline constexpr const char* undoIcon = "\uE909";
inline constexpr const char* attachmentIcon = "\uE905";

// The height of the form's view when the most recent form loaded; the caret scrolling uses it.
// Main thread only.
double viewableHeight();

class DrawViewControllerDelegate;
class KAArrowCanvasView;
class KADragBlurView;
class KAFeedbackTheme;
class KAPlaceHolderTextView;
class KATheme;

// The feedback form: the message, the sender line, the attachments and the keyboard bar with the
// logs and diagnostics switches (the text state), and the annotation editor over the screenshot or
// an attached image (the editor state). Send validates, hands the report to the upload and closes
// the form on success. Main thread only, but for the upload's answers, which hop to the main queue.
class NewBugViewController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::ui::TextViewDelegate,
                             public platform::ui::GestureRecognizerDelegate,
                             public KAImagePickerDelegate,
                             public viewChangeProtocol {
 public:
  // Report kinds: a bug with its screenshot, feedback, a help request.
  static constexpr int kBugReport = 0;
  static constexpr int kFeedback = 1;
  // Tools of the editor.
  static constexpr int kArrowTool = 0;
  static constexpr int kBlurTool = 1;
  static constexpr int kSketchTool = 2;
  // Tags of Done: the editor's own, and the Attach item of the attachment-editing bar.
  static constexpr int kEditorDoneTag = 2;
  static constexpr int kAttachDoneTag = 1;
  // The card's height above the annotation area.
  static constexpr double kCardHeaderHeight = 64;

  static constexpr const char* kNibName = "NewBugViewController";
  // Each row of the keyboard bar.
  static constexpr double kAccessoryRowHeight = 56;
  // The text area's least height, and the room kept below its text once it grows.
  static constexpr double kTextViewMinHeight = 150;
  static constexpr double kTextViewGrowthMargin = 50;
  // Attachment rows, and the list's heading above them.
  static constexpr double kAttachmentRowHeight = 60;
  static constexpr double kAttachmentHeadingHeight = 44;
  static constexpr int kMaxAttachments = 5;
  // The selection bar's height, by which it moves out of view.
  static constexpr double kBottomBarHeight = 44;

  // The report kind (0 bug with screenshot, 1 feedback, 2 help) and how it was opened (0 shake
  // sheet, 1 programming interface).
  std::int64_t feedbackType() const { return feedbackType_; }
  void setFeedbackType(std::int64_t type) { feedbackType_ = type; }
  std::int64_t actionType() const { return actionType_; }
  void setActionType(std::int64_t type) { actionType_ = type; }
  bool showsFullScreen() const { return showsFullScreen_; }
  void setShowsFullScreen(bool value) { showsFullScreen_ = value; }
  const std::shared_ptr<const platform::ui::Image>& bugScreenshot() const { return bugScreenshot_; }
  void setBugScreenshot(std::shared_ptr<const platform::ui::Image> image) {
    bugScreenshot_ = std::move(image);
  }
  const std::string& topViewControllername() const { return topViewControllername_; }
  void setTopViewControllername(std::string name) { topViewControllername_ = std::move(name); }
  std::shared_ptr<DrawViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DrawViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<KAImageList>& arrImage() const { return arrImage_; }
  void setArrImage(std::shared_ptr<KAImageList> images) { arrImage_ = std::move(images); }
  bool isAnonymouse() const { return isAnonymouse_; }
  bool isLogEnabled() const { return isLogEnabled_; }
  bool isDiagnoEnabled() const { return isDiagnoEnabled_; }
  bool isfirstAppeareanceExecutionDone() const { return isfirstAppeareanceExecutionDone_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
  ~NewBugViewController() override;

  // The text state.
  void setFeedbackNavbar();
  // The sender menu, offered only for a valid address of the kit.
  void changeSender();
  void changeAnonymity(bool anonymous);
  void attachLog(const platform::ui::Switch& sender);
  void attachDiagnoLog(const platform::ui::Switch& sender);
  void openSystemLogsViewController();
  void openDiagnoInfoViewController();
  void downSwipe();
  void textViewDidChange(platform::ui::TextView& textView) override;
  void keyboardWillBeShown(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);
  // Whether the folder holds an entry other than the file system's own ".DS_Store" files.
  static bool hasLogData(const std::filesystem::path& folder);
  static std::shared_ptr<platform::ui::AlertController> createAlertView(const std::string& title,
                                                                        const std::string& description);

  // Attachments.
  void editAttachment();
  void addAttachment();
  // Asks for photo access first; the picker opens only when it is granted.
  void openImagePicker();
  // The picker over the form, with the attachments ticked and at most five.
  void openImagePickerNow();
  void pickImages(std::shared_ptr<KAImageList> images) override;
  void editImages(std::shared_ptr<KAImageList> images) override;
  void setAttachmentNavbar();
  void checkAndUpdateNavbarTitle();
  // The attachment-editing state's photos, a tile each, titled by its file name; a tile's tap
  // opens that photo in the editor.
  const std::shared_ptr<platform::ui::View>& attachmentTilesView() const { return attachmentTilesView_; }
  void cancelImageSelection();
  void deleteSelectedImages();
  void addImagesAlert();
  void showPhotoRestictionAlert();
  // The row delete button's notification: the row is the tapped button's cell's, at the tap.
  void receivedNotification(const platform::Notification& notification);
  // Size in KB of an image as the list shows it; 0 for one that cannot be encoded.
  static long imageSizeInKB(const platform::ui::Image& image);
  // Whole KB of 1025 bytes, as the server has always been told them.
  static long kilobytes(std::size_t byteCount);

  // Until the server has taken the report, what the person made of it: the message typed, photos
  // attached, the screenshot taken along or drawn on, the sender or a log switch changed. A form
  // opened and left as it came holds nothing.
  bool holdsUnsentInput() const override;

  // Validation, sending and closing.
  void sendPressed(const std::shared_ptr<platform::ui::BarButtonItem>& sender);
  bool validateFields();
  static bool isValidEmail(const std::optional<std::string>& text);
  bool validateEmail(const std::string& text);
  bool validateFeedback();
  void animateFeedback();
  void goBack();
  // `closed` runs once the form is gone.
  void dismissCardViewWithZoom(std::function<void()> closed = {});
  // The thanks for a report the server took; when it did not take every image, it says they go later.
  // The thanks for a sent report, with each of its files the server did not take: still to send at
  // the next start, or given up.
  static std::string sentText(const KABugNetworkManager::FilesTried& tried);
  static void sentSuccessfullyAlert(const KABugNetworkManager::FilesTried& tried);
  // The images the report carries: each attachment's annotated picture, else its own; in kind 0 the
  // annotated screenshot. A record without a picture adds nothing.
  std::vector<std::shared_ptr<const platform::ui::Image>> imagesToSend() const;

  // Theming.
  void applyStyles();
  static void setTitleTextAttributes(const platform::ui::TextAttributes& attributes,
                                     platform::ui::BarButtonItem& forButton);

  // The editor state.
  void setEditorNavbar();
  void highlightButtons(int tool);
  // The sender is the tool's button, or none when the form starts the tool itself.
  void drawArrow(const platform::ui::Button* sender);
  void hidePortion(const platform::ui::Button* sender);
  void drawSketch(const platform::ui::Button* sender);
  void undoAction();
  void donePressed(int tag);
  void cancelPressed(int tag);
  std::shared_ptr<const platform::ui::Image> mergeDrawingToMainImage();

  // The attachment list.
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  void willDisplay(platform::ui::TableView& table, platform::ui::TableViewCell& cell,
                   const platform::ui::IndexPath& indexPath) override;
  // Opens the attachment in the editor.
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
  void subviewChanged() override {}

  const std::shared_ptr<platform::ui::View>& contentHolderView() const { return contentHolderView_; }
  const std::shared_ptr<platform::ui::VisualEffectView>& blurEffectView() const { return blurEffectView_; }
  const std::shared_ptr<platform::ui::View>& screenShotHolder() const { return screenShotHolder_; }
  const std::shared_ptr<platform::ui::View>& imageCliperView() const { return imageCliperView_; }
  const std::shared_ptr<platform::ui::ImageView>& screenShotImageView() const { return screenShotImageView_; }
  const std::shared_ptr<KACanvasView>& drawingOverlayView() const { return drawingOverlayView_; }
  const std::shared_ptr<platform::ui::View>& buttonsHolder() const { return buttonsHolder_; }
  const std::shared_ptr<platform::ui::Button>& arrowButton() const { return arrowButton_; }
  const std::shared_ptr<platform::ui::Button>& blurButton() const { return blurButton_; }
  const std::shared_ptr<platform::ui::Button>& sketchButton() const { return sketchButton_; }
  const std::shared_ptr<platform::ui::Button>& undoButton() const { return undoButton_; }
  const std::shared_ptr<platform::ui::Label>& helpOverlayLabel() const { return helpOverlayLabel_; }
  const std::shared_ptr<platform::ui::View>& textFieldHolderView() const { return textFieldHolderView_; }
  const std::shared_ptr<platform::ui::View>& emailHolderView() const { return emailHolderView_; }
  const std::shared_ptr<platform::ui::TextField>& emailTextField() const { return emailTextField_; }
  const std::shared_ptr<platform::ui::Button>& dropDownButton() const { return dropDownButton_; }
  const std::shared_ptr<platform::ui::Label>& anonymousLabel() const { return anonymousLabel_; }
  const std::shared_ptr<platform::ui::Switch>& enableEmailSwitch() const { return enableEmailSwitch_; }
  const std::shared_ptr<KAPlaceHolderTextView>& feedbackTextView() const { return feedbackTextView_; }
  const std::shared_ptr<platform::ui::Label>& attachmentsLabel() const { return attachmentsLabel_; }
  const std::shared_ptr<platform::ui::TableView>& attachmentsTable() const { return attachmentsTable_; }
  // Beside the attachment heading, in the kinds that take photos.
  const std::shared_ptr<platform::ui::Button>& addAttachmentButton() const { return addAttachmentButton_; }
  const std::shared_ptr<platform::ui::View>& separator1() const { return separator1_; }
  const std::shared_ptr<platform::ui::View>& separator2() const { return separator2_; }
  const std::shared_ptr<platform::ui::View>& separator3() const { return separator3_; }
  const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::ui::View>& accessoryView() const { return inputAccessoryView_; }
  const std::shared_ptr<platform::ui::View>& systemLogsView() const { return systemLogsView_; }
  const std::shared_ptr<platform::ui::View>& diagnoInfoView() const { return diagnoInfoView_; }
  const std::shared_ptr<platform::ui::Label>& logsHeaderLabel() const { return logsHeaderLabel_; }
  const std::shared_ptr<platform::ui::Button>& logsSubLabel() const { return logsSubLabel_; }
  const std::shared_ptr<platform::ui::Switch>& attachLogSwitch() const { return attachLogSwitch_; }
  const std::shared_ptr<platform::ui::Label>& diagnoHeaderLabel() const { return diagnoHeaderLabel_; }
  const std::shared_ptr<platform::ui::Button>& diagnoSubLabel() const { return diagnoSubLabel_; }
  const std::shared_ptr<platform::ui::Switch>& attachDiagnoSwitch() const { return attachDiagnoSwitch_; }
  const std::shared_ptr<platform::ui::Toolbar>& bottomToolBar() const { return bottomToolBar_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& botCancelButton() const { return botCancelButton_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& botDeleteButton() const { return botDeleteButton_; }
  const std::shared_ptr<platform::ui::View>& attachButtonView() const { return attachButtonView_; }
  const std::shared_ptr<platform::ui::Button>& attachButton() const { return attachButton_; }
  const std::shared_ptr<platform::ui::Label>& attachmentsBadge() const { return attachmentsBadge_; }
  // The layout's height and position constraints the form drives.
  const std::shared_ptr<platform::ui::LayoutConstraint>& textViewH() const { return textViewH_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& tableViewH() const { return tableViewH_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& systemLogViewH() const { return systemLogViewH_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& contentHolderViewB() const {
    return contentHolderViewB_;
  }
  const std::shared_ptr<platform::ui::LayoutConstraint>& bottomBarBottom() const { return bottomBarBottom_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& topPadding() const { return topPadding_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& normalContentHolderWidth() const {
    return normalWidth_;
  }
  const std::shared_ptr<platform::ui::LayoutConstraint>& normalContentHolderHeight() const {
    return normalHeight_;
  }
  const std::shared_ptr<platform::ui::LayoutConstraint>& fullscreenContentHolderWidth() const {
    return fullWidth_;
  }
  const std::shared_ptr<platform::ui::LayoutConstraint>& fullscreenContentHolderHeight() const {
    return fullHeight_;
  }
  const std::shared_ptr<KAArrowCanvasView>& arrowCanvasView() const { return arrowCanvasView_; }
  const std::shared_ptr<KADragBlurView>& blurView() const { return blurView_; }
  const std::optional<platform::ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
  platform::ui::Point selectedCellPoint() const { return selectedCellPoint_; }
  double imgRatio() const { return imgRatio_; }
  double W() const { return W_; }
  double H() const { return H_; }
  platform::ui::Point screenShotHolderCenter() const { return screenShotHolderCenter_; }
  const std::shared_ptr<const platform::ui::Image>& bugToUpload() const { return bugToUpload_; }
  bool isTextFieldShown() const { return isTextFieldShown_; }

 private:
  // The zoom between a row and the editor, and the card's cross-dissolve between the states.
  static constexpr double kZoomDuration = 0.25;
  static constexpr double kDissolveDuration = 0.5;

  // A tool button showing the icon font's `glyph`, named `name` for whoever taps it.
  std::shared_ptr<platform::ui::Button> makeToolButton(
      const char* name, const char* glyph, void (NewBugViewController::*tool)(const platform::ui::Button*));
  std::shared_ptr<platform::ui::BarButtonItem> barItem(const std::string& key,
                                                       void (NewBugViewController::*action)(int), int tag);
  // A done-style item whose tap calls `action` on the form while it lives.
  std::shared_ptr<platform::ui::BarButtonItem> barItem(const std::string& key,
                                                       void (NewBugViewController::*action)());
  // Gives each item the theme's bar-button attributes, when the theme answers them.
  void themeBarItems(std::initializer_list<platform::ui::BarButtonItem*> items) const;
  std::shared_ptr<platform::ui::Button> textButton(void (NewBugViewController::*action)());
  void buildTextState();
  void buildKeyboardBar();
  void buildSelectionBar();
  void applyKind();
  void applySender();
  void sizeKeyboardBar();
  void updateBadge();
  // The text state's title for the kind.
  std::string kindTitle() const;
  // The list's height for `count` records.
  void setListHeight(std::size_t count);
  // The heading with its Add photos button under the message, the list under the heading.
  void layoutAttachments();
  // Lays out a tile for each attachment and shows them.
  void showAttachmentTiles();
  // Leaves the tiles for the editor on the attachment at `index`, as its row's tap does.
  void editAttachmentAt(std::size_t index);
  // Moves the selection bar below the card, where it takes no touches.
  void moveSelectionBarOutOfView();
  void resignBothFields();
  void enableBarItems();
  // Presents a form alert over the top screen when one may be presented there.
  static void presentOverTop(const std::shared_ptr<platform::ui::ViewController>& alert);
  // Shakes the view's layer sideways, under `key`.
  static void shake(platform::ui::View& view, const std::string& key);
  std::shared_ptr<NewBugViewController> self();
  void applyNavigationTheme();
  void applyFeedbackTheme();
  // Whether the tool's own button is already chosen.
  static bool alreadyChosen(const platform::ui::Button* sender);
  void clearOverlay();
  // The annotation area shrinks back onto the edited row's thumbnail, then the text state returns.
  void zoomBackToRow(bool refreshPoint);
  // The card cross-dissolves to the text state, or back to the annotation area.
  void dissolveToState(bool textShown, double duration);
  std::shared_ptr<platform::ui::ImageView> thumbnailOf(const platform::ui::IndexPath& indexPath);
  bool isAttachmentKind() const { return feedbackType_ != kBugReport; }
  // Arrows, hidden portions or strokes on the picture in the editor.
  bool annotated() const;

  std::int64_t feedbackType_ = kBugReport;
  std::int64_t actionType_ = 0;
  bool showsFullScreen_ = false;
  std::shared_ptr<const platform::ui::Image> bugScreenshot_;
  std::string topViewControllername_;
  std::weak_ptr<DrawViewControllerDelegate> delegate_;
  std::shared_ptr<KAImageList> arrImage_ = std::make_shared<KAImageList>();
  bool isAnonymouse_ = false;
  // The sender the form came with, before the person chose one.
  bool openedAnonymous_ = false;
  bool isLogEnabled_ = true;
  bool isDiagnoEnabled_ = true;
  bool isfirstAppeareanceExecutionDone_ = false;
  std::shared_ptr<platform::ui::View> contentHolderView_;
  std::shared_ptr<platform::ui::VisualEffectView> blurEffectView_;
  std::shared_ptr<platform::ui::View> screenShotHolder_;
  std::shared_ptr<platform::ui::View> imageCliperView_;
  std::shared_ptr<platform::ui::ImageView> screenShotImageView_;
  std::shared_ptr<KACanvasView> drawingOverlayView_;
  std::shared_ptr<platform::ui::View> buttonsHolder_;
  std::shared_ptr<platform::ui::Button> arrowButton_;
  std::shared_ptr<platform::ui::Button> blurButton_;
  std::shared_ptr<platform::ui::Button> sketchButton_;
  std::shared_ptr<platform::ui::Button> undoButton_;
  std::shared_ptr<platform::ui::Label> helpOverlayLabel_;
  std::shared_ptr<platform::ui::View> textFieldHolderView_;
  std::shared_ptr<platform::ui::View> attachmentTilesView_;
  std::shared_ptr<platform::ui::View> emailHolderView_;
  std::shared_ptr<platform::ui::TextField> emailTextField_;
  std::shared_ptr<platform::ui::Button> dropDownButton_;
  std::shared_ptr<platform::ui::Label> anonymousLabel_;
  std::shared_ptr<platform::ui::Switch> enableEmailSwitch_;
  std::shared_ptr<KAPlaceHolderTextView> feedbackTextView_;
  std::shared_ptr<platform::ui::Label> attachmentsLabel_;
  std::shared_ptr<platform::ui::TableView> attachmentsTable_;
  std::shared_ptr<platform::ui::Button> addAttachmentButton_;
  std::shared_ptr<platform::ui::View> separator1_;
  std::shared_ptr<platform::ui::View> separator2_;
  std::shared_ptr<platform::ui::View> separator3_;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<platform::ui::View> inputAccessoryView_;
  std::shared_ptr<platform::ui::View> systemLogsView_;
  std::shared_ptr<platform::ui::View> diagnoInfoView_;
  std::shared_ptr<platform::ui::Label> logsHeaderLabel_;
  std::shared_ptr<platform::ui::Button> logsSubLabel_;
  std::shared_ptr<platform::ui::Switch> attachLogSwitch_;
  std::shared_ptr<platform::ui::Label> diagnoHeaderLabel_;
  std::shared_ptr<platform::ui::Button> diagnoSubLabel_;
  std::shared_ptr<platform::ui::Switch> attachDiagnoSwitch_;
  std::shared_ptr<platform::ui::Toolbar> bottomToolBar_;
  std::shared_ptr<platform::ui::BarButtonItem> botCancelButton_;
  std::shared_ptr<platform::ui::BarButtonItem> botDeleteButton_;
  std::shared_ptr<platform::ui::View> attachButtonView_;
  std::shared_ptr<platform::ui::Button> attachButton_;
  std::shared_ptr<platform::ui::Label> attachmentsBadge_;
  std::shared_ptr<platform::ui::LayoutConstraint> textViewH_;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewH_;
  std::shared_ptr<platform::ui::LayoutConstraint> systemLogViewH_;
  std::shared_ptr<platform::ui::LayoutConstraint> contentHolderViewB_;
  std::shared_ptr<platform::ui::LayoutConstraint> bottomBarBottom_;
  std::shared_ptr<platform::ui::LayoutConstraint> topPadding_;
  std::shared_ptr<platform::ui::LayoutConstraint> normalWidth_;
  std::shared_ptr<platform::ui::LayoutConstraint> normalHeight_;
  std::shared_ptr<platform::ui::LayoutConstraint> fullWidth_;
  std::shared_ptr<platform::ui::LayoutConstraint> fullHeight_;
  std::vector<platform::NotificationToken> observations_;
  std::shared_ptr<KATheme> theme_;
  std::shared_ptr<KAFeedbackTheme> feedbackTheme_;
  std::shared_ptr<KAArrowCanvasView> arrowCanvasView_;
  std::shared_ptr<KADragBlurView> blurView_;
  std::optional<platform::ui::IndexPath> selectedIndexPath_;
  platform::ui::Point selectedCellPoint_;
  double imgRatio_ = 1;
  double W_ = 0;
  double H_ = 0;
  platform::ui::Point screenShotHolderCenter_;
  std::shared_ptr<const platform::ui::Image> bugToUpload_;
  bool isTextFieldShown_ = false;
};

}  // namespace kanalytics
