#include "KAnalytics/BugSquashKit/NewBugViewController.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KADragBlurView.h"
#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace kanalytics {

using platform::ui::AffineTransform;
using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {

constexpr double kDimmedToolAlpha = 0.6;
constexpr double kZoomDuration = 0.25;
constexpr double kDissolveDuration = 0.5;
// Kilobytes of the attachment sizes, as the server has always been told them.
constexpr std::size_t kBytesPerKB = 1025;
// JPEG quality of the size measurement.
constexpr double kSizeQuality = 0.0;

}  // namespace

void NewBugViewController::loadView() {
  ViewController::loadView();
  const Rect bounds = view()->bounds();
  cardView_ = std::make_shared<View>(bounds);
  view()->addSubview(cardView_);
  const Rect area{0, kCardHeaderHeight, bounds.width(), bounds.height() - kCardHeaderHeight};
  screenShotHolder_ = std::make_shared<View>(area);
  imageCliperView_ = std::make_shared<View>(Rect{{0, 0}, area.size});
  imageCliperView_->setClipsToBounds(true);
  screenShotImageView_ = std::make_shared<platform::ui::ImageView>(Rect{{0, 0}, area.size});
  screenShotImageView_->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  drawingOverlayView_ = std::make_shared<KACanvasView>(Rect{{0, 0}, area.size});
  imageCliperView_->addSubview(screenShotImageView_);
  imageCliperView_->addSubview(drawingOverlayView_);
  screenShotHolder_->addSubview(imageCliperView_);
  cardView_->addSubview(screenShotHolder_);
  textStateView_ = std::make_shared<View>(area);
  emailField_ = std::make_shared<platform::ui::TextField>();
  textView_ = std::make_shared<platform::ui::TextField>();
  attachmentsTable_ = std::make_shared<platform::ui::TableView>(Rect{{0, 0}, area.size});
  for (const auto& part : std::initializer_list<std::shared_ptr<View>>{emailField_, textView_, attachmentsTable_}) {
    textStateView_->addSubview(part);
  }
  cardView_->addSubview(textStateView_);
  buttonsHolder_ = std::make_shared<View>(Rect{0, 0, bounds.width(), kCardHeaderHeight});
  arrowButton_ = makeToolButton(arrowIcon, &NewBugViewController::drawArrow);
  blurButton_ = makeToolButton(blurIcon, &NewBugViewController::hidePortion);
  sketchButton_ = makeToolButton(sketchIcon, &NewBugViewController::drawSketch);
  undoButton_ = makeToolButton(undoIcon, nullptr);
  undoButton_->addAction([weak = weak_from_this()](platform::ui::Control&) {
    if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) self->undoAction();
  }, platform::ui::ControlEvent::touchUpInside);
  cardView_->addSubview(buttonsHolder_);
  helpOverlayLabel_ = std::make_shared<platform::ui::Label>();
  cardView_->addSubview(helpOverlayLabel_);
  badgeLabel_ = std::make_shared<platform::ui::Label>();
  badgeLabel_->setHidden(true);
}

std::shared_ptr<Button> NewBugViewController::makeToolButton(const char* glyph,
                                                              void (NewBugViewController::*tool)(const Button*)) {
  auto button = std::make_shared<Button>();
  button->setTitle(std::string(glyph));
  if (tool) {
    button->addAction([weak = weak_from_this(), tool](platform::ui::Control& sender) {
      if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
        ((*self).*tool)(dynamic_cast<const Button*>(&sender));
      }
    }, platform::ui::ControlEvent::touchUpInside);
  }
  buttonsHolder_->addSubview(button);
  return button;
}

void NewBugViewController::viewDidLoad() {
  theme_ = KAThemeManager::sharedThemeManager();
  feedbackTheme_ = KAThemeManager::sharedFeedbackThemeManager();
  drawingOverlayView_->setDelegate(std::static_pointer_cast<NewBugViewController>(shared_from_this()));
  auto self = std::static_pointer_cast<NewBugViewController>(shared_from_this());
  attachmentsTable_->setDataSource(self);
  attachmentsTable_->setDelegate(self);
  attachmentsTable_->registerCell(KAImageListViewCell::kReuseIdentifier, [] { return KAImageListViewCell::make(); });
  if (feedbackType_ == kBugReport) {
    // A bug report opens on its screenshot, in the editor.
    screenShotImageView_->setImage(mainImage_);
    setEditorNavbar();
    drawSketch(nullptr);
  } else {
    setFeedbackNavbar();
  }
}

