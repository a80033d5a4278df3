/*
 * Loads the header from its nib and checks what it shows and what it asks of its table. A test
 * gives the header a portal and a recording delegate, taps it while it is on screen, and then
 * reads the recorder and the portal's stored section. Tests that count the strip's sublayers drain
 * the main queue first. The kit, theme and application are shared objects, so a header has to be
 * loaded after the configuration it is meant to pick up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/MultiPortalHeaderView.h"
#include "search_ui/ThemeService.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::MultiPortalHeaderView;
using searchkit::Portal;

// Records what the headers ask of the table.
class RecordingPortalTable : public searchkit::MultiPortalDelegate {
 public:
  // Keeps the pointers rather than a count, so a test can check both how often the switch was
  // asked for and for which portal object.
  void allPortalToSingle(const std::shared_ptr<Portal>& portal) override { toSingle.push_back(portal); }
  void singlePortalToAllPortal(const std::shared_ptr<Portal>&) override { ++others; }
  void changeCurrentPortalTo(const std::shared_ptr<Portal>&) override { ++others; }
  void changeSortBy(searchkit::SortByType, const std::shared_ptr<Portal>&, const std::string&) override {
    ++others;
  }
  void changeCurrentFilter(const std::shared_ptr<searchkit::DropDownFilterModule>&,
                           const std::string&) override {
    ++others;
  }
  std::vector<std::shared_ptr<Portal>> toSingle;
  // One counter serves the other callbacks because a tap on the name or the button must cause none
  // of them; it is expected to stay 0.
  int others = 0;
};

class MultiPortalHeaderViewTest : public SearchKitFixture {
 protected:
  // Registration has to come before loadHeader, which looks the nib up by name.
  MultiPortalHeaderViewTest() { MultiPortalHeaderView::registerNib(); }

  // Gives null when the nib is not found or its first object is of another class, so callers
  // assert the result before using it.
  static std::shared_ptr<MultiPortalHeaderView> loadHeader() {
    const auto nib = ui::Nib::named(MultiPortalHeaderView::kNibName);
    EXPECT_TRUE(nib);
    if (!nib) return nullptr;
    return std::dynamic_pointer_cast<MultiPortalHeaderView>(nib->instantiate().front());
  }
  // The name's label, which may show no name yet, is tapped where it shows.
  static void tapName(const std::shared_ptr<MultiPortalHeaderView>& header) {
    // Lives until the helper returns, which keeps the header on show while the driver taps it.
    const testsupport::ShownView shown(header);
    const auto tapped = ui::ScreenDriver().tap(header->portalNameLabel.lock());
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  }
  static void tapViewAll(const std::shared_ptr<MultiPortalHeaderView>& header) {
    const testsupport::ShownView shown(header);
    // The button is found by its title, so changing the wording "View All" breaks these taps as
    // well as the title check.
    const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::title("View All"));
    // A fatal assertion leaves just this helper: the calling test records the failure and carries
    // on with its next statement.
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  }

  // GoogleTest builds a new fixture for each test, so a section written into this portal does not
  // reach the next test. Rows within one test do share it.
  std::shared_ptr<Portal> desk = std::make_shared<Portal>("Support desk", "p2", ui::IndexPath{1, 0}, "helpa");
};

TEST_F(MultiPortalHeaderViewTest, ShowsThePortalAndAViewAllButtonOverAShadowedStrip) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  drainMain();
  EXPECT_EQ(header->viewAllButton.lock()->title(ui::ControlState::normal), "View All");
  const auto strip = header->separatorView.lock();
  ASSERT_TRUE(strip);
  // Exact comparison on purpose: the expected value is barely above zero, yet a plain 0 would
  // fail.
  EXPECT_EQ(strip->layer().zPosition, 2.2250738585072014e-308);
  EXPECT_EQ(strip->layer().sublayers().size(), 1U) << "one inner shadow along the top edge";

  header->setPortalData(desk);
  EXPECT_EQ(header->portalNameLabel.lock()->text(), "Support desk");
  // The name set two lines earlier must survive a null portal; the label is not blanked.
  header->setPortalData(nullptr);
  EXPECT_EQ(header->portalNameLabel.lock()->text(), "Support desk") << "no portal leaves the name";
}

TEST_F(MultiPortalHeaderViewTest, TheNameAndTheButtonSwitchTheTableToThatPortal) {
  struct Case {
    const char* name;
    bool withPortal;
    bool withDelegate;
    // The tap helpers are static members, so plain function pointers can hold either one.
    void (*tap)(const std::shared_ptr<MultiPortalHeaderView>&);
    // Expected number of switch requests: 1 needs both a portal and a delegate, otherwise 0.
    std::size_t switches;
  };
  const std::vector<Case> cases = {
      {"button", true, true, tapViewAll, 1},
      {"name", true, true, tapName, 1},
      {"button without a portal", false, true, tapViewAll, 0},
      {"name without a portal", false, true, tapName, 0},
      {"button without a delegate", true, false, tapViewAll, 0},
  };
  for (const auto& c : cases) {
    const auto header = loadHeader();
    ASSERT_TRUE(header);
    const auto table = std::make_shared<RecordingPortalTable>();
    // The rows share one portal. Without this, "button without a portal" would still find the 4
    // written by the row before it and fail its nullopt check.
    desk->tableViewSection.reset();
    if (c.withPortal) header->setPortalData(desk);
    if (c.withDelegate) header->delegate = table;
    // Set before the tap, because the tap is what carries the number into the portal.
    header->section = 4;
    c.tap(header);
    // Fatal, so that front() below is not called on an empty vector.
    ASSERT_EQ(table->toSingle.size(), c.switches) << c.name;
    if (c.switches > 0) {
      EXPECT_EQ(table->toSingle.front(), desk) << c.name;
    }
    EXPECT_EQ(table->others, 0) << c.name;
    // The section is recorded in the portal whenever there is one, delegate or not.
    EXPECT_EQ(desk->tableViewSection, c.withPortal ? std::optional<int>(4) : std::nullopt) << c.name;
  }
}

TEST_F(MultiPortalHeaderViewTest, TheHeaderDoesNotKeepItsTableAlive) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  auto table = std::make_shared<RecordingPortalTable>();
  const std::weak_ptr<RecordingPortalTable> gone = table;
  header->delegate = table;
  // Drops the last strong reference held by the test. If the header owned its delegate, the weak
  // pointer would not expire.
  table.reset();
  EXPECT_TRUE(gone.expired());
  // With a portal in place, the tap gets as far as it can without a delegate; it must still
  // succeed although the table is gone.
  header->setPortalData(desk);
  tapViewAll(header);
}

TEST_F(MultiPortalHeaderViewTest, AStyleChangeRedrawsTheShadowWithoutStackingASecond) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  drainMain();
  const auto strip = header->separatorView.lock();
  ASSERT_EQ(strip->layer().sublayers().size(), 1U);
  // Taken before the switch to dark, since the callback expects the previous traits and compares
  // them with the current ones.
  const auto before = header->traitCollection();
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  header->traitCollectionDidChange(before);
  drainMain();
  // Still 1: the redraw has to replace the old shadow, as adding another would give 2.
  EXPECT_EQ(strip->layer().sublayers().size(), 1U);

  // Passing the current traits as the previous ones makes the callback see no difference in style.
  const auto same = header->traitCollection();
  header->traitCollectionDidChange(same);
  drainMain();
  EXPECT_EQ(strip->layer().sublayers().size(), 1U) << "an unchanged style draws nothing";
}

TEST_F(MultiPortalHeaderViewTest, TheNameTakesTheMediumBoldFaceLargerThanTheTitleFontOrTheTitleFont) {
  // Both expectations below are measured from this size, so the test holds whatever size the theme
  // uses.
  const double titleSize = searchkit::ThemeService::sharedInstance().theme()->titleFont().pointSize();
  // Just this face is registered; "NoSuchFace" stays unknown and so leads to the fallback.
  ui::AssetCatalog::shared().registerFont("NunitoSans-SemiBold");
  // Starts the shared kit again with a new configuration. A header loaded earlier is no evidence
  // for the new face, so each case loads its own afterwards.
  const auto startWithFace = [](const std::string& face) {
    auto fonts = std::make_shared<searchkit::KSFontConfig>();
    fonts->mediumBoldFontName = face;
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setFontConfig(fonts);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  };

  startWithFace("NunitoSans-SemiBold");
  const auto styled = loadHeader();
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->portalNameLabel.lock()->font().fontName(), "NunitoSans-SemiBold");
  EXPECT_EQ(styled->portalNameLabel.lock()->font().pointSize(), titleSize + 1.5);

  // The fallback must also drop the extra 1.5 points, not merely swap the face.
  startWithFace("NoSuchFace");
  const auto fallback = loadHeader();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->portalNameLabel.lock()->font().pointSize(), titleSize)
      << "an unknown face: the title font";
}

}  // namespace
}  // namespace searchkittest
