/*
 * Runs the call, mail, chat and app-link actions against a configurable device and checks what
 * they leave behind. Three traces are read: the URLs the application was asked to open, the text
 * of the snackbar and the lines of the debug log. URL requests and log lines add up during a test,
 * so cases in a loop note the count beforehand and look just at what came after. Screens that an
 * action presents are checked after drainMain, which lets queued work on the main thread finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/AppLinksFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::IntentActionHandler;
using searchkit::KeloAppsDeepLinkUtil;

// The phone, mail and chat intents against the phone's installed apps, with the kit's debug lines on.
class IntentActionTest : public AppLinksFixture {
 protected:
  // The checks made through linesWith count debug log lines, so the kit is started with the debug
  // build type before a test body runs.
  IntentActionTest() { startKit(searchkit::SearchKitBuildType::debug); }
};

TEST_F(IntentActionTest, ACallKeepsOnlyWhatAPhoneDials) {
  struct Case {
    const char* number;
    // The URLs the call must ask for, in order; an empty list means that nothing is asked.
    std::vector<std::string> opened;
    std::optional<std::string> message;
    // Log lines expected about removed characters, one for each character dropped.
    std::size_t dropped;
  };
  // The first number loses four spaces, two brackets, a hyphen and the four characters of "ext.",
  // 11 in all, and the remaining digits run together behind the plus sign. The star and the hash
  // are kept, so "*21*" and "*#21#" drop nothing.
  const Case cases[] = {
      {"+1 (555) 010-2030 ext. 7", {"telprompt:+155501020307"}, std::nullopt, 11},
      {"*21*", {"telprompt:*21*"}, std::nullopt, 0},
      {"call me", {"telprompt:"}, std::nullopt, 7},
      // A second "#" makes no link.
      {"*#21#", {}, IntentActionHandler::kUnableToProcess, 0},
      // Nothing to dial: nothing opens and nothing shows.
      {"", {}, std::nullopt, 0},
  };
  for (const auto& each : cases) {
    // Clears the message of the case before. Without it the empty number, which must show nothing,
    // would still find the message left by "*#21#".
    searchkit::KSSnackBar::reset();
    const auto before = asked().size();
    const auto openedBefore = ui::Application::shared().openedURLs().size();
    const auto droppedBefore = linesWith("Removed Invalid Char in Phone Number");
    IntentActionHandler::makePhoneCall(each.number);
    EXPECT_EQ(asked(before), each.opened) << each.number;
    // Compares requests with openings: a telprompt link that was asked for must also have opened.
    EXPECT_EQ(ui::Application::shared().openedURLs().size() - openedBefore, each.opened.size())
        << "the phone prompts for calls";
    EXPECT_EQ(snackbarText(), each.message) << each.number;
    EXPECT_EQ(linesWith("Removed Invalid Char in Phone Number") - droppedBefore, each.dropped) << each.number;
  }
  // Counted over the whole loop: the empty number gives the one line here, and "*#21#" gives the
  // one below.
  EXPECT_EQ(linesWith("Phone number can't be empty"), 1U);
  EXPECT_EQ(linesWith("Unable to process your Phone Call request!,URL creation Failed"), 1U);
}

TEST_F(IntentActionTest, APadRefusesTheCall) {
  auto pad = ui::Application::shared().device();
  // pad is a copy of the device, so the changed idiom takes effect only through setDevice, which
  // has to come before the call.
  pad.idiom = ui::UserInterfaceIdiom::pad;
  ui::Application::shared().setDevice(pad);
  IntentActionHandler::makePhoneCall("+1 555 0100");
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(snackbarText(), IntentActionHandler::kUnableToProcess);
  // The spacing inside the text is part of the match, so a change to the handler's wording has to
  // be repeated here.
  EXPECT_EQ(linesWith("Unable to process Phone Call  your request! , Can't Open Phone call URL "), 1U);
}

TEST_F(IntentActionTest, MailGoesToTheMailAppWithTheAddressAsOneValue) {
  // Without this scheme the mail app counts as missing and sendNewMail offers to install it, as
  // the next test shows.
  ui::Application::shared().installURLScheme("kelomailto");
  // The address becomes a query value, so characters with a meaning in a URL are percent-encoded:
  // & turns into %26, = into %3D, + into %2B and @ into %40. The letter ë becomes the two bytes of
  // its UTF-8 form, %C3%AB.
  const std::pair<const char*, const char*> cases[] = {
      {"ann.lee@kelo.test", "kelomailto://compose?to=ann.lee%40kelo.test"},
      // Nothing in an address ends the recipient or adds a parameter.
      {"a&cc=b+c@kelo.test", "kelomailto://compose?to=a%26cc%3Db%2Bc%40kelo.test"},
      {"x#y?z@kelo.test", "kelomailto://compose?to=x%23y%3Fz%40kelo.test"},
      {"zoë@kelo.test", "kelomailto://compose?to=zo%C3%AB%40kelo.test"},
  };
  for (const auto& [address, link] : cases) {
    const auto before = asked().size();
    IntentActionHandler::sendNewMail(address);
    EXPECT_EQ(asked(before), std::vector<std::string>{link}) << address;
  }
  const auto before = asked().size();
  // An empty address is turned down with a log line alone; neither a link nor a snackbar appears.
  IntentActionHandler::sendNewMail("");
  EXPECT_EQ(asked().size(), before);
  EXPECT_FALSE(snackbarText());
  EXPECT_EQ(linesWith("Email address can't be empty"), 1U);
}

TEST_F(IntentActionTest, WithoutTheMailAppOnlyTheOfferShows) {
  // Even where a composer could open, the missing app is offered instead.
  ui::MailComposeViewController::setCanSendMail(true);
  const auto results = std::make_shared<IdleResultsScreen>();
  showInNavigation(results);
  IntentActionHandler::sendNewMail("ann.lee@kelo.test");
  EXPECT_TRUE(asked().empty());
  EXPECT_FALSE(results->presentedViewController());
  EXPECT_EQ(snackbarText(), "Quillo app is not installed");
  EXPECT_EQ(snackbarButton(), "INSTALL KELO");

  // The button is found by its title. The assertion stops the test if the tap fails, since the
  // store sheet below depends on it.
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("INSTALL KELO")).succeeded());
  drainMain();
  // The cast gives null both when nothing is presented and when another kind of screen is, so the
  // assertion covers both.
  const auto sheet =
      std::dynamic_pointer_cast<ui::StoreProductViewController>(results->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->productParameters().at(ui::StoreProductViewController::kParameterITunesItemIdentifier),
            std::to_string(KeloAppsDeepLinkUtil::urlConfig()->appStoreIDs.quillo));
  EXPECT_TRUE(asked().empty());
}

struct ComposerCase {
  const char* screen;
  // A factory and not a screen, because each row is used in two passes and gets a fresh screen for
  // either one.
  std::function<std::shared_ptr<ui::ViewController>()> make;
  // Whether this kind of screen may present the composer; the device must be able to send mail as
  // well.
  bool presents;
};

TEST_F(IntentActionTest, TheComposerOpensOnlyOverTheResultsAndCalloutScreens) {
  const std::vector<ComposerCase> cases = {
      {"results", [] { return std::make_shared<IdleResultsScreen>(); }, true},
      {"callout", [] { return std::make_shared<PresentingCallout>(); }, true},
      {"table callout", [] { return std::make_shared<PresentingTableCallout>(); }, true},
      {"another screen", [] { return std::make_shared<ui::ViewController>(); }, false},
  };
  // Two passes over four screens make eight runs: the composer is due in three, and the other five
  // must fall back to a mailto link.
  for (const bool canSend : {true, false}) {
    for (const auto& each : cases) {
      const auto label = std::string(each.screen) + (canSend ? " (can send)" : " (cannot send)");
      ui::MailComposeViewController::setCanSendMail(canSend);
      const auto screen = each.make();
      showInNavigation(screen);
      const auto before = asked().size();
      IntentActionHandler::composeMailInOurApp("ann.lee@kelo.test");
      drainMain();
      const auto composer =
          std::dynamic_pointer_cast<ui::MailComposeViewController>(screen->presentedViewController());
      if (!(canSend && each.presents)) {
        EXPECT_FALSE(composer) << label;
        EXPECT_EQ(asked(before), std::vector<std::string>{"mailto:ann.lee@kelo.test"}) << label;
        continue;
      }
      ASSERT_TRUE(composer) << label;
      EXPECT_TRUE(asked(before).empty()) << label;
      EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"ann.lee@kelo.test"}) << label;
      // The presenting screen itself is the composer's delegate, which is how the result sent
      // below reaches it.
      EXPECT_EQ(composer->mailComposeDelegate(),
                std::dynamic_pointer_cast<ui::MailComposeViewControllerDelegate>(screen))
          << label;
      // Finishing only reports a result; the screen has to close the composer in answer, and that
      // shows once the main queue has run.
      composer->finish(ui::MailComposeResult::sent);
      drainMain();
      EXPECT_FALSE(screen->presentedViewController()) << label << ": the screen closes the composer";
    }
  }
}

TEST_F(IntentActionTest, TheStandardMailLinkEncodesWhatNoAddressMayHold) {
  // A link of nullopt stands for an address that gives no URL. Unlike in the mail app's query
  // value, @ and = stay as they are, while space, ?, &, # and % are encoded, so the text after the
  // question mark does not turn into parameters.
  const struct {
    const char* address;
    std::optional<std::string> link;
  } cases[] = {
      {"ann.lee@kelo.test", "mailto:ann.lee@kelo.test"},
      {"a b?subject=x&cc=y#z%@kelo.test", "mailto:a%20b%3Fsubject=x%26cc=y%23z%25@kelo.test"},
      {"zoë@kelo.test", "mailto:zo%C3%AB@kelo.test"},
      // Still no URL: the failure snackbar.
      {"<ann@kelo.test>", std::nullopt},
  };
  for (const auto& each : cases) {
    searchkit::KSSnackBar::reset();
    const auto before = asked().size();
    IntentActionHandler::openInAppleMailApp(each.address);
    if (each.link) {
      EXPECT_EQ(asked(before), std::vector<std::string>{*each.link}) << each.address;
      EXPECT_FALSE(snackbarText()) << each.address;
    } else {
      EXPECT_TRUE(asked(before).empty()) << each.address;
      EXPECT_EQ(snackbarText(), IntentActionHandler::kUnableToProcess) << each.address;
    }
  }
}

TEST_F(IntentActionTest, AChatNamesThePersonByTheFirstWord) {
  // The identifier goes in the query and the name in the fragment. "Ann Lee Marie" is cut at the
  // first space to "Ann", and an empty name leaves a bare #.
  const struct {
    const char* name;
    std::string link;
  } cases[] = {{"Ann Lee Marie", "kelojabbro://contact?70001#Ann"},
               {"Ann", "kelojabbro://contact?70001#Ann"},
               {"", "kelojabbro://contact?70001#"},
               // Every name makes a link.
               {"Zoë Lee", "kelojabbro://contact?70001#Zo%C3%AB"}};
  // This call must come before the schemes are installed below, since it checks the refusal.
  KeloAppsDeepLinkUtil::chatUsingJabbro(70001, "Ann Lee");
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(snackbarText(), "Jabbro app is not installed");

  // The next test opens a Jabbro channel with kelochat installed and kelojabbro not, so kelochat
  // is enough to count the app as present there, while the chat links here are built on
  // kelojabbro.
  ui::Application::shared().installURLScheme("kelochat");
  ui::Application::shared().installURLScheme("kelojabbro");
  for (const auto& each : cases) {
    const auto before = asked().size();
    KeloAppsDeepLinkUtil::chatUsingJabbro(70001, each.name);
    // Without a new request back() would return the link of the case before, or have no entry to
    // return, so the count is asserted first.
    ASSERT_EQ(asked().size(), before + 1) << each.name;
    EXPECT_EQ(asked().back(), each.link);
  }
}

TEST_F(IntentActionTest, AppLinksOpenOnlyWithTheirApp) {
  // The star takes the URL out of an optional, so the literal must parse.
  const auto group = *platform::URL::make("https://tribo.kelo.test/groups/7");
  const auto channel = *platform::URL::make("https://jabbro.kelo.test/channels/3");
  KeloAppsDeepLinkUtil::openInTriboAppWithURL(group);
  // The snackbar isn't reset between these calls. Each expects a different app name, so a message
  // left from the call before fails the check.
  EXPECT_EQ(snackbarText(), "Tribo app is not installed");
  KeloAppsDeepLinkUtil::openInJabbroAppWithURL(channel);
  EXPECT_EQ(snackbarText(), "Jabbro app is not installed");
  KeloAppsDeepLinkUtil::openStaffaProfile("77");
  EXPECT_EQ(snackbarText(), "Staffa app is not installed");
  EXPECT_TRUE(asked().empty());

  // The schemes only mark the apps as installed; the links opened below are https addresses.
  for (const auto* scheme : {"kelotribo", "kelochat", "kelostaffa1"})
    ui::Application::shared().installURLScheme(scheme);
  KeloAppsDeepLinkUtil::openInTriboAppWithURL(group);
  KeloAppsDeepLinkUtil::openInJabbroAppWithURL(channel);
  KeloAppsDeepLinkUtil::openStaffaProfile("77");
  KeloAppsDeepLinkUtil::open("https://kelo.test/about");
  // The whole record is compared, so this covers the order too and shows that the three refused
  // calls left nothing in it.
  EXPECT_EQ(asked(), (std::vector<std::string>{
                         "https://tribo.kelo.test/groups/7", "https://jabbro.kelo.test/channels/3",
                         "https://people.kelo.test/kstaffahr/kq#selfservice/user/profile-id:77",
                         "https://kelo.test/about"}));
  KeloAppsDeepLinkUtil::open("not a link");
  EXPECT_EQ(snackbarText(), KeloAppsDeepLinkUtil::kInvalidURLMessage);
  // Still the four requests from above: text that isn't a URL is stopped before the application is
  // asked.
  EXPECT_EQ(asked().size(), 4u);
}

}  // namespace
}  // namespace searchkittest