std::shared_ptr<BarButtonItem> NewBugViewController::barItem(const std::string& key,
                                                             void (NewBugViewController::*action)(int), int tag) {
  return BarButtonItem::withTitle(bugSquashText(key), platform::ui::BarButtonItemStyle::done,
                                  [weak = weak_from_this(), action, tag](BarButtonItem&) {
                                    if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
                                      ((*self).*action)(tag);
                                    }
                                  });
}

void NewBugViewController::setEditorNavbar() {
  buttonsHolder_->setHidden(false);
  emailField_->resignFirstResponder();
  textView_->resignFirstResponder();
  View::animate(kZoomDuration, [holder = screenShotHolder_] { holder->setAlpha(1); });
  auto done = barItem("kanalytics.feedback.navbar.button.title.done", &NewBugViewController::donePressed, kEditorDoneTag);
  std::shared_ptr<BarButtonItem> left;
  if (isAttachmentKind()) {
    left = barItem("kanalytics.feedback.common.button.title.cancel", &NewBugViewController::cancelPressed, kEditorDoneTag);
  } else {
    left = BarButtonItem::withTitle(bugSquashText("kanalytics.feedback.common.button.title.close"),
                                    platform::ui::BarButtonItemStyle::done, [weak = weak_from_this()](BarButtonItem&) {
                                      if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
                                        self->goBack();
                                      }
                                    });
  }
  if (theme_) {
    if (auto attributes = answeredValue(theme_->barButtontitleTextAttributes())) {
      KAnalyticsPIIManagerController::setTitleTextAttributes(*attributes, *left);
      KAnalyticsPIIManagerController::setTitleTextAttributes(*attributes, *done);
    }
  }
  navigationItem().setTitle(bugSquashText("kanalytics.feedback.navbar.title.editor"));
  navigationItem().setLeftBarButtonItem(left);
  navigationItem().setRightBarButtonItem(done);
}

void NewBugViewController::highlightButtons(int tool) {
  if (arrowCanvasView_) arrowCanvasView_->setUserInteractionEnabled(false);
  for (const auto& button : {arrowButton_, blurButton_, sketchButton_}) button->setAlpha(kDimmedToolAlpha);
  if (blurView_) blurView_->unselect();
  switch (tool) {
    case kArrowTool:
      arrowButton_->setAlpha(1.0);
      if (arrowCanvasView_) arrowCanvasView_->setUserInteractionEnabled(true);
      break;
    case kBlurTool:
      blurButton_->setAlpha(1.0);
      break;
    case kSketchTool:
      sketchButton_->setAlpha(1.0);
      break;
    default:
      break;
  }
}

bool NewBugViewController::alreadyChosen(const Button* sender) { return sender && sender->isSelected(); }

void NewBugViewController::drawArrow(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kArrowTool);
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  arrowCanvasView_ = KAArrowCanvasView::make(drawingOverlayView_->bounds());
  arrowCanvasView_->setBackgroundColor(platform::ui::Color());
  drawingOverlayView_->addSubview(arrowCanvasView_);
}

void NewBugViewController::hidePortion(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kBlurTool);
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  const Rect overlay = drawingOverlayView_->frame();
  const float side = static_cast<float>(std::min(overlay.width(), overlay.height())) / 2;
  const Point centre = drawingOverlayView_->center();
  blurView_ = KADragBlurView::make({centre.x - side / 2, centre.y - side / 2, side, side});
  blurView_->setBackgroundImage(screenShotImageView_->image());
  blurView_->setBackgroundColor(platform::ui::Color());
  drawingOverlayView_->addSubview(blurView_);
}

void NewBugViewController::drawSketch(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kSketchTool);
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  auto sketch = std::make_shared<KADrawingView>(drawingOverlayView_->bounds());
  sketch->setTypeOfDrawing(0);
  sketch->setBackgroundColor(platform::ui::Color());
  drawingOverlayView_->addSubview(sketch);
}

void NewBugViewController::clearOverlay() {
  const auto layers = drawingOverlayView_->subviews();
  for (const auto& layer : layers) layer->removeFromSuperview();
}

