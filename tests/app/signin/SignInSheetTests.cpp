/*
 * Checks the sign-in from the address of its page to the moment a grant is requested or the
 * sign-in closes. The address is tested as plain text; the other tests open the sign-in over the
 * app's root and watch what is presented and which requests the local accounts server recorded.
 * The system version decides between the web sheet and the browser, and both report back to the
 * same sign-in screen. A redirect's query is checked before the grant is posted, and a refused
 * notification permission puts a pop-up in the place of the sign-in. Device, permission and
 * configuration are shared app state, so a test sets them before it opens the sign-in.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/PVASWebAuthenticationSession.h"
#include "app/PVConfiguration.h"
#include "app/PVEnvironment.h"
#include "app/PVLoginSafariViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/SignInPageURL.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/URL.h"
#include "platform/security/Keychain.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/web/BrowserViewController.h"
#include "platform/web/WebAuthenticationSession.h"
#include "tests/app/signin/SignInFixture.h"

namespace signintest {
namespace {

using keyvant::PVConfiguration;
namespace ui = platform::ui;

// The sign-in page's address, built from the configuration alone.

struct PageCase {
  const char* name;
  PVConfiguration configuration;
  bool dark;
  // Prefix and suffix pin the two ends of the address; the middle of the scope list between them
  // is left open.
  std::string prefix;
  std::string suffix;
};

class SignInPageURLTest : public ::testing::TestWithParam<PageCase> {};

// The address must also parse as a URL, which two matching ends alone would not show.
TEST_P(SignInPageURLTest, NamesTheConfigurationsServerClientScopesAndScheme) {
  const auto url = keyvant::SignInPageURL::build(GetParam().configuration, GetParam().dark);
  EXPECT_TRUE(url.starts_with(GetParam().prefix)) << url;
  EXPECT_TRUE(url.ends_with(GetParam().suffix)) << url;
  EXPECT_TRUE(platform::URL::make(url)) << url;
}

// The suffix runs to the end of the address, so a light case also proves that no darkmode
// parameter follows newmobilepage=true, while LocalAf in dark must end in it. The redirect scheme
// differs by configuration: kkvmdm for LiveMDM, kkv for the other two. The developer machine's
// prefix stops inside the client id, so the rest of that id is not pinned.
INSTANTIATE_TEST_SUITE_P(
    Configurations, SignInPageURLTest,
    ::testing::Values(
        PageCase{
            "LiveMDMLight", PVConfiguration::LiveMDM, false,
            "https://accounts.kelo.test/oauth/v2/mobile/auth?client_id=1002.5V2SEH60KVJ50CE9UVW53EFR4EDT2S"
            "&scope=idpserver.profile.READ,idpserver.profile.UPDATE,",
            ",idpserver.mobilerecovery.DELETE,profile.userphoto.UPDATE,profile.userphoto.DELETE"
            "&redirect_uri=kkvmdm://&state=Test&response_type=code&access_type=offline&newmobilepage=true"},
        PageCase{
            "LocalAfDark", PVConfiguration::LocalAf, true,
            "https://accounts-af.kelo.test/oauth/v2/mobile/auth?client_id=1002.S0J8HT9LGMXG9EDN581U33XTPLPFT7"
            "&scope=idpserver.profile.READ,",
            ",idpserver.mobilerecovery.DELETE&redirect_uri=kkv://&state=Test&response_type=code"
            "&access_type=offline&newmobilepage=true&darkmode=true"},
        PageCase{
            "DeveloperMachine", PVConfiguration::LocalTestMachine, false,
            "https://devmachine1.kelo.test:8443/oauth/v2/mobile/auth?client_id=1000.",
            "&redirect_uri=kkv://&state=Test&response_type=code&access_type=offline&newmobilepage=true"}),
    [](const auto& info) { return info.param.name; });

// The sheet as the system version and the appearance choose it.

struct SystemCase {
  const char* name;
  const char* systemVersion;
  ui::UserInterfaceStyle style;
  // True when the page is expected in the web sheet, which the test reads from navSafari staying
  // null.
  bool inSheet;
  // Whether the page's request must end in the darkmode parameter; it depends on the system
  // version as well as on the style.
  bool darkPage;
};

class SignInSheetSystemTest : public SignInFixture, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SignInSheetSystemTest, OpensThePageInTheSheetOrTheBrowser) {
  keepPublicKey();
  // The device is read, changed and set back as a whole. This has to come before the sign-in
  // opens, because the version and the style decide how the page is shown and which address is
  // asked for.
  auto device = ui::Application::shared().device();
  device.systemVersion = GetParam().systemVersion;
  ui::Application::shared().setDevice(device);
  ui::Application::shared().setUserInterfaceStyle(GetParam().style);

  const auto screen = openSignIn();
  ASSERT_TRUE(screen);
  EXPECT_EQ(presentedOverRoot()->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  ASSERT_TRUE(waitForSignedIn()) << "either way the redirect completes the sign-in";
  // One request exactly: a page loaded in both the sheet and the browser would count two. The
  // assertion also guards the index below.
  const auto pages = accountsRequests("GET", "/oauth/v2/mobile/auth");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].query.ends_with("&darkmode=true"), GetParam().darkPage) << pages[0].query;
  EXPECT_EQ(screen->navSafari == nullptr, GetParam().inSheet);
}

// Two separate limits show in these rows. 12.4 uses the browser and 13.0 the sheet; 11.4 asks for
// the light page even in dark style, while 12.4 asks for the dark one.
INSTANTIATE_TEST_SUITE_P(
    Systems, SignInSheetSystemTest,
    ::testing::Values(SystemCase{"Current", "17.0", ui::UserInterfaceStyle::light, true, false},
                      SystemCase{"FirstWithSheetDark", "13.0", ui::UserInterfaceStyle::dark, true, true},
                      SystemCase{"BeforeSheetDark", "12.4", ui::UserInterfaceStyle::dark, false, true},
                      SystemCase{"BeforeDarkPages", "11.4", ui::UserInterfaceStyle::dark, false, false}),
    [](const auto& info) { return info.param.name; });

// A sign-in screen whose page waits for the user.
class SignInSheetTest : public SignInFixture {
 protected:
  // The page served here has no redirect, so the sign-in stays open until the test itself cancels
  // it, fails it or hands in a redirect.
  SignInSheetTest() {
    kelo.accounts().handle("GET", "/oauth/v2/mobile/auth", [](const auto&) {
      return localkelo::Response{200, "<html>Sign in</html>", "text/html", {}};
    });
  }
  // Opens the sign-in and pumps until the sheet is up and shows its page, so that a test can act
  // on the presented session straight away. Being presented is not enough, as the page may still
  // be loading then.
  std::shared_ptr<keyvant::PVLoginSafariViewController> openWaitingSignIn() {
    const auto screen = openSignIn();
    pumpUntil([] {
      const auto sheet = platform::web::WebAuthenticationSession::presented();
      return sheet && sheet->shownPage();
    });
    return screen;
  }
  // Looks for the toast by its full text, so a changed wording would make the checks for its
  // absence pass without meaning anything.
  static bool toastShown() {
    return ui::ScreenDriver().find(ui::ViewQuery::text("Unable to login, please try again later")) != nullptr;
  }
};

// A cancel is the person's own choice, so the sign-in closes without the toast that other failures
// show.
TEST_F(SignInSheetTest, CancellingTheSheetClosesTheSignIn) {
  openWaitingSignIn();
  platform::web::WebAuthenticationSession::presented()->cancelByUser();
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
  EXPECT_FALSE(toastShown());
}

// The failure is handed in directly through a second session object whose delegate is the open
// screen, so the real sheet is not involved. Its error is in the web session's own domain and
// differs from a cancel by its code, so a screen that closed on any error of that domain would
// fail here.
TEST_F(SignInSheetTest, AnyOtherSheetFailureShowsAToastAndKeepsTheSignIn) {
  const auto screen = openWaitingSignIn();
  const auto runner = std::make_shared<keyvant::PVASWebAuthenticationSession>();
  runner->dismissDelegate = screen;
  runner->sessionEnded(std::nullopt,
                       platform::Error(platform::web::WebAuthenticationSession::kErrorDomain,
                                       platform::web::WebAuthenticationSession::kPresentationContextInvalid));
  // Lets the work queued on the main thread run before looking, so that a late toast is seen and a
  // late closing would be caught.
  drainMain();
  EXPECT_TRUE(toastShown());
  EXPECT_EQ(signInScreen(), screen);
}

// Version 12.0 lies below the sheet's limit, so the page opens in a browser inside the navSafari
// navigation controller, whose own bar stays hidden.
TEST_F(SignInSheetTest, DoneInTheBrowserClosesBrowserAndSignIn) {
  auto device = ui::Application::shared().device();
  device.systemVersion = "12.0";
  ui::Application::shared().setDevice(device);
  const auto screen = openSignIn();
  ASSERT_TRUE(screen->navSafari);
  const auto browser = std::dynamic_pointer_cast<platform::web::BrowserViewController>(
      screen->navSafari->viewControllers().front());
  // Done is tapped once the page is shown, so the test covers leaving a loaded page and not an
  // interrupted load.
  ASSERT_TRUE(pumpUntil([browser] { return browser->shownPage().has_value(); }));
  EXPECT_TRUE(screen->navSafari->isNavigationBarHidden());

  browser->tapDone();
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
  // The screen's flags must agree with what is seen: the browser is no longer to be shown and the
  // sign-in is marked to dismiss itself.
  EXPECT_FALSE(screen->showSafari);
  EXPECT_TRUE(screen->dismissSelf);
  EXPECT_TRUE(accountsRequests("POST", kGrantPath).empty());
}

// What the redirect names. The allowed server gets the grant; anything else ends in "Login failed".

struct RedirectCase {
  const char* name;
  // The redirect's query alone, still percent-encoded, as safariRedirected takes it.
  std::string query;
  bool granted;
};

class SignInRedirectTest : public SignInSheetTest, public ::testing::WithParamInterface<RedirectCase> {};

// The waiting page sends no redirect of its own, so the query handed to the app is the one being
// judged. A good query is followed as far as the grant's POST; a bad one must end in the alert,
// with the overlay gone and the sign-in closed by OK.
TEST_P(SignInRedirectTest, ChecksTheRedirectBeforeTheGrant) {
  openWaitingSignIn();
  app->safariRedirected(GetParam().query);
  if (GetParam().granted) {
    EXPECT_TRUE(pumpUntil([this] { return !accountsRequests("POST", kGrantPath).empty(); }));
    return;
  }
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() != nullptr; }));
  EXPECT_EQ(alertOverSignIn()->title(), "");
  EXPECT_EQ(alertOverSignIn()->message(), "Login failed");
  drainMain();
  // A loading view may exist from earlier use; it counts as shown while it has a superview.
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_FALSE(overlay && overlay->superview());
  EXPECT_TRUE(ui::ScreenDriver().tapAlertAction("OK"));
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
  // Checked last, after the alert and the closing, so that a grant sent late is caught too.
  EXPECT_TRUE(accountsRequests("POST", kGrantPath).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, SignInRedirectTest,
    ::testing::Values(
        RedirectCase{"Complete",
                     "access_token=t&accounts-server=https%3A%2F%2Faccounts.kelo.test&location=us", true},
        RedirectCase{"TrailingSlash",
                     "access_token=t&accounts-server=https%3A%2F%2Faccounts.kelo.test%2F&location=us", true},
        RedirectCase{"OtherPort",
                     "access_token=t&accounts-server=https%3A%2F%2Faccounts.kelo.test%3A8443&location=us",
                     false},
        RedirectCase{"NoLocation", "access_token=t&accounts-server=https%3A%2F%2Faccounts.kelo.test", false},
        RedirectCase{"NoAccessToken", "accounts-server=https%3A%2F%2Faccounts.kelo.test&location=us", false},
        RedirectCase{"UndecodableServer", "access_token=t&accounts-server=%ZZ&location=us", false},
        RedirectCase{"ForeignServer", "access_token=t&accounts-server=https%3A%2F%2Fevil.example&location=us",
                     false},
        RedirectCase{"PlainHTTP",
                     "access_token=t&accounts-server=http%3A%2F%2Faccounts.kelo.test&location=us", false},
        RedirectCase{"ServerWithPath",
                     "access_token=t&accounts-server=https%3A%2F%2Faccounts.kelo.test%2Fx&location=us",
                     false},
        RedirectCase{"ServerWithUser",
                     "access_token=t&accounts-server=https%3A%2F%2Fme%40accounts.kelo.test&location=us",
                     false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SignInSheetTest, LocalAfSendsTheGrantToItsOwnServerWhateverTheRedirectNames) {
  const PVConfiguration localAf = PVConfiguration::LocalAf;
  // The list names the access groups of both configurations, so that items can be kept under
  // LocalAf's groups as well as under those of the usual test configuration.
  platform::security::Keychain::configure(
      {servicestest::kAppDefaultGroup, servicestest::kConfiguration.appGroup(),
       servicestest::kConfiguration.extnGroup(), localAf.appGroup(), localAf.extnGroup()});
  // Points LocalAf at the address the local accounts server answers for, before the app is
  // initialised with that configuration. The push token is set afterwards, with LocalAf in force.
  keyvant::PVEnvironment::shared().setAccountsBaseURL(localAf, "https://accounts.kelo.test");
  keyvant::PVUtil::shared()->initilialise(localAf);
  keyvant::PVUtil::shared()->setDeviceToken(servicestest::kPushToken);
  openWaitingSignIn();
  // The same foreign server that ends in "Login failed" for the usual configuration; here the
  // grant still goes out, to LocalAf's own server, and carries LocalAf's client id.
  app->safariRedirected("access_token=t&accounts-server=https%3A%2F%2Fevil.example&location=us");
  ASSERT_TRUE(pumpUntil([this] { return !accountsRequests("POST", kGrantPath).empty(); }));
  EXPECT_EQ(accountsRequests("POST", kGrantPath)[0].queryItem("client_id"), localAf.oauthClientID());
}

// Notification permission comes first.

class SignInPermissionTest : public SignInFixture {
 protected:
  // Denies the permission first and then asks for the sign-in, as the check happens on the way to
  // it. Returns null when what is presented is not the pop-up, so callers assert the result before
  // using it.
  std::shared_ptr<keyvant::PVPopUpAlertController> refusedPermission() {
    platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) {
      settings.notifications.status = platform::device::PermissionStatus::denied;
    });
    keyvant::UIViewControllerExtension::presentLoginScreen(appRoot());
    pumpUntil([this] {
      return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(presentedOverRoot()) != nullptr;
    });
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(presentedOverRoot());
  }
};

TEST_F(SignInPermissionTest, RefusedPermissionAsksToEnablePushesInstead) {
  const auto popUp = refusedPermission();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->titleString, "Push Notifications Disabled");
  EXPECT_EQ(popUp->subTitleString, "Please enable push notifications from Settings app");
  ASSERT_TRUE(popUp->image);
  EXPECT_EQ(popUp->image->name(), "push_notifications_setup");
  EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");

  EXPECT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("Settings")));
  // The settings address is opened some time after the tap, so the test pumps until one is
  // recorded. No sign-in screen may follow behind it.
  ASSERT_TRUE(pumpUntil([] { return !ui::Application::shared().openedURLs().empty(); }));
  EXPECT_EQ(ui::Application::shared().openedURLs().back().absoluteString(),
            ui::Application::kOpenSettingsURLString);
  EXPECT_FALSE(signInScreen());
}

// Cancel must neither open the settings nor go on to the sign-in: nothing stays presented over the
// root.
TEST_F(SignInPermissionTest, CancelOnlyClosesThePopUp) {
  ASSERT_TRUE(refusedPermission());
  EXPECT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("Cancel")));
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

}  // namespace
}  // namespace signintest
