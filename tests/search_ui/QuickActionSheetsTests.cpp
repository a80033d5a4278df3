/*
 * Checks how a stored row's quick actions are found and offered. Rows stored for a service go
 * through getQuickActionsForService into a model, and showCalloutAlert turns that model into a
 * sheet over the host controller or, with no actions, into a snackbar. Other tests cover the sheet
 * for opening a service's app and the callout's more button, which lists the same actions
 * backwards. Presentation is queued, so tests drain the main queue before they look at what the
 * host presents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchKitBuildType.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/StoredRows.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::QuickActions;
using searchkit::QuickActionsUtil;

// An untitled action gives an empty string instead of being skipped, so positions here match those
// in the sheet's actions and can be used to index them.
std::vector<std::string> sheetTitles(const ui::AlertController& sheet) {
  std::vector<std::string> found;
  for (const auto& action : sheet.actions()) found.push_back(action->title().value_or(""));
  return found;
}

// Gives each test a started kit and a plain host controller in the key window, over which the
// sheets appear. The members are initialised before the constructor body, so the host exists when
// it is shown. The destructor drains first, so that queued presentations finish before the shared
// state is reset.
class QuickActionSheetsTest : public SearchKitFixture {
 protected:
  QuickActionSheetsTest() {
    ui::Application::shared().reset();
    searchkit::KSSnackBar::reset();
    searchkit::SearchResultsViewModel::reset();
    startKit(searchkit::SearchKitBuildType::unspecified);
    window = showInKeyWindow(host);
  }
  ~QuickActionSheetsTest() override {
    drainMain();
    searchkit::KSSnackBar::reset();
    searchkit::KSKeyBoardListener::reset();
    searchkit::SearchResultsViewModel::reset();
    ui::Application::shared().reset();
  }

  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

// Three rows are stored, so row 2 is the last and row 3 is one past the end. A place without a
// row, or a service with nothing stored, still yields a model that carries the service and index
// asked for, just without actions.
TEST_F(QuickActionSheetsTest, ARowsActionsComeFromTheStoredRowOfItsServiceAndPlace) {
  storeRows("website", {kHelpArticle, kHelpArticle, kHelpArticle}, kHelpArticlePage);
  const auto table = resultsTable("website");
  struct Case {
    std::string service;
    ui::IndexPath at;
    std::vector<QuickActions> expected;
  };
  for (const auto& [service, at, expected] : std::vector<Case>{
           {"website", {0, 2}, {QuickActions::shareURL, QuickActions::copyURL, QuickActions::openInSafari}},
           {"website", {0, 3}, {}},
           {"helpa", {0, 2}, {}},
       }) {
    const auto model = QuickActionsUtil::getQuickActionsForService(service, at, table);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->actions, expected) << service << " " << at.section << "," << at.row;
    EXPECT_EQ(model->serviceName, service);
    EXPECT_EQ(model->indexPath, at);
  }
  // The same service and place gave three actions above, so the missing name in the tab's
  // indicator info is what empties the list here.
  const auto serviceless =
      std::make_shared<searchkit::TableViewController>(ui::TableViewStyle::plain, searchkit::IndicatorInfo{});
  EXPECT_TRUE(QuickActionsUtil::getQuickActionsForService("website", {0, 2}, serviceless)->actions.empty())
      << "a tab must name its service";
}

TEST_F(QuickActionSheetsTest, TheCalloutSheetListsTheActionsInTheModelsOrderAndRunsTheChosenOne) {
  storeRows("website", {kHelpArticle}, kHelpArticlePage);
  const auto model = QuickActionsUtil::getQuickActionsForService("website", {0, 0}, resultsTable("website"));
  const auto button = ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::done);
  QuickActionsUtil::showCalloutAlert(model, button);
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<searchkit::KSAlertViewController>(host->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::actionSheet);
  EXPECT_EQ(sheet->popoverBarButtonItem(), button);
  // Compares pointers: the sheet shares this very model through the static instead of making a
  // copy.
  EXPECT_EQ(searchkit::newLongPressAlertView::quickActionDataModel, model);
  // The platform shows cancel last wherever it was added.
  EXPECT_EQ(sheetTitles(*sheet), (std::vector<std::string>{sheet->cancelText.value_or("?"), "Share URL",
                                                           "Copy URL", "Open in Safari"}));
  // Emptied first, so that the address found after the tap must have come from the tap and not
  // from earlier pasteboard content.
  ui::Pasteboard::general().setString(std::nullopt);

  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tapAlertAction("Copy URL"));
  EXPECT_EQ(ui::Pasteboard::general().string(), kHelpArticleAddress);
  // Choosing an action also takes the sheet down.
  EXPECT_FALSE(host->presentedViewController());
}

TEST_F(QuickActionSheetsTest, WithoutActionsTheSnackbarSaysSoAndNoSheetShows) {
  // No row is stored for this service and no table is given, so there are no actions to list.
  QuickActionsUtil::showCalloutAlert(QuickActionsUtil::getQuickActionsForService("salix", {0, 0}, nullptr),
                                     ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::done));
  drainMain();
  EXPECT_FALSE(host->presentedViewController());
  const auto bar = searchkit::KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->messageLabel()->text(), "No Quick Actions are available");
}

TEST_F(QuickActionSheetsTest, TheDeepLinkSheetOffersToOpenInTheServicesAppThenCancel) {
  int opened = 0;
  // The test holds the alert object for its whole length and presents its controller itself. The
  // callback counts how often the open action runs.
  searchkit::ServiceDeepLinkHandlerAlert alert("quillos", nullptr, [&opened](ui::AlertAction&) { ++opened; });
  const auto& sheet = alert.alertController();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "More options");
  // Here the open action is first and cancel second, the reverse of the callout sheet, where
  // cancel leads the list.
  const auto shown = sheetTitles(*sheet);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0], "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("quillos"));
  EXPECT_EQ(sheet->actions()[1]->style(), ui::AlertActionStyle::cancel);

  host->present(sheet, false);
  drainMain();
  // The tap goes through the screen driver, so the handler is reached the way a person would reach
  // it, and it must run exactly once.
  ASSERT_TRUE(ui::ScreenDriver().tapAlertAction(shown[0]));
  EXPECT_EQ(opened, 1);
}

// A callout's more button: the row's actions reversed.
TEST_F(QuickActionSheetsTest, TheMoreButtonShowsTheRowsActionsReversed) {
  // Four rows are stored so that index 3, the one asked for below, is the last of them.
  storeRows("website", {kHelpArticle, kHelpArticle, kHelpArticle, kHelpArticle}, kHelpArticlePage);
  const auto results = resultsTable("website");
  const auto button = ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::done);
  searchkit::showCalloutQuickActions("website", results, ui::IndexPath{0, 3}, *button);
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<searchkit::KSAlertViewController>(host->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheetTitles(*sheet), (std::vector<std::string>{sheet->cancelText.value_or("?"), "Open in Safari",
                                                           "Copy URL", "Share URL"}));
  // The first sheet has to be gone before the next checks, or the host would still present it and
  // the final expectation would fail for the wrong reason.
  sheet->dismiss(false);
  drainMain();

  // Without the results list or the row there is nothing to ask for.
  searchkit::showCalloutQuickActions("website", {}, ui::IndexPath{0, 3}, *button);
  searchkit::showCalloutQuickActions("website", results, std::nullopt, *button);
  drainMain();
  EXPECT_FALSE(host->presentedViewController());
  // A missing list or row ends quietly. That differs from a row without actions, where the
  // snackbar speaks up.
  EXPECT_FALSE(searchkit::KSSnackBar::PreviousInst());
}

}  // namespace
}  // namespace searchkittest