void NewBugViewController::undoAction() {
  clearOverlay();
  drawSketch(nullptr);
}

std::shared_ptr<platform::ui::ImageView> NewBugViewController::thumbnailOf(const platform::ui::IndexPath& indexPath) {
  attachmentsTable_->layoutIfNeeded();
  const auto cell = std::dynamic_pointer_cast<KAImageListViewCell>(attachmentsTable_->cellForRow(indexPath));
  return cell ? cell->imgView() : nullptr;
}

void NewBugViewController::didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  const auto row = static_cast<std::size_t>(indexPath.row);
  const auto thumbnail = thumbnailOf(indexPath);
  if (!thumbnail || row >= arrImage_->size()) return;
  const Rect thumbFrame{thumbnail->convertPoint(thumbnail->bounds().origin, *view()), thumbnail->bounds().size};
  const Rect card = cardView_->frame();
  if (const auto& image = thumbnail->image(); image && image->size().width > 0 && image->size().height > 0) {
    const double w = image->size().width;
    const double h = image->size().height;
    const double fit = std::min(card.width() / w, (card.height() - kCardHeaderHeight) / h);
    W_ = w * fit;
    H_ = h * fit;
  }
  if (W_ > 0 && H_ > 0) imgRatio_ = std::max(thumbFrame.width() / W_, thumbFrame.height() / H_);
  selectedCellPoint_ = {thumbFrame.midX(), thumbFrame.midY()};
  if (screenShotHolderCenter_ == Point{}) screenShotHolderCenter_ = screenShotHolder_->center();
  screenShotHolder_->setCenter(selectedCellPoint_);
  screenShotHolder_->setTransform(AffineTransform::scale(imgRatio_, imgRatio_));
  setEditorNavbar();
  selectedIndexPath_ = indexPath;
  const auto& record = *arrImage_->at(row);
  screenShotImageView_->setImage(record.editedImage ? record.editedImage : record.mainImage);
  const platform::ui::Size area{card.width(), card.height() - kCardHeaderHeight};
  imageCliperView_->setFrame({imageCliperView_->frame().origin, area});
  View::animate(kZoomDuration, [this] {
    imageCliperView_->layoutIfNeeded();
    screenShotHolder_->setCenter(screenShotHolderCenter_);
    screenShotHolder_->setTransform(AffineTransform::identity());
    screenShotHolder_->setAlpha(1);
    textStateView_->setAlpha(0);
  });
  clearOverlay();
  drawSketch(nullptr);
  View::animate(kZoomDuration, [hint = helpOverlayLabel_] { hint->setAlpha(0); },
                [hint = helpOverlayLabel_](bool) { hint->removeFromSuperview(); });
}

void NewBugViewController::donePressed(int tag) {
  if (blurView_) blurView_->unselect();
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  if (isAttachmentKind()) {
    const bool editing = selectedIndexPath_ && static_cast<std::size_t>(selectedIndexPath_->row) < arrImage_->size();
    if (!arrImage_->empty() && tag == kEditorDoneTag && editing) {
      auto& record = *arrImage_->at(static_cast<std::size_t>(selectedIndexPath_->row));
      record.editedImage = mergeDrawingToMainImage();
      const auto jpeg = record.editedImage ? platform::ui::jpegData(*record.editedImage, kSizeQuality) : std::nullopt;
      record.imageSize = static_cast<long>((jpeg ? jpeg->size() : 0) / kBytesPerKB);
      attachmentsTable_->reloadData();
    }
  } else {
    bugToUpload_ = mergeDrawingToMainImage();
  }
  buttonsHolder_->setHidden(true);
  setFeedbackNavbar();
  if (isAttachmentKind() && tag != kAttachDoneTag) {
    zoomBackToRow(true);
  } else {
    dissolveToTextState(kDissolveDuration);
  }
  textView_->becomeFirstResponder();
}

void NewBugViewController::cancelPressed(int tag) {
  setFeedbackNavbar();
  if (isAttachmentKind() && tag != kAttachDoneTag) {
    zoomBackToRow(false);
  } else {
    dissolveToTextState(kDissolveDuration);
  }
}

