/*
 * Tests the employee card against a local search server that stands in for both the search host
 * and the contacts host. The server lives as long as the suite, while each test routes the hosts
 * to it, starts the kit with the token it demands and puts a navigation stack in a window. A test
 * then seeds replies or stored rows, pushes a card and reads its badge, its photo or its list of
 * actions once pending work is done. The kit, its client, the view model, the image manager, the
 * animation log and the application are shared, so they are reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/images/ImageManager.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/Callouts/ImagePreviewController.h"
#include "search_ui/Callouts/StaffaCalloutViewController.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/StoredRows.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::CallOutFields;
using searchkit::CallOutResult;
using searchkit::StaffaCalloutViewController;

constexpr const char* kStaffaToken = "staffa-token";
constexpr const char* kContactsHost = "contacts.kelo.test";
constexpr const char* kPhotoURL = "https://contacts.kelo.test/file/download?ID=42";

localkelo::Response jsonReply(int status, std::string body) {
  return {status, std::move(body), "application/json", {}};
}

// Employee cards of user 1001 against one search server for the whole suite, which also serves
// the contacts host's photos; each test seeds its own availability answers.
class StaffaCardTest : public testsupport::PlatformFixture {
 protected:
  static void SetUpTestSuite() { kelo = new localkelo::LocalKelo(); }
  static void TearDownTestSuite() {
    delete kelo;
    kelo = nullptr;
  }

  // Hosts and certificate are in place before the kit is initialised, so that its first request
  // can already reach the local server. The recorded requests are cleared because the server
  // outlives the single test, and old ones would be counted.
  StaffaCardTest() {
    auto& routing = platform::net::NetworkRouting::shared();
    routing.reset();
    // Both hosts lead to the same port, so one server answers the availability queries and also
    // delivers the photos.
    for (const auto* host : {localkelo::LocalKelo::kSearchHost, kContactsHost}) {
      EXPECT_TRUE(routing.mapHost(host, "127.0.0.1", kelo->search().port()));
    }
    // The photo's address uses https, so the connection succeeds only if the authority behind the
    // local server's certificate is trusted.
    EXPECT_TRUE(routing.trustCertificateAuthority(kelo->certificateAuthorityPEM()));
    kelo->search().clearRequests();
    kelo->searchService().requireToken(kStaffaToken);
    reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", kStaffaToken));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  // Running requests finish first. The routing is reset last, so the hosts stay mapped while the
  // kit is being taken down.
  ~StaffaCardTest() override {
    waitUntilIdle();
    window->setRootViewController(nullptr);
    reset();
    platform::net::NetworkRouting::shared().reset();
  }
  // Used by the constructor and the destructor, so a test neither inherits state nor leaves any
  // behind, even after a failed assertion.
  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
    searchkit::SearchResultsViewModel::reset();
    platform::images::ImageManager::shared().reset();
    ui::AnimationLog::shared().clear();
    ui::Application::shared().reset();
  }

  // The card of an employee whose record holds `rows`, shown on the navigation stack.
  std::shared_ptr<StaffaCalloutViewController> open(std::vector<searchkit::DataLabelAndValue> rows) {
    // The record and the service name are set before the push, so they are there when the card's
    // view loads. The card is returned after the queued work has run, but network answers may
    // still be on their way.
    auto card = StaffaCalloutViewController::vcInstanceFromStoryboard();
    EXPECT_TRUE(card);
    card->setCallOutResult(CallOutResult{std::move(rows)});
    card->serviceName = "staffa";
    navigation->pushViewController(card, false);
    drainMain();
    return card;
  }
  std::vector<std::map<std::string, std::string>> availabilityQueries() const {
    std::vector<std::map<std::string, std::string>> found;
    // The server also records photo and other requests, so only those on the service data path are
    // kept.
    for (const auto& request : kelo->search().requests()) {
      if (request.path == localkelo::SearchService::kServiceDataPath) {
        found.push_back(localkelo::SearchService::queryParameters(request));
      }
    }
    return found;
  }

  // Shared by the tests of the suite; set before the first one and null again after the last.
  static inline localkelo::LocalKelo* kelo = nullptr;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(StaffaCardTest, TheBadgeSaysWhetherThePersonIsIn) {
  const auto kuid = CallOutFields(CallOutFields::kuid).description();
  // Each case uses an id of its own, so an answer seeded for one person cannot serve a later case.
  const struct Case {
    const char* name;
    std::string kuid;
    // The answer seeded for the person, or the status the next request fails with.
    std::optional<localkelo::Response> answer;
    // Zero means that no failure is injected. In the 503 case a positive answer is seeded as well,
    // so a badge there would mean that the failure had been ignored.
    int failure;
    // False for an id that is no number: the card must then send no request at all, which is more
    // than showing no badge.
    bool asked;
    std::optional<std::string> badge;
    int color;
  } cases[] = {
      {"in", "70001", jsonReply(200, R"({"isUserAvailable":true})"), 0, true, "In", 0x44BC37},
      {"out", "70002", jsonReply(200, R"({"isUserAvailable":false})"), 0, true, "Out", 0xF9553A},
      // The client reads a missing flag as false.
      {"flag missing", "70003", jsonReply(200, "{}"), 0, true, "Out", 0xF9553A},
      {"nothing known", "70004", std::nullopt, 0, true, std::nullopt, 0},
      {"server failing", "70005", jsonReply(200, R"({"isUserAvailable":true})"), 503, true, std::nullopt, 0},
      {"an id that is no number", "7000x", std::nullopt, 0, false, std::nullopt, 0},
  };
  for (const auto& each : cases) {
    // Requests and animations are cleared for each case, so the count and the last fade below
    // belong to this card.
    kelo->search().clearRequests();
    ui::AnimationLog::shared().clear();
    if (each.answer)
      kelo->searchService().setServiceDataReply("fetchUserAvailability", each.kuid, *each.answer);
    if (each.failure) kelo->searchService().serviceDataScript().failNext(each.failure);
    const auto card = open({{kuid, each.kuid}, {"name", "Ann Lee"}});
    // Only an expected badge can be waited for. Where none should appear, waiting until idle
    // ensures that the answer has been dealt with before the badge is found hidden.
    if (each.badge) {
      EXPECT_TRUE(pumpUntil([&] { return !card->inOutStatus->isHidden(); })) << each.name;
    }
    waitUntilIdle();
    const auto asked = availabilityQueries();
    // This has to stop the test on a mismatch, because the lines below read the first entry.
    ASSERT_EQ(asked.size(), each.asked ? 1u : 0u) << each.name;
    if (each.asked) {
      EXPECT_EQ(asked[0].at("kuid"), each.kuid);
      EXPECT_EQ(asked[0].at("action"), "fetchUserAvailability");
    }
    const auto& badge = *card->inOutStatus;
    EXPECT_EQ(badge.isHidden(), !each.badge) << each.name;
    if (each.badge) {
      EXPECT_EQ(badge.text(), each.badge);
      EXPECT_EQ(badge.textColor(), searchkit::colorFromRGB(each.color));
      EXPECT_EQ(badge.layer().borderColor, searchkit::colorFromRGB(each.color));
      // The width follows the text: its width in the badge's font plus 18 points, so "Out" gets a
      // wider badge than "In".
      EXPECT_EQ(card->inOutStatusWidth->constant(), badge.font().widthOf(*each.badge) + 18);
      // The fade has to end fully opaque; its length is read from the last animation recorded.
      EXPECT_EQ(badge.alpha(), 1);
      const auto& fades = ui::AnimationLog::shared().records();
      ASSERT_FALSE(fades.empty());
      EXPECT_EQ(fades.back().duration, StaffaCalloutViewController::kBadgeFadeSeconds);
    }
    // The card is removed so that the next case again pushes onto the root controller alone.
    navigation->popViewController(false);
  }
}

TEST_F(StaffaCardTest, ATapOnALoadedPhotoShowsItFullScreen) {
  // The server delivers the bytes of an image from the kit's own bundle, which can be decoded and
  // later compared byte by byte.
  const auto photo = ui::Image::named("searchsdk-lorra", searchkit::KeloSearchKit::frameworkBundle());
  ASSERT_TRUE(photo);
  localkelo::Response served{200, std::string(photo->data().begin(), photo->data().end()), "image/png", {}};
  kelo->searchService().setContactPhotoReply("42", served);

  const auto plain = open({{"name", "Ann Lee"}});
  // The tap does land on the image view, so the missing preview comes from the placeholder and not
  // from a tap that hit nothing.
  EXPECT_TRUE(driver.tap(plain->peopleImageView));
  EXPECT_FALSE(navigation->presentedViewController())
      << "the no-user image is no photo: " << navigation->presentedViewController()->displayName();
  navigation->popViewController(false);

  const auto card = open({{"name", "Ann Lee"}, {"photoURL", kPhotoURL}});
  // An image being there is not enough to wait for, since the placeholder may be shown first. The
  // loaded photo is recognised by its bytes.
  ASSERT_TRUE(pumpUntil([&] {
    const auto shown = card->peopleImageView->image();
    return shown && shown->data() == photo->data();
  }));
  EXPECT_TRUE(driver.tap(card->peopleImageView));
  drainMain();
  // The preview comes inside a navigation controller of its own, so it has to be taken from the
  // top of that stack.
  const auto presented =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
  ASSERT_TRUE(presented);
  const auto preview =
      std::dynamic_pointer_cast<searchkit::ImagePreviewController>(presented->topViewController());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->image);
  // The preview gets a separate image object with the same bytes and the same scale.
  EXPECT_NE(preview->image, card->peopleImageView->image()) << "a copy";
  EXPECT_EQ(preview->image->data(), photo->data());
  EXPECT_EQ(preview->image->scale(), card->peopleImageView->image()->scale());
  EXPECT_EQ(preview->imageView->image(), preview->image);
  // Swiping down closes the preview, after which nothing is presented any more.
  ASSERT_TRUE(driver.swipeDown());
  drainMain();
  EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(StaffaCardTest, TheMoreButtonListsTheRowsActionsBackwards) {
  // Another organisation's employee with a mobile and an address: open, mail, call.
  const nlohmann::json employee{
      {"id", "E7"}, {"kuid", "2002"}, {"mailid", "ann@x.test"}, {"mobile", "+4915512345"}};
  // The employee is stored twice so that the second row can be chosen below. Storing comes before
  // the results table is made, so the rows are there for it to show.
  storeRows("staffa", {employee, employee});
  const auto results = resultsTable("staffa");
  auto card = StaffaCalloutViewController::vcInstanceFromStoryboard();
  card->setCallOutResult(CallOutResult{{{"name", "Ann Lee"}}});
  // Without the tapped row there is nothing to list.
  navigation->pushViewController(card, false);
  drainMain();
  const auto more = card->navigationItem().rightBarButtonItems();
  // The button is there even without a tapped row; pressing it then simply presents nothing.
  ASSERT_EQ(more.size(), 1u);
  ASSERT_TRUE(testsupport::tapByName(*more[0]).succeeded());
  drainMain();
  EXPECT_FALSE(navigation->presentedViewController());

  card->searchResultTableView = results;
  // Section 0, row 1 is the second of the two stored employees.
  card->resultCellIndexPath = ui::IndexPath{0, 1};
  ASSERT_TRUE(testsupport::tapByName(*card->navigationItem().rightBarButtonItems()[0]).succeeded());
  drainMain();
  // The sheet is presented from the window's root controller and not from the card, so it is
  // looked for there.
  const auto sheet = std::dynamic_pointer_cast<searchkit::KSAlertViewController>(
      window->rootViewController()->presentedViewController());
  ASSERT_TRUE(sheet);
  std::vector<std::string> titles;
  for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
  // Cancel comes first, then the row's actions from last to first: call, mail, open. The two
  // fallback texts differ, so a missing cancel text cannot pass by matching an action without a
  // title.
  EXPECT_EQ(titles, (std::vector<std::string>{
                        sheet->cancelText.value_or("?"), "Make a call", "Send an email",
                        "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("staffa")}));
  // The card itself holds the handler while the sheet is up.
  EXPECT_TRUE(card->serviceDeepLinkHandler);
}

}  // namespace
}  // namespace searchkittest
