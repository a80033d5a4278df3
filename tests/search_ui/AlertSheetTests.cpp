/*
 * Checks the kit's alert sheet as it is shown from a host screen in the key window: the look of
 * its cancel row, its dismissal when a pad is turned, and the rows that the configure helper sets
 * up. The sheet tests present without animation, drain the main queue and lay the view out before
 * they read labels, because the labels are looked up in the finished view tree. The application
 * object is shared by the whole process, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Utils/AlertActionExtensions.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSAlertViewController;

const ui::TraitCollection kAlertLight{ui::UserInterfaceStyle::light};

class AlertSheetTest : public SearchKitFixture {
 protected:
  // The reset comes before the window, so that the host is shown on a fresh application and not on
  // a device a former test left behind.
  AlertSheetTest() {
    ui::Application::shared().reset();
    window = showInKeyWindow(host);
  }
  ~AlertSheetTest() override { ui::Application::shared().reset(); }

  // Returns the sheet once it is presented and laid out. The cancel row goes in after the standard
  // one, so with `withCancel` it is the last of the sheet's actions.
  std::shared_ptr<KSAlertViewController> showSheet(bool withCancel) {
    auto sheet = std::make_shared<KSAlertViewController>();
    sheet->addAction(ui::AlertAction::make("Open in the mail app", ui::AlertActionStyle::standard));
    if (withCancel) sheet->addCancelButton();
    host->present(sheet, false);
    drainMain();
    sheet->view()->layoutIfNeeded();
    return sheet;
  }
  // Walks the whole tree depth first, since the row labels may sit at any depth below the sheet's
  // view. The given view itself is not looked at.
  static std::vector<std::shared_ptr<ui::Label>> labels(const ui::View& view) {
    std::vector<std::shared_ptr<ui::Label>> found;
    for (const auto& subview : view.subviews()) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) found.push_back(label);
      for (auto& inner : labels(*subview)) found.push_back(inner);
    }
    return found;
  }

  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

TEST_F(AlertSheetTest, TheCancelRowIsTheDismissTextInTheDismissColourAndRegularWeight) {
  const auto sheet = showSheet(true);
  std::string expected = searchkit::I18NUtil::ResultVC::SettingOptions::Dismiss();
  // The helper edits its argument in place, so from here on `expected` is the text the row has to
  // show.
  searchkit::removeUpperCaseExcepFirstChar(expected);
  ASSERT_EQ(sheet->cancelText, expected);
  const auto cancel = sheet->actions().back();
  EXPECT_EQ(cancel->style(), ui::AlertActionStyle::cancel);
  EXPECT_EQ(cancel->title(), expected);
  ASSERT_TRUE(cancel->titleTextColor());
  // Both colours are resolved for the light appearance, so the shown colours are compared and not
  // the objects that hold them.
  EXPECT_EQ(cancel->titleTextColor()->resolved(kAlertLight),
            searchkit::ColorConstants::Components::AlertView::dismissButtonColor().resolved(kAlertLight));
  // Counting the matches keeps the loop from passing when no label shows the dismiss text, and
  // catches a row drawn twice.
  int cancelLabels = 0;
  for (const auto& label : labels(*sheet->view())) {
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::byTruncatingTail);
    EXPECT_FALSE(label->adjustsFontSizeToFitWidth());
    if (label->text() != expected) continue;
    ++cancelLabels;
    EXPECT_EQ(label->font(), ui::Font::systemFont(17)) << "the platform's bold taken off";
  }
  EXPECT_EQ(cancelLabels, 1);
}

TEST_F(AlertSheetTest, WithoutTheKitCancelRowNoLabelLosesItsBold) {
  auto sheet = std::make_shared<KSAlertViewController>();
  // A cancel action added directly, not through addCancelButton, has the same style but keeps the
  // platform's bold 17.
  sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  host->present(sheet, false);
  drainMain();
  sheet->view()->layoutIfNeeded();
  const auto found = labels(*sheet->view());
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0]->font(), ui::Font::boldSystemFont(17));
  EXPECT_EQ(found[0]->lineBreakMode(), ui::LineBreakMode::byTruncatingTail);
}

TEST_F(AlertSheetTest, OnAPadTheFirstTurnOfTheDeviceDismissesTheSheet) {
  for (const auto idiom : {ui::UserInterfaceIdiom::pad, ui::UserInterfaceIdiom::phone}) {
    auto device = ui::Application::shared().device();
    // `device` is a copy, so the new idiom counts only once it is handed back, and that has to
    // happen before the sheet is made and shown.
    device.idiom = idiom;
    ui::Application::shared().setDevice(device);
    const auto sheet = showSheet(true);
    const bool pad = idiom == ui::UserInterfaceIdiom::pad;
    if (pad) {
      EXPECT_EQ(
          sheet->view()->backgroundColor()->resolved(kAlertLight),
          searchkit::ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor().resolved(kAlertLight));
    }
    // The return value is the number of observers reached: one for the pad's sheet, none for the
    // phone's. On the pad that one notification also queues the dismissal, which the drain lets
    // run.
    const auto turns = platform::NotificationCenter::defaultCenter().post(
        ui::Application::kDeviceOrientationDidChangeNotification);
    drainMain();
    EXPECT_EQ(host->presentedViewController() == nullptr, pad);
    EXPECT_EQ(turns, pad ? 1U : 0U) << "only the pad's sheet watches";
    // On the pad this shows that the dismissed sheet has stopped watching; on the phone there was
    // no watcher to begin with.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().post(
                  ui::Application::kDeviceOrientationDidChangeNotification),
              0U)
        << "a second turn reaches no one";
    // The phone's sheet is still up, so the test takes it down itself and leaves the host free to
    // present again.
    if (!pad) {
      sheet->dismiss(false);
      drainMain();
    }
  }
}

TEST_F(AlertSheetTest, ConfiguredRowsAreLeftAlignedAndANamedImageWins) {
  const auto given = ui::Image::make("given", {20, 20});
  const ui::Color gray = ui::Color::gray();
  const ui::Color text = searchkit::ColorConstants::Components::AlertView::textColor();

  auto named = ui::AlertAction::make("Mail", ui::AlertActionStyle::standard);
  // Both a name and an image are given, and the name decides. The centre alignment asked for here,
  // and the right one below, still end up left.
  searchkit::configure(*named, "searchsdk-lorra", given, gray, ui::TextAlignment::center, text);
  ASSERT_TRUE(named->image());
  EXPECT_EQ(named->image()->name(), "searchsdk-lorra");
  EXPECT_EQ(named->titleTextAlignment(), ui::TextAlignment::left);
  EXPECT_EQ(named->imageTintColor(), gray);
  EXPECT_EQ(named->titleTextColor(), text);

  auto byImage = ui::AlertAction::make("Call", ui::AlertActionStyle::standard);
  searchkit::configure(*byImage, std::nullopt, given, gray, ui::TextAlignment::right, text);
  EXPECT_EQ(byImage->image(), given);
  EXPECT_EQ(byImage->titleTextAlignment(), ui::TextAlignment::left);

  auto missing = ui::AlertAction::make("Chat", ui::AlertActionStyle::standard);
  // The given image is no fallback: once a name is passed, `given` is not used, even when the name
  // finds nothing.
  searchkit::configure(*missing, "searchsdk-no-such-image", given, gray, ui::TextAlignment::left, text);
  EXPECT_FALSE(missing->image()) << "a name the bundle lacks leaves the row without image";
}

}  // namespace
}  // namespace searchkittest