void NewBugViewController::zoomBackToRow(bool refreshPoint) {
  if (refreshPoint && selectedIndexPath_) {
    if (const auto thumbnail = thumbnailOf(*selectedIndexPath_)) {
      const Point origin = thumbnail->convertPoint(thumbnail->bounds().origin, *view());
      selectedCellPoint_ = {origin.x + thumbnail->bounds().width() / 2, origin.y + thumbnail->bounds().height() / 2};
    }
  }
  const bool fade = refreshPoint;
  View::animate(kZoomDuration, [this, fade] {
    screenShotHolder_->setCenter(selectedCellPoint_);
    screenShotHolder_->setTransform(AffineTransform::scale(imgRatio_, imgRatio_));
    if (fade) {
      screenShotHolder_->setAlpha(0);
      textStateView_->setAlpha(1);
    }
  }, [weak = weak_from_this(), fade](bool) {
    auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
    if (!self) return;
    View::transition(self->cardView_, kZoomDuration, platform::ui::AnimationOptions::transitionCrossDissolve, [self, fade] {
      if (fade) return;
      self->screenShotHolder_->setAlpha(0);
      self->textStateView_->setAlpha(1);
    }, [weak = std::weak_ptr(self)](bool) {
      if (auto form = weak.lock()) form->isTextFieldShown_ = true;
    });
  });
}

void NewBugViewController::dissolveToTextState(double duration) {
  View::transition(cardView_, duration, platform::ui::AnimationOptions::transitionCrossDissolve, [this] {
    screenShotHolder_->setAlpha(0);
    textStateView_->setAlpha(1);
  }, [weak = weak_from_this()](bool) {
    if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) self->isTextFieldShown_ = true;
  });
}

std::shared_ptr<const platform::ui::Image> NewBugViewController::mergeDrawingToMainImage() {
  cardView_->setNeedsLayout();
  const auto& image = screenShotImageView_->image();
  const double areaWidth = screenShotHolder_->bounds().width();
  const double areaHeight = screenShotHolder_->bounds().height();
  if (!image || image->size().width <= 0 || image->size().height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    return nullptr;
  }
  const double fit = std::min(areaWidth / image->size().width, areaHeight / image->size().height);
  const platform::ui::Size size{image->size().width * fit, image->size().height * fit};
  platform::graphics::ImageContext context(size, false, platform::ui::Application::shared().device().screenScale);
  // Only the aspect-fit picture with its annotations lands in the context, not the empty bands.
  const Rect drawn{-std::max((areaWidth - size.width) / 2, 0.0), -std::max((areaHeight - size.height) / 2, 0.0),
                   areaWidth, areaHeight};
  platform::graphics::ViewRendering::drawViewHierarchy(*screenShotHolder_, context, drawn);
  return context.image();
}

void NewBugViewController::setFeedbackNavbar() {
  buttonsHolder_->setHidden(true);
  const std::size_t shown = isAttachmentKind() ? arrImage_->size() : (bugToUpload_ ? 1 : 0);
  badgeLabel_->setText(std::to_string(shown));
  badgeLabel_->setHidden(shown == 0);
  auto attach = BarButtonItem::withCustomView(badgeLabel_);
  navigationItem().setRightBarButtonItem(attach);
}

void NewBugViewController::attachPressed() {
  if (isAttachmentKind()) return;
  setEditorNavbar();
  View::transition(cardView_, kDissolveDuration, platform::ui::AnimationOptions::transitionCrossDissolve, [this] {
    screenShotHolder_->setAlpha(1);
    textStateView_->setAlpha(0);
  });
  isTextFieldShown_ = false;
}

void NewBugViewController::goBack() { dismiss(true); }

int NewBugViewController::numberOfRows(platform::ui::TableView&, int) { return static_cast<int>(arrImage_->size()); }

std::shared_ptr<platform::ui::TableViewCell> NewBugViewController::cellForRow(platform::ui::TableView& table,
                                                                              const platform::ui::IndexPath& indexPath) {
  auto cell = std::static_pointer_cast<KAImageListViewCell>(
      table.dequeueReusableCell(KAImageListViewCell::kReuseIdentifier, indexPath));
  const auto& record = *arrImage_->at(static_cast<std::size_t>(indexPath.row));
  cell->imgView()->setImage(record.editedImage ? record.editedImage : record.mainImage);
  cell->titleLabel()->setText(record.filename.value_or(""));
  cell->setFeedbackTheme(feedbackTheme_);
  return cell;
}

}  // namespace kanalytics
