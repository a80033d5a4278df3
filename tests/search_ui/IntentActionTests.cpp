#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::IntentActionHandler;
using searchkit::KeloAppsDeepLinkUtil;

// The phone, mail and chat intents against the phone's installed apps; the snackbar shows in the
// key window.
class IntentActionTest : public SearchKitFixture {
 protected:
  IntentActionTest() {
    ui::Application::shared().reset();
    searchkit::KSSnackBar::reset();
    window = showInKeyWindow(std::make_shared<ui::ViewController>());
  }
  ~IntentActionTest() override {
    searchkit::KSSnackBar::reset();
    ui::Application::shared().reset();
  }

  // Each address the app asked the phone to open, in order.
  static std::vector<std::string> asked() {
    std::vector<std::string> texts;
    for (const auto& url : ui::Application::shared().openRequests()) texts.push_back(url.absoluteString());
    return texts;
  }
  // What the app asked to open after the first `before` requests.
  static std::vector<std::string> askedSince(std::size_t before) {
    const auto all = asked();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
  }
  static std::optional<std::string> snackbarText() {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    if (!bar) return std::nullopt;
    return bar->messageLabel()->text();
  }
  static std::optional<std::string> snackbarButton() {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    if (!bar) return std::nullopt;
    return bar->actionButton()->currentTitle();
  }

  std::shared_ptr<ui::Window> window;
};

TEST_F(IntentActionTest, ACallKeepsOnlyWhatAPhoneDials) {
  struct Case {
    const char* number;
    std::vector<std::string> opened;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"+1 (555) 010-2030 ext. 7", {"telprompt:+155501020307"}, std::nullopt},
      {"*21*", {"telprompt:*21*"}, std::nullopt},
      {"call me", {"telprompt:"}, std::nullopt},
      // A second "#" makes no link.
      {"*#21#", {}, IntentActionHandler::kUnableToProcess},
      // Nothing to dial: nothing opens and nothing shows.
      {"", {}, std::nullopt},
  };
  for (const auto& each : cases) {
    searchkit::KSSnackBar::reset();
    const auto before = asked().size();
    const auto opened = ui::Application::shared().openedURLs().size();
    IntentActionHandler::makePhoneCall(each.number);
    EXPECT_EQ(askedSince(before), each.opened) << each.number;
    EXPECT_EQ(ui::Application::shared().openedURLs().size() - opened, each.opened.size())
        << "the phone prompts for calls";
    EXPECT_EQ(snackbarText(), each.message) << each.number;
  }
}

TEST_F(IntentActionTest, MailGoesToTheMailAppOrOffersIt) {
  IntentActionHandler::sendNewMail("ann.lee@kelo.test");
  EXPECT_TRUE(asked().empty()) << "not installed: nothing is opened";
  EXPECT_EQ(snackbarText(), "Quillo app is not installed");
  EXPECT_EQ(snackbarButton(), "INSTALL KELO");

  searchkit::KSSnackBar::reset();
  ui::Application::shared().installURLScheme("kelomailto");
  IntentActionHandler::sendNewMail("ann.lee@kelo.test");
  IntentActionHandler::sendNewMail("");
  EXPECT_EQ(asked(), std::vector<std::string>{"kelomailto://compose?to=ann.lee%40kelo.test"});
  EXPECT_FALSE(snackbarText());
}

TEST_F(IntentActionTest, AChatNamesThePersonByTheFirstWord) {
  const struct {
    const char* name;
    std::string link;
  } cases[] = {{"Ann Lee Marie", "kelojabbro://contact?70001#Ann"},
               {"Ann", "kelojabbro://contact?70001#Ann"},
               {"", "kelojabbro://contact?70001#"}};
  KeloAppsDeepLinkUtil::chatUsingJabbro(70001, "Ann Lee");
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(snackbarText(), "Jabbro app is not installed");

  ui::Application::shared().installURLScheme("kelochat");
  ui::Application::shared().installURLScheme("kelojabbro");
  for (const auto& each : cases) {
    const auto before = asked().size();
    KeloAppsDeepLinkUtil::chatUsingJabbro(70001, each.name);
    ASSERT_EQ(asked().size(), before + 1) << each.name;
    EXPECT_EQ(asked().back(), each.link);
  }
  searchkit::KSSnackBar::reset();
  // A name that makes no link.
  KeloAppsDeepLinkUtil::chatUsingJabbro(70001, "Zoë");
  EXPECT_EQ(snackbarText(), KeloAppsDeepLinkUtil::kChatFailedMessage);
}

TEST_F(IntentActionTest, AppLinksOpenOnlyWithTheirApp) {
  const auto group = *platform::URL::make("https://tribo.kelo.test/groups/7");
  const auto channel = *platform::URL::make("https://jabbro.kelo.test/channels/3");
  KeloAppsDeepLinkUtil::openInTriboAppWithURL(group);
  EXPECT_EQ(snackbarText(), "Tribo app is not installed");
  KeloAppsDeepLinkUtil::openInJabbroAppWithURL(channel);
  EXPECT_EQ(snackbarText(), "Jabbro app is not installed");
  KeloAppsDeepLinkUtil::openStaffaProfile("77");
  EXPECT_EQ(snackbarText(), "Staffa app is not installed");
  EXPECT_TRUE(asked().empty());

  for (const auto* scheme : {"kelotribo", "kelochat", "kelostaffa1"})
    ui::Application::shared().installURLScheme(scheme);
  KeloAppsDeepLinkUtil::openInTriboAppWithURL(group);
  KeloAppsDeepLinkUtil::openInJabbroAppWithURL(channel);
  KeloAppsDeepLinkUtil::openStaffaProfile("77");
  KeloAppsDeepLinkUtil::open("https://kelo.test/about");
  EXPECT_EQ(asked(), (std::vector<std::string>{
                         "https://tribo.kelo.test/groups/7", "https://jabbro.kelo.test/channels/3",
                         "https://people.kelo.test/kstaffahr/kq#selfservice/user/profile-id:77",
                         "https://kelo.test/about"}));
  KeloAppsDeepLinkUtil::open("not a link");
  EXPECT_EQ(snackbarText(), KeloAppsDeepLinkUtil::kInvalidURLMessage);
  EXPECT_EQ(asked().size(), 4u);
}

}  // namespace
}  // namespace searchkittest
