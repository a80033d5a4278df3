/*
 * Checks which address each deep-link operation opens in a companion app, and what the user sees
 * when the app is absent or the link cannot be built. A test chooses the installed URL schemes,
 * runs an operation, then reads the addresses asked for or opened and the snackbar's text. The
 * host adapter supplies the signed-in user and the documents address that some links need. The
 * search kit and the application are shared by the whole process, so the fixture starts them
 * afresh before they are used. The later tests cover where the store's product sheet is presented,
 * how the top screen is found and how the chat app is detected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/KeloAppManager.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/AppLinksFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloAppsDeepLinkUtil;
using Action = KeloAppsDeepLinkUtil::QuilloAppActionType;
using Module = searchclient::LedgrModuleType;
using ServiceKeys = searchclient::KSClientServiceNameConstants;
using Sheet = ui::StoreProductViewController;

// The signed-in user, and the host's rewrite of the documents address when it makes one.
class HostAdapter final : public searchkit::KOSAuthAdapter {
 public:
  // The user id is text, as a host would give it; the mail link needs a number, which is why a
  // test can sign in as "guest".
  explicit HostAdapter(std::string kuid) : kuid_(std::move(kuid)) {}
  searchkit::KOSCurrentUser getCurrentUser() override { return {kuid_, "", "", std::nullopt}; }
  // Without a rewrite the address goes back unchanged. The field is read at each call, so a test
  // can change it without starting the kit again.
  std::string getTransformedURL(const std::string& url) override { return documentsAddress.value_or(url); }

  std::optional<std::string> documentsAddress;

 private:
  std::string kuid_;
};

// start() sets no store ids in the configuration, so the offers are expected to carry these
// default ones.
const searchkit::SearchKitURLConfig::AppStoreIDs kStore;

// The links into the maker's apps for the user 70001, on a phone whose installed apps each case
// chooses.
class DeepLinkTest : public AppLinksFixture {
 protected:
  DeepLinkTest() { start("70001"); }

  // Replaces the signed-in user. The shared kit is reset before it is initialised again, so
  // nothing of the former user's configuration stays; a test may call this midway and then prepare
  // a new phone.
  void start(const std::string& kuid) {
    searchkit::KeloSearchKit::reset();
    adapter = std::make_shared<HostAdapter>(kuid);
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  }
  // A fresh phone with only `schemes` of the maker's apps, showing a plain screen.
  void phoneWith(const std::vector<std::string>& schemes) {
    // The fresh phone comes first, so that schemes installed for an earlier case do not make an
    // app look present in this one.
    freshPhone();
    for (const auto& scheme : schemes) ui::Application::shared().installURLScheme(scheme);
  }
  // The address expected when the offer goes to the system store: the item's number follows "id"
  // at the end of the path.
  static std::string storeLink(std::int64_t id) {
    return "itms-apps://apps.kelo.test/app/bars/id" + std::to_string(id);
  }

  std::shared_ptr<HostAdapter> adapter;
};

// One operation with both of its outcomes: `link` when the app is installed, `app` and `storeID`
// when it is not.
struct LinkCase {
  const char* name;
  // Kept as a function because the operation must run after the phone is prepared, and it runs
  // twice, once for each outcome.
  std::function<void()> open;
  std::vector<std::string> schemes;
  std::string link;
  // What the snackbar names without the app, and the app's store item.
  std::string app;
  std::int64_t storeID;
};

// Builds the table of operations. Call it once the kit has been started, as the fixture's
// constructor does, because the display names are looked up while the table is built and not when
// a case runs.
std::vector<LinkCase> everyOperation() {
  const auto name = [](const char* service) {
    return searchkit::SearchKitUtil::getServiceDisplayName(service);
  };
  // The schemes say when an app counts as installed; the link need not use them, and several are
  // plain https addresses. Chat links list two schemes because the app is detected by kelochat but
  // opened through kelojabbro. Only the first word of a person's name is sent, so "Ann Lee"
  // becomes "Ann". When both a folder and a file id are given, the folder is opened.
  return {
      {"chat with a person",
       [] { KeloAppsDeepLinkUtil::chatUsingJabbro(70002, "Ann Lee"); },
       {"kelochat", "kelojabbro"},
       "kelojabbro://contact?70002#Ann",
       name(ServiceKeys::Jabbro),
       kStore.jabbro},
      {"chat message",
       [] { KeloAppsDeepLinkUtil::openInChatApp("CT_1", 1760000000000); },
       {"kelochat", "kelojabbro"},
       "kelojabbro://chat?CT_1#1760000000000",
       name(ServiceKeys::Jabbro),
       kStore.jabbro},
      {"chat URL",
       [] {
         // The result of make is used without a check, so the address written here must be a valid
         // URL.
         KeloAppsDeepLinkUtil::openInJabbroAppWithURL(*platform::URL::make("https://chat.kelo.test/c/3"));
       },
       {"kelochat"},
       "https://chat.kelo.test/c/3",
       name(ServiceKeys::Jabbro),
       kStore.jabbro},
      {"post URL",
       [] {
         // As with the chat address, an invalid text here would break the case itself and not the
         // operation under test.
         KeloAppsDeepLinkUtil::openInTriboAppWithURL(*platform::URL::make("https://tribo.kelo.test/p/7"));
       },
       {"kelotribo"},
       "https://tribo.kelo.test/p/7",
       name(ServiceKeys::Tribo),
       kStore.tribo},
      {"feed post",
       [] { KeloAppsDeepLinkUtil::openInTriboApp(searchclient::TriboResult::ResultType::Feeds, 11, 22); },
       {"kelotribo"},
       "kelotribo://sid/11/22",
       name(ServiceKeys::Tribo),
       kStore.tribo},
      {"forum post",
       [] { KeloAppsDeepLinkUtil::openInTriboApp(searchclient::TriboResult::ResultType::Forums, 11, 22); },
       {"kelotribo"},
       "kelotribo://bid/11/22",
       name(ServiceKeys::Tribo),
       kStore.tribo},
      {"other post",
       [] { KeloAppsDeepLinkUtil::openInTriboApp(searchclient::TriboResult::ResultType::Unsupported, 1, 2); },
       {"kelotribo"},
       "kelotribo://notsupported/1/2",
       name(ServiceKeys::Tribo),
       kStore.tribo},
      {"employee",
       [] { KeloAppsDeepLinkUtil::openInStaffaApp("ann@kelo.test"); },
       {"kelostaffa1"},
       "kelostaffa1://user/details?email=ann@kelo.test",
       name(ServiceKeys::Staffa),
       kStore.staffa},
      {"employee profile",
       [] { KeloAppsDeepLinkUtil::openStaffaProfile("77"); },
       {"kelostaffa1"},
       "https://people.kelo.test/kstaffahr/kq#selfservice/user/profile-id:77",
       name(ServiceKeys::Staffa),
       kStore.staffa},
      {"help-desk record",
       [] { KeloAppsDeepLinkUtil::openInHelpaApp("tickets", 5, 6); },
       {"kelohelpa"},
       "kelohelpa://tickets?entity=5&portalId=6",
       name(ServiceKeys::Helpa),
       kStore.helpa},
      {"ticket in the companion",
       [] { KeloAppsDeepLinkUtil::openInWatchrApp("o1", "t2"); },
       {"kelohelpawatchr"},
       "kelohelpawatchr://?orgId=o1&ticketId=t2",
       "Watchr for Kelo Helpa",
       kStore.watchr},
      // The id given is not the one sent: the link names the signed-in user.
      {"mail reply",
       [] { KeloAppsDeepLinkUtil::openInQuilloApp(Action::reply, 999, 17, 900001, 3); },
       {"keloquillodetail"},
       "keloquillodetail://reply?kuid=70001&accId=17&messageId=900001&folderId=3",
       name(ServiceKeys::Quillo),
       kStore.quillo},
      {"document",
       [] { KeloAppsDeepLinkUtil::openInScriboApp("d1"); },
       {"keloScribo"},
       "https://docs.kelo.test/file/d1",
       name(ServiceKeys::Documents),
       kStore.scribo},
      {"customer record",
       [] { KeloAppsDeepLinkUtil::openInSalixApp("Leads", 42, "70001"); },
       {"kelosalix"},
       "kelosalix://?module=Leads&record_id=42&kuid=70001&operation=view",
       name(ServiceKeys::Salix),
       kStore.salix},
      {"low-code app",
       [] { KeloAppsDeepLinkUtil::openInBuildrApp("ann", "crm-app"); },
       {"kelobuildr"},
       "kelobuildr://apps.lowcode.kelo.test/ann/crm-app",
       name(ServiceKeys::Buildr),
       kStore.buildr},
      {"report view",
       [] { KeloAppsDeepLinkUtil::openInChartrApp(50101); },
       {"kelochartr"},
       "https://reports.kelo.test/open-view/50101",
       name(ServiceKeys::Chartr),
       kStore.chartr},
      {"campaign",
       [] { KeloAppsDeepLinkUtil::openInBlastrApp("70001", "ck9"); },
       {"keloblastr"},
       "keloblastr://?modulename=Blastr&identifier=orisearch&kuid=70001&campaignkey=ck9",
       name(ServiceKeys::Blastr),
       kStore.blastr},
      {"folder",
       [] { KeloAppsDeepLinkUtil::openVaultoApp("f1", "d1"); },
       {"kelocofra"},
       "https://files.kelo.test/folder/f1",
       name(ServiceKeys::Vaulto),
       kStore.vaulto},
      {"file",
       [] { KeloAppsDeepLinkUtil::openVaultoApp(std::nullopt, "d1"); },
       {"kelocofra"},
       "https://files.kelo.test/file/d1",
       name(ServiceKeys::Vaulto),
       kStore.vaulto},
      {"estimate",
       [] { KeloAppsDeepLinkUtil::openInLedgrApp("o1", Module::estimates, "r5"); },
       {"kledgr"},
       "https://books.kelo.test/switch?organization_id=o1&redirect_url=/app#/quotes/r5",
       name(ServiceKeys::Ledgr),
       kStore.ledgr},
      {"payment",
       [] { KeloAppsDeepLinkUtil::openInBillrApp("o1", Module::customerPayments, "r6"); },
       {"kbillr"},
       "https://invoices.kelo.test/switch?organization_id=o1&redirect_url=/app#/paymentsreceived/r6",
       name(ServiceKeys::Billr),
       kStore.billr},
  };
}

TEST_F(DeepLinkTest, EachOperationOpensItsAppOrOffersIt) {
  // Each operation runs on two phones. The first has none of the apps and must produce the offer;
  // the second has the case's schemes and must open the link without any message.
  for (const auto& each : everyOperation()) {
    phoneWith({});
    each.open();
    // Nothing may be tried before the offer appears: the app's presence is tested first, and the
    // link is not handed to the system in the hope that it works.
    EXPECT_TRUE(asked().empty()) << each.name;
    EXPECT_EQ(snackbarText(), each.app + " app is not installed") << each.name;
    EXPECT_EQ(snackbarButton(), "INSTALL KELO") << each.name;
    // No results or callout screen on top: the store link goes to the system.
    ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("INSTALL KELO")).succeeded()) << each.name;
    // The whole list is compared, so a second address opened along with the store link would fail
    // the case too.
    EXPECT_EQ(opened(), std::vector<std::string>{storeLink(each.storeID)}) << each.name;

    // Starting a new phone also clears the store link recorded above; without that, the next
    // comparison would find two addresses.
    phoneWith(each.schemes);
    each.open();
    EXPECT_EQ(opened(), std::vector<std::string>{each.link}) << each.name;
    // Converts the optional text to a bool: no snackbar at all may be present, not just an empty
    // one.
    EXPECT_FALSE(snackbarText()) << each.name;
  }
}

// Like LinkCase but without the offer, since these cases run with the app installed.
struct EncodedCase {
  const char* name;
  std::function<void()> open;
  std::vector<std::string> schemes;
  std::string link;
};

TEST_F(DeepLinkTest, TextValuesAreEncodedForTheirPartOfTheLink) {
  // Characters that would end or split a part of the link are percent-encoded. In "CT 1&x=y" the &
  // would otherwise start another parameter, and in "d 1/2?#" the slash would add a path segment.
  // A percent sign becomes %25, and ë becomes its two UTF-8 bytes, %C3%AB. The @ of a mail address
  // stays as it is.
  const std::vector<EncodedCase> cases = {
      {"non-ASCII first name",
       [] { KeloAppsDeepLinkUtil::chatUsingJabbro(7, "Zoë Lee"); },
       {"kelochat", "kelojabbro"},
       "kelojabbro://contact?7#Zo%C3%AB"},
      {"chat id",
       [] { KeloAppsDeepLinkUtil::openInChatApp("CT 1&x=y", 5); },
       {"kelochat", "kelojabbro"},
       "kelojabbro://chat?CT%201%26x%3Dy#5"},
      {"address",
       [] { KeloAppsDeepLinkUtil::openInStaffaApp("a&b=c+d#@kelo.test"); },
       {"kelostaffa1"},
       "kelostaffa1://user/details?email=a%26b%3Dc%2Bd%23@kelo.test"},
      {"record key",
       [] { KeloAppsDeepLinkUtil::openStaffaProfile("7#7 x"); },
       {"kelostaffa1"},
       "https://people.kelo.test/kstaffahr/kq#selfservice/user/profile-id:7%237%20x"},
      {"module name",
       [] { KeloAppsDeepLinkUtil::openInHelpaApp("sales orders/a?b", 1, 2); },
       {"kelohelpa"},
       "kelohelpa://sales%20orders%2Fa%3Fb?entity=1&portalId=2"},
      {"organisation",
       [] { KeloAppsDeepLinkUtil::openInWatchrApp("o&1", "t#2%"); },
       {"kelohelpawatchr"},
       "kelohelpawatchr://?orgId=o%261&ticketId=t%232%25"},
      {"file id",
       [] { KeloAppsDeepLinkUtil::openInScriboApp("d 1/2?#"); },
       {"keloScribo"},
       "https://docs.kelo.test/file/d%201%2F2%3F%23"},
      {"customer module",
       [] { KeloAppsDeepLinkUtil::openInSalixApp("Sales Orders", 1, "7 0"); },
       {"kelosalix"},
       "kelosalix://?module=Sales%20Orders&record_id=1&kuid=7%200&operation=view"},
      {"campaign key",
       [] { KeloAppsDeepLinkUtil::openInBlastrApp("7", "k+1%"); },
       {"keloblastr"},
       "keloblastr://?modulename=Blastr&identifier=orisearch&kuid=7&campaignkey=k%2B1%25"},
      {"folder id",
       [] { KeloAppsDeepLinkUtil::openVaultoApp("f?1/2", std::nullopt); },
       {"kelocofra"},
       "https://files.kelo.test/folder/f%3F1%2F2"},
      {"record",
       [] { KeloAppsDeepLinkUtil::openInLedgrApp("o=1&x", Module::contacts, "r#1 ü"); },
       {"kledgr"},
       "https://books.kelo.test/switch?organization_id=o%3D1%26x&redirect_url=/app#/contacts/r%231%20%C3%BC"},
      // The low-code link keeps its own encoding, that of a host.
      {"low-code owner",
       [] { KeloAppsDeepLinkUtil::openInBuildrApp("Ann Lee", "crm&app/v2"); },
       {"kelobuildr"},
       "kelobuildr://apps.lowcode.kelo.test/Ann%20Lee/crm&app%2Fv2"},
  };
  for (const auto& each : cases) {
    // The case's schemes are installed so that the operation gets as far as building and opening
    // the link; without them it would stop at the offer.
    phoneWith(each.schemes);
    each.open();
    EXPECT_EQ(opened(), std::vector<std::string>{each.link}) << each.name;
  }
}

TEST_F(DeepLinkTest, ALinkThatIsNoURLEndsAsEachOperationSays) {
  // Angle brackets and braces in a value give a link that does not count as a URL, whereas the
  // spaces, & and # of the preceding test are encoded and pass. The outcomes differ: chat and the
  // companion fall back to opening the app with a bare address, some operations show a message,
  // and others do nothing. An empty `message` means that no snackbar is expected.
  const struct {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> schemes;
    std::vector<std::string> opened;
    std::optional<std::string> message;
  } cases[] = {
      // Checked before the app: the chat's own message, no offer.
      {"chat with a person",
       [] { KeloAppsDeepLinkUtil::chatUsingJabbro(7, "<Ann>"); },
       {},
       {},
       KeloAppsDeepLinkUtil::kChatFailedMessage},
      {"chat message",
       [] { KeloAppsDeepLinkUtil::openInChatApp("<CT>", 5); },
       {"kelochat"},
       {"kelochat://app"},
       std::nullopt},
      {"ticket in the companion",
       [] { KeloAppsDeepLinkUtil::openInWatchrApp("<o>", "t"); },
       {"kelohelpawatchr"},
       {"kelohelpawatchr://?"},
       std::nullopt},
      {"estimate",
       [] { KeloAppsDeepLinkUtil::openInLedgrApp("<o>", Module::estimates, "r"); },
       {"kledgr"},
       {},
       KeloAppsDeepLinkUtil::kDeepLinkNotSupportedMessage},
      {"invoice",
       [] { KeloAppsDeepLinkUtil::openInBillrApp("o", Module::invoices, "{r}"); },
       {"kbillr"},
       {},
       KeloAppsDeepLinkUtil::kDeepLinkNotSupportedMessage},
      {"any address",
       [] { KeloAppsDeepLinkUtil::open("not a link"); },
       {},
       {},
       KeloAppsDeepLinkUtil::kInvalidURLMessage},
      // The others open nothing and show nothing.
      {"help-desk record",
       [] { KeloAppsDeepLinkUtil::openInHelpaApp("<tickets>", 1, 2); },
       {"kelohelpa"},
       {},
       std::nullopt},
      {"customer record",
       [] { KeloAppsDeepLinkUtil::openInSalixApp("Leads", 1, "<7>"); },
       {"kelosalix"},
       {},
       std::nullopt},
  };
  // The fallback addresses are checked as well as the message, because an operation can fail to
  // build its link and still open the app.
  for (const auto& each : cases) {
    phoneWith(each.schemes);
    each.open();
    EXPECT_EQ(asked(), each.opened) << each.name;
    EXPECT_EQ(snackbarText(), each.message) << each.name;
  }
  // The console is read once, after the loop, although the chat cases run first; their output has
  // to outlast the fresh phones of the later cases. The text is searched for exactly as it is
  // logged, so a change to the wording must be made here too.
  const auto lines = consoleLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.find("Jabbro App Deep Linking URL in Incorrect") != std::string::npos;
  }));
}

TEST_F(DeepLinkTest, TheAccountingPathNamesTheModuleBySegment) {
  // Two segments differ from the module's name: estimates are "quotes" and customer payments are
  // "paymentsreceived". Contacts and invoices keep their names, while creditNotes and
  // recurringInvoices are only put in lower case.
  const std::pair<Module, const char*> cases[] = {
      {Module::contacts, "contacts"},
      {Module::invoices, "invoices"},
      {Module::estimates, "quotes"},
      {Module::creditNotes, "creditnotes"},
      {Module::customerPayments, "paymentsreceived"},
      {Module::recurringInvoices, "recurringinvoices"},
      {Module::all, "all"},
  };
  // For estimates the result is organization_id=600&redirect_url=/app#/quotes/42, which is the
  // part that follows "switch?" in the accounting and billing links.
  for (const auto& [module, segment] : cases) {
    EXPECT_EQ(KeloAppsDeepLinkUtil::getLedgrServiceURLPath("600", module, "42"),
              std::string("organization_id=600&redirect_url=/app#/") + segment + "/42");
  }
}

TEST_F(DeepLinkTest, TheMailLinkCarriesTheActionWordAndTheSignedInUser) {
  // Plain numbers are used so that values outside the named actions can be tried as well; 9 and -1
  // must both fall back to "view".
  const std::pair<int, const char*> words[] = {{0, "view"},    {1, "reply"}, {2, "replyAll"}, {3, "forward"},
                                               {4, "compose"}, {9, "view"},  {-1, "view"}};
  for (const auto& [value, word] : words)
    EXPECT_EQ(KeloAppsDeepLinkUtil::actionWord(static_cast<Action>(value)), word) << value;

  phoneWith({"keloquillodetail"});
  // Action 7 has no word of its own and is sent as "view". The first number, 1, does not reach the
  // link: kuid is the signed-in 70001, and the account, message and folder follow as 2, 3 and 4.
  KeloAppsDeepLinkUtil::openInQuilloApp(static_cast<Action>(7), 1, 2, 3, 4);
  EXPECT_EQ(opened(),
            std::vector<std::string>{"keloquillodetail://view?kuid=70001&accId=2&messageId=3&folderId=4"});

  // A user id that is no number is sent as -1.
  start("guest");
  phoneWith({"keloquillodetail"});
  // The caller passes 70001, yet the link says -1, so the argument is not used as a replacement
  // when the signed-in id cannot be read as a number.
  KeloAppsDeepLinkUtil::openInQuilloApp(Action::forward, 70001, 2, 3, 4);
  EXPECT_EQ(opened(),
            std::vector<std::string>{"keloquillodetail://forward?kuid=-1&accId=2&messageId=3&folderId=4"});
}

TEST_F(DeepLinkTest, AFileStorageLinkNeedsAnId) {
  // With neither id nothing happens, not even the offer.
  phoneWith({});
  // On a phone without the app any other call would bring up the offer, so the missing snackbar
  // shows that the ids are checked before the app is looked for.
  KeloAppsDeepLinkUtil::openVaultoApp(std::nullopt, std::nullopt);
  EXPECT_FALSE(snackbarText());
  phoneWith({"kelocofra"});
  // The same call with the app present: there is no fallback to the app's start page either.
  KeloAppsDeepLinkUtil::openVaultoApp(std::nullopt, std::nullopt);
  EXPECT_TRUE(asked().empty());
}

TEST_F(DeepLinkTest, TheDocumentsAddressGetsASchemeOnlyWhenItHasNone) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::nullopt, "https://docs.kelo.test/file/d1"},
      {"eu.docs.kelo.test", "https://eu.docs.kelo.test/file/d1"},
      {"https://docs.eu.kelo.test", "https://docs.eu.kelo.test/file/d1"},
  };
  for (const auto& [rewritten, link] : cases) {
    // Set on the adapter that the kit already holds, so the new address takes effect without
    // another start.
    adapter->documentsAddress = rewritten;
    phoneWith({"keloScribo"});
    KeloAppsDeepLinkUtil::openInScriboApp("d1");
    EXPECT_EQ(opened(), std::vector<std::string>{link}) << rewritten.value_or("unchanged");
  }
}

struct OfferCase {
  const char* name;
  // Shows the screens; returns the screen expected to present the product sheet, none for the store link.
  std::function<std::shared_ptr<ui::ViewController>()> show;
};

TEST_F(DeepLinkTest, TheInstallOfferShowsTheProductSheetOverTheSearchScreensOnly) {
  // Wraps a screen factory into a case: the screen is made only when the case runs, put into a
  // navigation controller, and returned if it should present the product sheet. That expectation
  // comes from presentsStoreSheetAndComposer, so the loop checks that the install callback agrees
  // with this function.
  const auto inNavigation = [this](auto make) {
    return [this, make]() -> std::shared_ptr<ui::ViewController> {
      auto screen = make();
      showInNavigation(screen);
      return KeloAppsDeepLinkUtil::presentsStoreSheetAndComposer(*screen) ? screen : nullptr;
    };
  };
  const std::vector<OfferCase> cases = {
      {"results screen", inNavigation([] { return std::make_shared<IdleResultsScreen>(); })},
      {"callout", inNavigation([] { return std::make_shared<PresentingCallout>(); })},
      {"table callout", inNavigation([] { return std::make_shared<PresentingTableCallout>(); })},
      {"another screen", inNavigation([] { return std::make_shared<ui::ViewController>(); })},
      {"callout presented by the root",
       [this]() -> std::shared_ptr<ui::ViewController> {
         // The root here is no navigation controller, so the callout is found as the screen the
         // root presents. drainMain lets the presentation finish before the callback looks for it.
         auto callout = std::make_shared<PresentingCallout>();
         window->rootViewController()->present(callout, false);
         drainMain();
         return callout;
       }},
      {"callout at the root, presenting nothing",
       [this]() -> std::shared_ptr<ui::ViewController> {
         // A callout that is itself the root does not count, because a root outside a navigation
         // is asked only for what it presents; the store link is used.
         window = showInKeyWindow(std::make_shared<PresentingCallout>());
         return nullptr;
       }},
      {"no window",
       [this]() -> std::shared_ptr<ui::ViewController> {
         // The window is released and the application reset, which leaves no key window to search
         // for a screen.
         window = nullptr;
         ui::Application::shared().reset();
         return nullptr;
       }},
  };
  for (const auto& each : cases) {
    phoneWith({});
    const auto presenter = each.show();
    // Makes the callback and runs it at once. The screens must already be showing, since the
    // outcome depends on what is on top.
    KeloAppsDeepLinkUtil::in_AppInstallerCallback(kStore.salix)();
    drainMain();
    // Without a presenting screen the offer must end in the system store, with exactly one address
    // opened.
    if (!presenter) {
      EXPECT_EQ(opened(), std::vector<std::string>{storeLink(kStore.salix)}) << each.name;
      continue;
    }
    EXPECT_TRUE(asked().empty()) << each.name;
    const auto sheet = std::dynamic_pointer_cast<Sheet>(presenter->presentedViewController());
    ASSERT_TRUE(sheet) << each.name;
    // The map is compared whole, so an added or missing parameter fails. The store number is
    // passed as text, and the campaign token is the same for the three kinds of search screen.
    EXPECT_EQ(sheet->productParameters(),
              (std::map<std::string, std::string>{
                  {Sheet::kParameterITunesItemIdentifier, std::to_string(kStore.salix)},
                  {Sheet::kParameterCampaignToken, "InAppPromotion_FromOriSearch_iOS"}}))
        << each.name;
    // The presenter is held as a ViewController, so it is cast to the delegate interface before
    // the two pointers are compared.
    EXPECT_EQ(sheet->delegate(), std::dynamic_pointer_cast<ui::StoreProductViewControllerDelegate>(presenter))
        << each.name;
    // Finishing is reported to the delegate, so the sheet goes away only if the presenter, set as
    // delegate above, dismisses it.
    sheet->finish();
    drainMain();
    EXPECT_FALSE(presenter->presentedViewController()) << each.name << ": Done closes the sheet";
  }
}

TEST_F(DeepLinkTest, TheTopScreenIsTheNavigationTopOrWhatTheRootPresents) {
  // A plain root controller is not itself reported as the top screen, so callers must expect null
  // even while a screen is visible.
  EXPECT_FALSE(searchkit::topViewcontroller()) << "a root that presents nothing";

  auto top = std::make_shared<ui::ViewController>();
  auto navigation = std::make_shared<ui::NavigationController>();
  // The last controller of the stack is the top one; the first is there so that returning the
  // bottom one would fail.
  navigation->setViewControllers({std::make_shared<ui::ViewController>(), top}, false);
  window = showInKeyWindow(navigation);
  // What the navigation presents does not count.
  navigation->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_EQ(searchkit::topViewcontroller(), top);

  auto tabs = std::make_shared<ui::TabBarController>();
  // The tab holds a child screen, yet the search does not look into the tabs: the result is null
  // until the tab controller presents something.
  tabs->setViewControllers({std::make_shared<ui::ViewController>()}, false);
  window = showInKeyWindow(tabs);
  EXPECT_FALSE(searchkit::topViewcontroller()) << "the tab shell presents nothing";
  auto presented = std::make_shared<ui::ViewController>();
  tabs->present(presented, false);
  drainMain();
  EXPECT_EQ(searchkit::topViewcontroller(), presented);

  // With the application reset there is no key window, and the lookup must return null and not
  // fail.
  ui::Application::shared().reset();
  EXPECT_FALSE(searchkit::topViewcontroller()) << "no key window";
}

TEST_F(DeepLinkTest, TheChatAppIsProbedByItsOlderScheme) {
  EXPECT_FALSE(searchkit::KeloAppManager::isJabbroAppInstalled());
  // kelojabbro is the scheme the chat links use, but having it alone does not make the app count
  // as installed.
  ui::Application::shared().installURLScheme("kelojabbro");
  EXPECT_FALSE(searchkit::KeloAppManager::isJabbroAppInstalled());
  // Added to the scheme already installed, and it alone changes the answer. A phone meant to have
  // the chat app must therefore include kelochat, or the operations will show the offer.
  ui::Application::shared().installURLScheme("kelochat");
  EXPECT_TRUE(searchkit::KeloAppManager::isJabbroAppInstalled());
}

}  // namespace
}  // namespace searchkittest
