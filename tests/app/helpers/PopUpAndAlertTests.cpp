/*
 * Raises pop-up cards and alerts through the static helpers of UIViewControllerExtension and
 * inspects whatever root then presents. Each test shows something, drains the main work, and casts
 * root's presented screen to the expected type before reading it. The pop-up tests cover layout
 * for missing and full content, the pad sizes, the order of closing and callback, and the release
 * of callbacks. The alert tests cover title capitalisation, the set of buttons and the action
 * passed to a callback, and the last one checks the shortcut to the settings page.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PVPopUpAlertController.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Window.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using keyvant::PVPopUpAlertController;
using keyvant::RectCorner;
using keyvant::UIViewControllerExtension;

class PopUps : public helperstest::HelpersFixture {
 protected:
  // The message is the same for every pop-up; the callbacks default to none. The result is null
  // when root presents nothing or a screen of another type, so tests that read the card assert on
  // it first.
  std::shared_ptr<PVPopUpAlertController> showPopUp(const std::optional<std::string>& title,
                                                    std::shared_ptr<const ui::Image> image,
                                                    const std::optional<std::string>& primaryTitle,
                                                    const std::optional<std::string>& secondaryTitle,
                                                    UIViewControllerExtension::Action primary = {},
                                                    UIViewControllerExtension::Action secondary = {}) {
    UIViewControllerExtension::showPopUpAlert(root, title, "Your session has expired.", std::move(image),
                                              primaryTitle, secondaryTitle, std::move(primary),
                                              std::move(secondary));
    drainMain();
    return std::dynamic_pointer_cast<PVPopUpAlertController>(root->presentedViewController());
  }
};

TEST_F(PopUps, WithOnlyAMessageShowOneOkButtonAcrossTheBottomAndCollapseTitleAndImage) {
  const auto popUp = showPopUp(std::nullopt, nullptr, std::nullopt, std::nullopt);
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
  EXPECT_TRUE(root->view()->window()) << "the calling screen stays visible beneath";
  EXPECT_EQ(popUp->labelSubtitle.lock()->text(), "Your session has expired.");
  EXPECT_EQ(popUp->button1.lock()->title(), "OK");
  EXPECT_TRUE(popUp->button2.lock()->isHidden());
  // A missing title or image gives up its space through a zero constraint, against 30 and 60 when
  // both are supplied.
  EXPECT_EQ(popUp->titleLabelHeightConstraint.lock()->constant(), 0);
  EXPECT_EQ(popUp->imageWidthConstraint.lock()->constant(), 0);
  // The lone button spans the bottom edge and rounds both bottom corners.
  const auto card = popUp->viewPopup.lock();
  EXPECT_EQ(popUp->button1.lock()->frame().width(), card->frame().width());
  EXPECT_EQ(popUp->button1.lock()->layer().maskedCorners, RectCorner::bottomLeft | RectCorner::bottomRight);
  // Comparing the whole list also catches a stray title or a second button caption that should not
  // be visible.
  EXPECT_EQ(driver.visibleTexts(), (std::vector<std::string>{"Your session has expired.", "OK"}));
}

TEST_F(PopUps, WithEverythingShowTitleImageAndTwoButtonsSecondaryOnTheLeft) {
  // Kept in a variable because the check below compares pointers: the icon must show this very
  // image object.
  const auto image = ui::Image::make("logout_icon", {40, 40});
  const auto popUp = showPopUp("Sign out", image, "Sign out", "Cancel");
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->labelTitle.lock()->text(), "Sign out");
  EXPECT_EQ(popUp->imageIcon.lock()->image(), image);
  EXPECT_EQ(popUp->titleLabelHeightConstraint.lock()->constant(), 30);
  EXPECT_EQ(popUp->imageWidthConstraint.lock()->constant(), 60);
  const auto primary = popUp->button1.lock();
  const auto secondary = popUp->button2.lock();
  EXPECT_EQ(primary->title(), "Sign out");
  EXPECT_EQ(secondary->title(), "Cancel");
  EXPECT_FALSE(secondary->isHidden());
  EXPECT_LT(secondary->frame().minX(), primary->frame().minX());

  const auto card = popUp->viewPopup.lock();
  // The radius follows the card's width instead of being a constant. On the pad, a card 400 wide
  // gives 0.1 * 400 = 40, which the pad test expects.
  const double radius = 0.1 * card->bounds().width();
  EXPECT_EQ(card->layer().cornerRadius, radius);
  EXPECT_EQ(card->layer().maskedCorners,
            RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight);
  // Side by side, each button rounds just the outer bottom corner it covers, with the card's own
  // radius, so that the buttons follow the card's outline. A lone button takes both bottom
  // corners.
  EXPECT_EQ(secondary->layer().maskedCorners, RectCorner::bottomLeft);
  EXPECT_EQ(primary->layer().maskedCorners, RectCorner::bottomRight);
  EXPECT_EQ(primary->layer().cornerRadius, radius);
  EXPECT_EQ(card->layer().shadowOpacity, 0.5);
  // The shadow falls outside the card's bounds, so clipping must stay off for it to be seen.
  EXPECT_FALSE(card->clipsToBounds());
}

TEST_F(PopUps, OnAPadUseThePadLayout) {
  // Switched before the pop-up is created, so that the card is built and laid out as on a pad.
  useDevice(ui::UserInterfaceIdiom::pad);
  const auto popUp = showPopUp(std::nullopt, nullptr, std::nullopt, std::nullopt);
  ASSERT_TRUE(popUp);
  const auto card = popUp->viewPopup.lock();
  EXPECT_EQ(card->bounds().width(), 400);
  EXPECT_EQ(card->layer().cornerRadius, 40);
}

// tapped is the button's title, which the driver uses to find it, so it has to match one of the
// two titles passed in the test.
struct ButtonCase {
  const char* name;
  const char* tapped;
  bool withCallbacks;
  std::vector<std::string> expectedCalls;
};

class PopUpButtons : public PopUps, public testing::WithParamInterface<ButtonCase> {};

TEST_P(PopUpButtons, CloseTheCardBeforeTheirCallbackRuns) {
  std::vector<std::string> calls;
  // Logs the name, adding " while shown" if root still presents something. The expected lists hold
  // bare names, so the pop-up must be gone by the time its callback runs. This is the reverse of
  // PVAlertViewController, whose callback runs while the card is still up.
  auto record = [&](const std::string& name) -> UIViewControllerExtension::Action {
    return [&calls, name, this] {
      calls.push_back(name + (root->presentedViewController() ? " while shown" : ""));
    };
  };
  const auto& button = GetParam();
  // nullptr stands for no callback; a tap must then still close the pop-up and call nothing.
  showPopUp(std::nullopt, nullptr, "Retry", "Later", button.withCallbacks ? record("primary") : nullptr,
            button.withCallbacks ? record("secondary") : nullptr);
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title(button.tapped)));
  // Work queued by the tap has to finish before the result is checked, as the callback is expected
  // after closing.
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(calls, button.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Taps, PopUpButtons,
                         testing::Values(ButtonCase{"Primary", "Retry", true, {"primary"}},
                                         ButtonCase{"Secondary", "Later", true, {"secondary"}},
                                         ButtonCase{"PrimaryWithoutCallback", "Retry", false, {}},
                                         ButtonCase{"SecondaryWithoutCallback", "Later", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUps, ReleaseTheirCallbacksOnceClosed) {
  auto owned = std::make_shared<int>(1);
  std::weak_ptr<int> watch = owned;
  // Moving the pointer into the lambda leaves the callback as the sole owner of the integer. watch
  // therefore expires only when the last copy of the callback is destroyed, and a copy kept
  // anywhere after closing would fail the test. The returned pop-up is dropped so that the test
  // does not hold it either.
  showPopUp(std::nullopt, nullptr, std::nullopt, std::nullopt, [owned = std::move(owned)] {});
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("OK")));
  drainMain();
  EXPECT_TRUE(watch.expired());
}

class Alerts : public helperstest::HelpersFixture {
 protected:
  // Null when root presents nothing or something other than an alert, so tests assert on it before
  // reading its fields.
  std::shared_ptr<ui::AlertController> shownAlert() const {
    return std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
  }
};

struct TitleCase {
  std::optional<std::string> given;
  std::optional<std::string> shown;
};

class AlertTitles : public Alerts, public testing::WithParamInterface<TitleCase> {};

// The message is checked too, since it must pass through unchanged while the title is rewritten.
TEST_P(AlertTitles, AreCapitalisedWordByWord) {
  UIViewControllerExtension::showAlert(root, GetParam().given, "Try again later.", nullptr, nullptr);
  drainMain();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->title(), GetParam().shown);
  EXPECT_EQ(shownAlert()->message(), "Try again later.");
  EXPECT_EQ(shownAlert()->preferredStyle(), ui::AlertControllerStyle::alert);
}

// Each word gets a capital first letter and small letters after it, so "LOGIN FAILED" becomes
// "Login Failed". Whitespace is kept as given, both the double space and the tab, and a tab starts
// a new word like a space does. The accented first letter shows that plain ASCII handling is not
// enough. A missing title stays missing instead of turning into an empty one.
INSTANTIATE_TEST_SUITE_P(Titles, AlertTitles,
                         testing::Values(TitleCase{"login failed", "Login Failed"},
                                         TitleCase{"LOGIN FAILED", "Login Failed"},
                                         TitleCase{"élan  vital\tover", "Élan  Vital\tOver"},
                                         TitleCase{std::nullopt, std::nullopt}));

TEST_F(Alerts, HaveOnlyOkWithoutACancelCallback) {
  // Emptied first so that record 0 below belongs to this alert and not to earlier work.
  ui::AnimationLog::shared().clear();
  // With both callbacks null the alert still offers OK, and tapping it has to close the alert even
  // though there is nothing to call.
  UIViewControllerExtension::showAlert(root, "Done", "Saved.", nullptr, nullptr);
  drainMain();
  ASSERT_TRUE(shownAlert());
  ASSERT_EQ(shownAlert()->actions().size(), 1U);
  EXPECT_EQ(shownAlert()->actions()[0]->title(), "OK");
  EXPECT_EQ(shownAlert()->actions()[0]->style(), ui::AlertActionStyle::standard);
  ASSERT_FALSE(ui::AnimationLog::shared().records().empty());
  EXPECT_EQ(ui::AnimationLog::shared().records()[0].kind, ui::AnimationKind::presentation);
  ASSERT_TRUE(driver.tapAlertAction("OK"));
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(Alerts, HandTheTappedActionToItsCallback) {
  std::vector<std::string> tapped;
  // One recorder serves both buttons, so the title of the action it receives is what tells the
  // taps apart.
  auto record = [&](platform::ui::AlertAction& action) { tapped.push_back(action.title().value_or("")); };
  UIViewControllerExtension::showAlert(root, "Remove", "Remove this device?", record, record);
  drainMain();
  ASSERT_TRUE(shownAlert());
  ASSERT_EQ(shownAlert()->actions().size(), 2U);
  EXPECT_EQ(shownAlert()->actions()[1]->style(), ui::AlertActionStyle::cancel);
  ASSERT_TRUE(driver.tapAlertAction("Cancel"));
  // A tap ends the alert, so it is shown a second time to try the other button.
  UIViewControllerExtension::showAlert(root, "Remove", "Remove this device?", record, record);
  drainMain();
  ASSERT_TRUE(driver.tapAlertAction("OK"));
  EXPECT_EQ(tapped, (std::vector<std::string>{"Cancel", "OK"}));
}

TEST_F(Alerts, TheSettingsShortcutOpensTheAppsSettingsPage) {
  UIViewControllerExtension::openAppSettings(root);
  drainMain();
  // The list belongs to the shared application and must hold exactly one entry, so opening the
  // page twice would fail as well.
  const auto& opened = ui::Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0].absoluteString(), ui::Application::kOpenSettingsURLString);
}

}  // namespace
