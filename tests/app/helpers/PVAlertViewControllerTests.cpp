/*
 * Checks an alert card by presenting it over the fixture's root screen and reading back its
 * labels, buttons and layers. A test first gives the card its texts and callbacks, then hands it
 * to presentCard, and asserts once drainMain has run. Two parameterised suites vary the input: one
 * covers which buttons appear for which texts, the other what a tap calls and whether the card
 * closes. The last test pins that texts are taken over at loading, which is why they have to be
 * set before presenting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PVAlertViewController.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using keyvant::PVAlertViewController;

class AlertCards : public helperstest::HelpersFixture {
 protected:
  // Presents without animation and then drains, so the caller can read the card's views straight
  // away. Returning the same card lets a test create and present it in one expression.
  std::shared_ptr<PVAlertViewController> presentCard(const std::shared_ptr<PVAlertViewController>& card) {
    card->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    root->present(card, false);
    drainMain();
    return card;
  }
  // Needs a loaded card: an expired pointer locks to null and would be dereferenced here.
  static bool shows(const std::weak_ptr<ui::Button>& button) { return !button.lock()->isHidden(); }
};

TEST_F(AlertCards, ShowTheirTextsOnARoundedCardOverADimmedScreen) {
  auto card = std::make_shared<PVAlertViewController>();
  card->textTitle = "Primary device";
  card->textSubTitle = "Make this phone your primary device?";
  presentCard(card);
  EXPECT_EQ(card->labelTitle.lock()->text(), "Primary device");
  EXPECT_EQ(card->labelSubtitle.lock()->text(), "Make this phone your primary device?");
  const auto& layer = card->viewAlert.lock()->layer();
  EXPECT_EQ(layer.cornerRadius, 20);
  // The top left corner is missing from the mask, so it is expected to stay square.
  EXPECT_EQ(layer.maskedCorners, keyvant::RectCorner::topRight | keyvant::RectCorner::bottomLeft |
                                     keyvant::RectCorner::bottomRight);
  EXPECT_EQ(card->view()->backgroundColor(), ui::Color::black().withAlphaComponent(0.3));
}

// centerTitle is compared only when twoButtons is false, so the two-button cases leave it as
// nullopt.
struct ButtonLayoutCase {
  const char* name;
  std::optional<std::string> left;
  std::optional<std::string> right;
  bool twoButtons;
  std::optional<std::string> centerTitle;
};

class AlertCardButtons : public AlertCards, public testing::WithParamInterface<ButtonLayoutCase> {};

TEST_P(AlertCardButtons, AreTwoOnlyWhenBothTextsArePresent) {
  const auto& layout = GetParam();
  auto card = std::make_shared<PVAlertViewController>();
  card->textLeftButton = layout.left;
  card->textRightButton = layout.right;
  presentCard(card);
  EXPECT_EQ(shows(card->leftButton), layout.twoButtons);
  EXPECT_EQ(shows(card->rightButton), layout.twoButtons);
  EXPECT_EQ(shows(card->centerButton), !layout.twoButtons);
  if (layout.twoButtons) {
    EXPECT_EQ(card->leftButton.lock()->title(), layout.left);
    EXPECT_EQ(card->rightButton.lock()->title(), layout.right);
  } else {
    EXPECT_EQ(card->centerButton.lock()->title(), layout.centerTitle);
  }
}

// What counts is whether a text has a value, not whether it has characters: two empty strings
// still give two buttons. With one side missing the centre button takes over and shows the right
// text, but an empty right text gives no title, and a lone left text such as "Cancel" is not shown
// on it.
INSTANTIATE_TEST_SUITE_P(
    Texts, AlertCardButtons,
    testing::Values(ButtonLayoutCase{"StartingEmptyTexts", "", "", true, std::nullopt},
                    ButtonLayoutCase{"Both", "Cancel", "Allow", true, std::nullopt},
                    ButtonLayoutCase{"RightOnly", std::nullopt, "Got it", false, "Got it"},
                    ButtonLayoutCase{"RightEmpty", std::nullopt, "", false, std::nullopt},
                    ButtonLayoutCase{"LeftOnly", "Cancel", std::nullopt, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The right text is fixed to "Right" in the test, so left alone decides whether the side buttons
// or the centre button can be tapped.
struct TapCase {
  const char* name;
  std::optional<std::string> left;
  const char* tapped;
  bool withPrimary;
  bool withSecondary;
  std::vector<std::string> expectedCalls;
  bool closes;
};

class AlertCardTaps : public AlertCards, public testing::WithParamInterface<TapCase> {};

TEST_P(AlertCardTaps, RunTheCallbackBeforeClosing) {
  const auto& tap = GetParam();
  std::vector<std::string> calls;
  auto card = std::make_shared<PVAlertViewController>();
  // Builds a callback that logs its name, adding " after close" if root presents nothing at that
  // moment. The expected lists hold bare names, so a card that closed first would log "primary
  // after close" and fail the case.
  auto record = [&](const std::string& name) -> PVAlertViewController::Action {
    return [&calls, name, this] {
      calls.push_back(name + (root->presentedViewController() ? "" : " after close"));
    };
  };
  card->textLeftButton = tap.left;
  card->textRightButton = "Right";
  if (tap.withPrimary) card->primaryAction = record("primary");
  if (tap.withSecondary) card->secondaryAction = record("secondary");
  presentCard(card);
  ASSERT_TRUE(driver.tap(ui::ViewQuery::identifier(tap.tapped)));
  EXPECT_EQ(calls, tap.expectedCalls);
  EXPECT_EQ(root->presentedViewController() == nullptr, tap.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertCardTaps,
    testing::Values(
        TapCase{"Left", "Left", "leftButton", true, true, {"primary"}, true},
        TapCase{"Right", "Left", "rightButton", true, true, {"secondary"}, true},
        // Without its callback a side button does nothing and the card stays.
        TapCase{"LeftWithoutCallback", "Left", "leftButton", false, true, {}, false},
        TapCase{"RightWithoutCallback", "Left", "rightButton", true, false, {}, false},
        TapCase{"CenterPrefersPrimary", std::nullopt, "centerButton", true, true, {"primary"}, true},
        TapCase{"CenterFallsBackToSecondary", std::nullopt, "centerButton", false, true, {"secondary"}, true},
        TapCase{"CenterAlwaysCloses", std::nullopt, "centerButton", false, false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The card starts with both button texts present, so the left button shows. Clearing the right
// text before presenting would have led to the centre button instead; clearing it afterwards must
// change nothing.
TEST_F(AlertCards, TextsChangedAfterLoadingAreNotShown) {
  auto card = presentCard(std::make_shared<PVAlertViewController>());
  card->textTitle = "Later";
  card->textRightButton = std::nullopt;
  drainMain();
  EXPECT_EQ(card->labelTitle.lock()->text(), "");
  EXPECT_TRUE(shows(card->leftButton));
}

}  // namespace
