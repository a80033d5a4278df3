#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "KAnalytics/BugSquashKit/KACanvasView.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageRecord.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class Button;
class Image;
class ImageView;
class Label;
class TableView;
class TextField;
}  // namespace platform::ui

namespace kanalytics {

// The tool buttons' glyphs in the kit's icon font.
inline constexpr const char* arrowIcon = "\uE900";
inline constexpr const char* blurIcon = "\uE901";
inline constexpr const char* sketchIcon = "\uE902";
inline constexpr const char* undoIcon = "\uE909";

class DrawViewControllerDelegate;
class KAArrowCanvasView;
class KADragBlurView;
class KAFeedbackTheme;
class KATheme;

// The feedback form. So far it holds the annotation editor: the tool bar, the arrow, pixellation
// and sketch tools over the picture, undo, opening an attachment from the list into the editor,
// Done and Cancel, and the flattening of the picture with its annotations. The text state, the
// validation and the sending are still to come; the few pieces of them the editor needs are here
// in their simplest form.
class NewBugViewController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public viewChangeProtocol {
 public:
  // Report kinds: a bug with its screenshot, feedback, a help request.
  static constexpr int kBugReport = 0;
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

  // The report kind (0 bug with screenshot, 1 feedback, 2 help) and how it was opened (0 shake
  // sheet, 1 programming interface).
  std::int64_t feedbackType() const { return feedbackType_; }
  void setFeedbackType(std::int64_t type) { feedbackType_ = type; }
  std::int64_t actionType() const { return actionType_; }
  void setActionType(std::int64_t type) { actionType_ = type; }
  bool showsFullScreen() const { return showsFullScreen_; }
  void setShowsFullScreen(bool value) { showsFullScreen_ = value; }
  const std::shared_ptr<const platform::ui::Image>& bugScreenshot() const { return bugScreenshot_; }
  void setBugScreenshot(std::shared_ptr<const platform::ui::Image> image) { bugScreenshot_ = std::move(image); }
  const std::string& topViewControllername() const { return topViewControllername_; }
  void setTopViewControllername(std::string name) { topViewControllername_ = std::move(name); }
  std::shared_ptr<DrawViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DrawViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The kind-0 screenshot.
  const std::shared_ptr<const platform::ui::Image>& mainImage() const { return mainImage_; }
  void setMainImage(std::shared_ptr<const platform::ui::Image> image) { mainImage_ = std::move(image); }
  const std::shared_ptr<KAImageList>& arrImage() const { return arrImage_; }
  void setArrImage(std::shared_ptr<KAImageList> images) { arrImage_ = std::move(images); }

  void loadView() override;
  void viewDidLoad() override;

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

  // The text state's bar, in its simplest form: the tool bar hides and the attach badge shows
  // the screenshot or the attachments.
  void setFeedbackNavbar();
  // The kind-0 attach button in the text state: back to the screenshot's editor.
  void attachPressed();
  void goBack();

  // The attachment list.
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  // Opens the attachment in the editor.
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
  void subviewChanged() override {}

  const std::shared_ptr<platform::ui::View>& cardView() const { return cardView_; }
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
  const std::shared_ptr<platform::ui::View>& textStateView() const { return textStateView_; }
  const std::shared_ptr<platform::ui::TextField>& emailField() const { return emailField_; }
  const std::shared_ptr<platform::ui::TextField>& textView() const { return textView_; }
  const std::shared_ptr<platform::ui::TableView>& attachmentsTable() const { return attachmentsTable_; }
  const std::shared_ptr<platform::ui::Label>& badgeLabel() const { return badgeLabel_; }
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
  std::shared_ptr<platform::ui::Button> makeToolButton(const char* glyph, void (NewBugViewController::*tool)(const platform::ui::Button*));
  std::shared_ptr<platform::ui::BarButtonItem> barItem(const std::string& key, void (NewBugViewController::*action)(int), int tag);
  // Whether the tool's own button is already chosen.
  static bool alreadyChosen(const platform::ui::Button* sender);
  void clearOverlay();
  // The annotation area shrinks back onto the edited row's thumbnail, then the text state returns.
  void zoomBackToRow(bool refreshPoint);
  // The card cross-dissolves back to the text state.
  void dissolveToTextState(double duration);
  std::shared_ptr<platform::ui::ImageView> thumbnailOf(const platform::ui::IndexPath& indexPath);
  bool isAttachmentKind() const { return feedbackType_ != kBugReport; }

  std::int64_t feedbackType_ = kBugReport;
  std::int64_t actionType_ = 0;
  bool showsFullScreen_ = false;
  std::shared_ptr<const platform::ui::Image> bugScreenshot_;
  std::string topViewControllername_;
  std::weak_ptr<DrawViewControllerDelegate> delegate_;
  std::shared_ptr<const platform::ui::Image> mainImage_;
  std::shared_ptr<KAImageList> arrImage_ = std::make_shared<KAImageList>();
  std::shared_ptr<platform::ui::View> cardView_;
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
  std::shared_ptr<platform::ui::View> textStateView_;
  std::shared_ptr<platform::ui::TextField> emailField_;
  std::shared_ptr<platform::ui::TextField> textView_;
  std::shared_ptr<platform::ui::TableView> attachmentsTable_;
  std::shared_ptr<platform::ui::Label> badgeLabel_;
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
