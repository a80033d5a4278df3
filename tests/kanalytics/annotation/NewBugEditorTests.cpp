/*
 * Exercises the picture editor inside the bug report form: choosing a tool, drawing on layers
 * above the screenshot, and flattening the result. The fixture opens the form in its navigation
 * controller with a striped picture, then gives the annotation area a known size so that
 * coordinates can be calculated. Sketches are sent as touches to the newest layer, while tools,
 * Done and Cancel are tapped by name. Done on the screenshot fills bugToUpload, and Done on an
 * opened attachment fills that record's editedImage. Work queued on the main thread has to be
 * drained before the form's text fields are checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KADragBlurView.h"
#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"
#include "tests/kanalytics/annotation/AnnotationTouch.h"

namespace kanalytics {
namespace {

using platform::images::RGBAPixels;
using platform::ui::GestureRecognizerState;
using platform::ui::Point;
using platform::ui::Rect;

// A 1000 × 500 picture in bands ten pixels high, red and blue in turn.
std::shared_ptr<const platform::ui::Image> bands() {
  RGBAPixels pixels{1000, 500, {}};
  for (std::uint32_t y = 0; y < 500; ++y)
    for (std::uint32_t x = 0; x < 1000; ++x) {
      // Row 25 gives 25 / 10 = 2, even and so red; row 13 gives 1 and so blue.
      const bool red = (y / 10) % 2 == 0;
      pixels.bytes.insert(pixels.bytes.end(), {static_cast<std::uint8_t>(red ? 255 : 0), 0,
                                               static_cast<std::uint8_t>(red ? 0 : 255), 255});
    }
  return platform::ui::Image::fromData(pixels.encodePNG(), {1000, 500}, 1);
}

class NewBugEditorTest : public kanalyticstest::SdkScreenFixture {
 protected:
  NewBugEditorTest() {
    auto& application = platform::ui::Application::shared();
    auto facts = application.device();
    // At scale 1 the flattened picture has one pixel for each point, which the pixel checks below
    // count on.
    facts.screenScale = 1;
    application.setDevice(facts);
  }
  ~NewBugEditorTest() override {
    KAThemeManager::reset();
    platform::ui::Application::shared().reset();
  }

  std::shared_ptr<NewBugViewController> open(int kind, std::shared_ptr<KAImageList> attachments = nullptr) {
    // Type, screenshot and attachments are set before the window shows the form. Without a list
    // the form's own attachments are left untouched.
    form = std::make_shared<NewBugViewController>();
    form->setFeedbackType(kind);
    form->setBugScreenshot(bands());
    if (attachments) form->setArrImage(attachments);
    window = std::make_shared<platform::ui::Window>();
    // In its navigation wrapper, as the kit shows it: Done and Cancel are the bar's.
    window->setRootViewController(KACustomNavigationController::withRootViewController(form));
    window->makeKeyAndVisible();
    drainMain();
    return form;
  }

  // Lays the annotation area out as `size`, everything in it filling it.
  void areaOf(platform::ui::Size size) {
    // The holder starts at y = 64, while the views inside it start at (0, 0), so coordinates in
    // the tests are relative to the area and not to the window.
    form->screenShotHolder()->setFrame({{0, 64}, size});
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             form->imageCliperView(), form->screenShotImageView(), form->drawingOverlayView()}) {
      view->setFrame({{0, 0}, size});
    }
  }

  // A finger drags across the newest sketch layer.
  void sketch(Point from, Point to) {
    // The newest layer is the last subview. If another tool was chosen last, the cast gives null
    // and the helper stops here without drawing.
    auto layer = std::dynamic_pointer_cast<KADrawingView>(form->drawingOverlayView()->subviews().back());
    ASSERT_TRUE(layer);
    // Touches are expressed in window coordinates, so points given in the layer's own system are
    // converted first.
    const auto at = [&](Point p) { return layer->convertToWindow(p); };
    layer->touchesBegan({platform::ui::Touch(layer, at(from), at(from), platform::ui::TouchPhase::began)});
    Point last = from;
    // The finger moves in ten equal steps. From (20, 270) to (60, 270) each step is 4 points, so
    // the first is under the sketch's threshold of 5 and adds nothing; the line therefore begins
    // slightly after the starting point.
    for (int step = 1; step <= 10; ++step) {
      const Point next{from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10};
      layer->touchesMoved({platform::ui::Touch(layer, at(next), at(last), platform::ui::TouchPhase::moved)});
      last = next;
    }
  }

  static ::testing::AssertionResult tap(const std::string& name) { return kanalyticstest::SdkScreens::tap(name); }
  // The title is looked up in the kit's texts, so the tap finds the button whatever wording is in
  // use.
  static std::string done() { return bugSquashText("kanalytics.feedback.navbar.button.title.done"); }

  std::shared_ptr<KAImageRecord> attachment() {
    auto record = std::make_shared<KAImageRecord>();
    record->mainImage = bands();
    record->filename = "photo.png";
    return record;
  }

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<NewBugViewController> form;
};

TEST_F(NewBugEditorTest, TheBlurToolPutsAHalfSideBoxInTheMiddleAndMarksItsButton) {
  open(NewBugViewController::kBugReport);
  areaOf({300, 500});
  ASSERT_TRUE(tap("blurButton"));
  ASSERT_TRUE(form->blurView());
  // The side is half of 300, and the margins centre it: (300 - 150) / 2 = 75 and (500 - 150) / 2 =
  // 175.
  EXPECT_EQ(form->blurView()->frame(), (Rect{75, 175, 150, 150}));
  EXPECT_EQ(form->blurView()->superview(), form->drawingOverlayView());
  EXPECT_EQ(form->blurButton()->alpha(), 1.0);
  EXPECT_EQ(form->arrowButton()->alpha(), 0.6);
  EXPECT_EQ(form->sketchButton()->alpha(), 0.6);
  ASSERT_TRUE(tap("arrowButton"));
  EXPECT_TRUE(form->arrowCanvasView()->isUserInteractionEnabled());
  EXPECT_EQ(form->arrowCanvasView()->frame(), form->drawingOverlayView()->bounds());
  ASSERT_TRUE(tap("blurButton"));
  // The arrow canvas takes touches while its own tool is active. Left switched on, it could catch
  // touches meant for the blur box.
  EXPECT_FALSE(form->arrowCanvasView()->isUserInteractionEnabled());
}

TEST_F(NewBugEditorTest, UndoLeavesExactlyOneEmptyDrawingLayer) {
  open(NewBugViewController::kBugReport);
  // The sketch tool comes last so that the newest layer is one the sketch helper can draw on.
  for (const auto* tool : {"arrowButton", "blurButton", "sketchButton"}) ASSERT_TRUE(tap(tool));
  sketch({10, 10}, {100, 100});
  ASSERT_TRUE(tap("undoButton"));
  const auto& layers = form->drawingOverlayView()->subviews();
  // The layers of all three tools are gone and a fresh sketch layer takes their place, with the
  // sketch button marked as the active one.
  ASSERT_EQ(layers.size(), 1U);
  const auto drawing = std::dynamic_pointer_cast<KADrawingView>(layers.front());
  ASSERT_TRUE(drawing);
  EXPECT_TRUE(drawing->path().elements.empty());
  EXPECT_EQ(form->sketchButton()->alpha(), 1.0);
}

TEST_F(NewBugEditorTest, FlatteningKeepsOnlyTheFittedPictureWithItsAnnotations) {
  open(NewBugViewController::kBugReport);
  // A picture of 1000 by 500 fitted into 300 by 400 is 300 by 150, with (400 - 150) / 2 = 125
  // empty points above and below. Flattening cuts these off, so a point at y in the area ends up
  // at y - 125 in the result.
  areaOf({300, 400});
  form->screenShotImageView()->setImage(bands());
  ASSERT_TRUE(tap("blurButton"));  // the box over (75, 125) to (225, 275): the picture's whole height
  ASSERT_TRUE(tap("sketchButton"));
  sketch({20, 270}, {60, 270});
  ASSERT_TRUE(tap("arrowButton"));
  auto canvas = form->arrowCanvasView();
  // The canvas gets the plain touch before the pan begins at the same place, the order in which a
  // real finger would deliver them.
  canvas->touchesBegan({platform::ui::Touch(canvas, canvas->convertToWindow({10, 150}), canvas->convertToWindow({10, 150}),
                                            platform::ui::TouchPhase::began)});
  testing::pan(canvas, *canvas, {10, 150}, GestureRecognizerState::began);
  testing::pan(canvas, *canvas, {70, 150}, GestureRecognizerState::changed);
  testing::pan(canvas, *canvas, {70, 150}, GestureRecognizerState::ended);

  ASSERT_TRUE(tap(done()));
  const auto flat = form->bugToUpload();
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->size().width, 300);
  EXPECT_EQ(flat->size().height, 150);
  const auto pixels = RGBAPixels::of(*flat);
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->width, 300U);
  ASSERT_EQ(pixels->height, 150U);
  using Pixel = std::array<std::uint8_t, 4>;
  // No empty bands: the picture reaches every edge. Bands are 3 points high: row 1 is red, 4 blue.
  EXPECT_EQ(pixels->pixel(0, 1)[3], 255);
  EXPECT_EQ(pixels->pixel(299, 148)[3], 255);
  // Column 280 lies to the right of the box, which ends at 225, so the bands are still unmixed
  // there.
  EXPECT_GT(pixels->pixel(280, 1)[0], 200);
  EXPECT_GT(pixels->pixel(280, 4)[2], 200);
  // Inside the box the bands are averaged in blocks, so both colours mix (the pixellated part is
  // fitted into the box, which is taller than it here, so only its middle is checked).
  for (const Point p : {Point{150, 75}, Point{120, 70}, Point{180, 80}}) {
    const auto mixed = pixels->pixel(p.x, p.y);
    EXPECT_GT(mixed[0], 40) << p.x << "," << p.y;
    EXPECT_GT(mixed[2], 40) << p.x << "," << p.y;
  }
  // The sketch, black, at y = 270 - 125; the arrow, in its fill colour, at y = 150 - 125.
  EXPECT_EQ(pixels->pixel(40, 145), (Pixel{0, 0, 0, 255}));
  const auto arrow = pixels->pixel(45, 25);
  EXPECT_NEAR(arrow[0], 250, 3);
  EXPECT_NEAR(arrow[1], 15, 3);
  EXPECT_NEAR(arrow[2], 89, 3);
  // The form was opened without attachments, so the 1 on the badge comes from the screenshot.
  EXPECT_EQ(form->attachmentsBadge()->text(), "1");
  EXPECT_TRUE(form->buttonsHolder()->isHidden());
  drainMain();
  EXPECT_TRUE(form->isTextFieldShown());
}

TEST_F(NewBugEditorTest, ABugReportKeepsItsAnnotationsAcrossVisits) {
  open(NewBugViewController::kBugReport);
  areaOf({300, 400});
  form->screenShotImageView()->setImage(bands());
  // No tool has been tapped yet: the form opens with a sketch layer already in place.
  sketch({20, 270}, {60, 270});
  ASSERT_TRUE(tap(done()));
  // Reopens the editor on the screenshot. The sketch tool is then chosen again, and the second
  // stroke goes to the newest layer.
  ASSERT_TRUE(tap("attachButton"));
  EXPECT_FALSE(form->buttonsHolder()->isHidden());
  ASSERT_TRUE(tap("sketchButton"));
  sketch({200, 270}, {260, 270});
  ASSERT_TRUE(tap(done()));
  const auto pixels = RGBAPixels::of(*form->bugToUpload());
  ASSERT_TRUE(pixels);
  // Row 145 lies in band 145 / 3 = 48, an even and so red one, which means that a red value of 0
  // must come from the black stroke.
  EXPECT_EQ(pixels->pixel(40, 145)[0], 0);   // the first visit's stroke
  EXPECT_EQ(pixels->pixel(230, 145)[0], 0);  // and the second's
}

TEST_F(NewBugEditorTest, AnAttachmentOpensOverItsRowAndDoneStoresTheEditedPicture) {
  auto list = std::make_shared<KAImageList>(KAImageList{attachment(), attachment()});
  const auto earlier = bands();
  // One record has been edited before and the other has not, so both choices of base picture and
  // both outcomes can be checked.
  list->at(1)->editedImage = earlier;
  open(1, list);
  ASSERT_TRUE(platform::ui::ScreenDriver().tapRow({0, 1}).succeeded());
  EXPECT_DOUBLE_EQ(form->W(), 390);
  // The height follows from the picture's proportions: 390 * 500 / 1000 = 195.
  EXPECT_DOUBLE_EQ(form->H(), 195);
  EXPECT_DOUBLE_EQ(form->imgRatio(), 44.0 / 195);
  EXPECT_EQ(form->screenShotImageView()->image(), earlier);  // the annotated picture is the base
  EXPECT_EQ(form->selectedIndexPath()->row, 1);
  EXPECT_TRUE(form->screenShotHolder()->transform().isIdentity());
  EXPECT_EQ(form->screenShotHolder()->center(), form->screenShotHolderCenter());
  ASSERT_EQ(form->drawingOverlayView()->subviews().size(), 1U);
  EXPECT_EQ(form->textFieldHolderView()->alpha(), 0);

  // The picker hands the photos back for editing; the attachment-editing bar's Attach merges nothing.
  const auto shownSize = list->at(1)->imageSize;  // measured when the row was shown
  form->editImages(list);
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.attach")));
  // Attach closes this kind of editing without flattening anything: the edited picture is still
  // the same object, its size is unchanged, and the other record still has none.
  EXPECT_EQ(list->at(1)->editedImage, earlier);
  EXPECT_EQ(list->at(1)->imageSize, shownSize);
  EXPECT_FALSE(list->at(0)->editedImage);

  ASSERT_TRUE(platform::ui::ScreenDriver().tapRow({0, 0}).succeeded());
  sketch({20, 300}, {200, 300});
  ASSERT_TRUE(tap(done()));
  ASSERT_TRUE(list->at(0)->editedImage);
  // The stored picture has the width at which it was shown, 390, and not the 1000 of the original.
  EXPECT_EQ(list->at(0)->editedImage->size().width, 390);
  ASSERT_TRUE(list->at(0)->imageSize);
  EXPECT_GT(*list->at(0)->imageSize, 0);
  drainMain();
  EXPECT_TRUE(form->isTextFieldShown());
  // Form and editor trade places through their alpha: the text fields are back at 1 and the
  // screenshot holder is at 0.
  EXPECT_EQ(form->textFieldHolderView()->alpha(), 1);
  EXPECT_EQ(form->screenShotHolder()->alpha(), 0);
}

TEST_F(NewBugEditorTest, CancelKeepsTheRecordAsItWas) {
  auto list = std::make_shared<KAImageList>(KAImageList{attachment()});
  open(2, list);
  ASSERT_TRUE(platform::ui::ScreenDriver().tapRow({0, 0}).succeeded());
  // A stroke is drawn first so that there is something for Cancel to throw away; the record must
  // still have no edited picture afterwards.
  sketch({20, 300}, {200, 300});
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.common.button.title.cancel")));
  EXPECT_FALSE(list->at(0)->editedImage);
  EXPECT_TRUE(form->isTextFieldShown());
  EXPECT_TRUE(form->buttonsHolder()->isHidden());
}

}  // namespace
}  // namespace kanalytics
