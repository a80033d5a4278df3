/*
 * Tests the kit's address helpers: the check for trusted hosts, the cache of transformed
 * addresses, and opening a page in the in-app browser. The validator and the cache keep static
 * state, so the fixture clears both before and after each test, and also gives up any bundle set
 * and resets the Application. The trust tests read a property list from the framework bundle, the
 * cache test counts what the auth adapter is asked, and the browser tests look at what is
 * presented over the key window's top screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/URLCache.h"
#include "search_ui/Utils/URLExtensions.h"
#include "search_ui/Utils/URLValidator.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloSearchKit;
using searchkit::URLValidator;

class URLHelpersTest : public SearchKitFixture {
 protected:
  URLHelpersTest() {
    URLValidator::reset();
    searchkit::URLCache::reset();
  }
  ~URLHelpersTest() override {
    // Gives up the bundle that the missing-list test puts in. The validator is reset as well,
    // because it holds on to a list it has read and would carry it into the next test.
    KeloSearchKit::setFrameworkBundle(std::nullopt);
    URLValidator::reset();
    searchkit::URLCache::reset();
    ui::Application::shared().reset();
  }
};

struct TrustedHostCase {
  std::string url;
  bool trusted;
};

TEST_F(URLHelpersTest, ShippedListTrustsExactlyItsHostsInAnyCase) {
  // The whole host has to match. Letter case, scheme, port and path make no difference, while a
  // subdomain, a longer name that begins with a listed host, a path without a host and text that
  // is no address are all refused.
  const std::vector<TrustedHostCase> cases = {
      {"https://contacts.kelo.test/file/download?ID=7", true},
      {"https://CONTACTS.Kelo.TEST/file/download", true},
      {"http://contacts.kelo.test:8443/any", true},
      {"https://circlo.kelo.test/photo", true},
      {"https://photos.contacts.kelo.test/x", false},
      {"https://contacts.kelo.test.example.com/x", false},
      {"https://search.kelo.test/x", false},
      {"/file/download?ID=7", false},
      {"https://contacts kelo test", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(URLValidator::isTrustedHostURL(c.url), c.trusted) << c.url;
}

TEST_F(URLHelpersTest, MissingOrMistypedListTrustsNothingAndAMissingOneIsLookedForAgain) {
  const auto bundle = device.path() / "KeloSearchKit.framework";
  std::filesystem::create_directories(bundle);
  KeloSearchKit::setFrameworkBundle(platform::Bundle(bundle));
  const auto writeList = [&](const std::string& entries) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the validator reads it.
    std::ofstream(bundle / "TrustedURLs.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                                    "version=\"1.0\"><dict>"
                                                 << entries << "</dict></plist>\n";
  };
  EXPECT_FALSE(URLValidator::isTrustedHostURL("https://contacts.kelo.test/"));

  writeList("<key>trusted_urls</key><array><string>contacts.kelo.test</string><integer>3</integer></array>");
  // One integer among the entries voids the whole list, including the host that would have
  // matched.
  EXPECT_FALSE(URLValidator::isTrustedHostURL("https://contacts.kelo.test/")) << "not all texts";

  // A string in place of the array is not taken as a list of one. Entries are compared as written
  // against a host in lower case, so "Contacts.kelo.test" matches nothing. A mailto address has no
  // host, which counts as empty text and so matches an empty entry.
  const struct {
    std::string entries;
    std::string url;
    bool trusted;
  } lists[] = {
      {"<key>trusted_urls</key><array></array><key>x</key><string>y</string>", "https://contacts.kelo.test/", false},
      {"<key>trusted_urls</key><string>contacts.kelo.test</string>", "https://contacts.kelo.test/", false},
      {"<key>trusted_urls</key><array><string>Contacts.kelo.test</string></array>", "https://contacts.kelo.test/",
       false},
      {"<key>trusted_urls</key><array><string></string></array>", "mailto:ann@kelo.test", true},
  };
  for (const auto& list : lists) {
    // Without this the list read for the previous case would still give the answers.
    URLValidator::reset();
    writeList(list.entries);
    EXPECT_EQ(URLValidator::isTrustedHostURL(list.url), list.trusted) << list.entries;
  }
}

// Records each question and marks the answer with the data centre of that moment, so a kept answer
// can be told from a new one.
class CountingURLAdapter : public searchkit::KOSAuthAdapter {
 public:
  std::string getTransformedURL(const std::string& url) override {
    asked.push_back(url);
    return url + "?dc=" + dataCentre;
  }
  std::vector<std::string> asked;
  std::string dataCentre = "eu";
};

TEST_F(URLHelpersTest, TransformedAddressesGetTheSecureSchemeAndAskTheAdapterOncePerText) {
  // With no adapter only the scheme is added. The same text must still reach the adapter once one
  // is set, as the next check shows.
  EXPECT_EQ(searchkit::URLCache::getTransformedURL("contacts.kelo.test"), "https://contacts.kelo.test");

  auto adapter = std::make_shared<CountingURLAdapter>();
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setAuthAdapter(adapter);
  KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);

  EXPECT_EQ(searchkit::URLCache::getTransformedURL("contacts.kelo.test"), "https://contacts.kelo.test?dc=eu");
  // Addresses asked for before this change keep "eu", because they come from the cache; only the
  // docs address, new to the cache, gets "us".
  adapter->dataCentre = "us";
  EXPECT_EQ(searchkit::URLCache::getTransformedURL("contacts.kelo.test"), "https://contacts.kelo.test?dc=eu");
  // The text with the scheme and the text without it lead to one entry, so this does not ask the
  // adapter again.
  EXPECT_EQ(searchkit::URLCache::getTransformedURL("https://contacts.kelo.test"), "https://contacts.kelo.test?dc=eu");
  EXPECT_EQ(searchkit::URLCache::getTransformedURL("https://docs.kelo.test/a"), "https://docs.kelo.test/a?dc=us");
  EXPECT_EQ(adapter->asked, (std::vector<std::string>{"https://contacts.kelo.test", "https://docs.kelo.test/a"}));
}

// An empty bar or control colour means the browser must have none set, whereas an empty view
// colour means it is not checked.
struct BrowserTintCase {
  std::string version;
  ui::UserInterfaceStyle style;
  bool readerMode;
  std::optional<ui::Color> barTint;
  std::optional<ui::Color> controlTint;
  std::optional<ui::Color> viewTint;
};

TEST_F(URLHelpersTest, BrowserOpensOverTheTopScreenInTheBarColourOfTheSystemsBranch) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  // Red for light, blue for dark and green for the theme: the colour found tells which source was
  // used.
  KeloSearchKit::sharedInstance()->searchKitConfig()->getSearchKitNavigationBarConfig()->setNavigationBarTintColor(
      searchkit::KSDynamicColor(ui::Color::red(), ui::Color::blue()));
  auto customTheme = std::make_shared<searchkit::ThemeService::DarkTheme>();
  customTheme->setNavigationBarTintColor(ui::Color::green());
  searchkit::ThemeService::sharedInstance().setTheme(customTheme);

  // At 13.0 the style picks the colour, with unspecified counting as dark. At 12.1 the light
  // colour is used even in dark style. At 10.3 and 9.0 the theme's green is used, on the bar for
  // 10.3 and on the browser's view for 9.0.
  const std::vector<BrowserTintCase> cases = {
      {"13.0", ui::UserInterfaceStyle::light, true, ui::Color::red(), ui::Color::white(), std::nullopt},
      {"13.0", ui::UserInterfaceStyle::dark, true, ui::Color::blue(), ui::Color::white(), std::nullopt},
      {"13.0", ui::UserInterfaceStyle::unspecified, true, ui::Color::blue(), ui::Color::white(), std::nullopt},
      {"12.1", ui::UserInterfaceStyle::dark, true, ui::Color::red(), ui::Color::white(), std::nullopt},
      {"10.3", ui::UserInterfaceStyle::dark, false, ui::Color::green(), std::nullopt, std::nullopt},
      {"9.0", ui::UserInterfaceStyle::dark, false, std::nullopt, std::nullopt, ui::Color::green()},
  };
  for (const auto& c : cases) {
    setSystemVersion(c.version);
    ui::Application::shared().setUserInterfaceStyle(c.style);
    // Each case gets its own window and top screen, so nothing is presented there yet.
    auto top = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(ui::NavigationController::withRootViewController(top));
    window->makeKeyAndVisible();
    searchkit::openInSafariExtension(*platform::URL::make("https://docs.kelo.test/page"));
    drainMain();
    // The window's root is a navigation controller, and the browser has to be presented by the
    // screen on top of it, not by the root.
    const auto browser = std::dynamic_pointer_cast<platform::web::BrowserViewController>(top->presentedViewController());
    ASSERT_TRUE(browser) << c.version;
    EXPECT_EQ(browser->configuration().entersReaderIfAvailable, c.readerMode) << c.version;
    EXPECT_EQ(browser->preferredBarTintColor(), c.barTint) << c.version;
    EXPECT_EQ(browser->preferredControlTintColor(), c.controlTint) << c.version;
    if (c.viewTint) {
      EXPECT_EQ(browser->view()->tintColor(), c.viewTint) << c.version;
    }
    browser->dismiss(false);
    drainMain();
  }
  // The theme service is shared and the fixture does not restore it, so the normal theme is put
  // back here.
  searchkit::ThemeService::sharedInstance().setTheme(std::make_shared<searchkit::ThemeService::NormalTheme>());
}

TEST_F(URLHelpersTest, BrowserStaysClosedWithoutAKeyWindow) {
  // There is no window to present over, so the call must return quietly and not make one.
  searchkit::openInSafariExtension(*platform::URL::make("https://docs.kelo.test/page"));
  EXPECT_TRUE(ui::Application::shared().windows().empty());
}

}  // namespace
}  // namespace searchkittest
