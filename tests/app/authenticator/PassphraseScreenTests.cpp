/*
 * Exercises the passphrase screen in its two modes: setting a new passphrase, and checking a typed
 * one against the list the server keeps for the sync account. Tests put accounts and server lists
 * in place, open the screen, submit text, then compare the user record on the phone, the server's
 * state and what is on screen. Requests finish asynchronously, so checks must come after
 * waitUntilIdle and drainMain. The network route, push token and key reference belong to the whole
 * process, so small guard objects put them back when a scope ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/Authenticator/PVAuthenticatorTableViewController.h"
#include "app/Authenticator/PVPassphraseViewController.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/Utils/KeyPairViewController.h"
#include "platform/crypto/Bcrypt.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/IdleCondition.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TextField.h"
#include "tests/app/authenticator/CodeListFixture.h"

namespace authenticatortest {
namespace {

using keyvant::PVPassphraseViewController;
namespace ui = platform::ui;

// Serves both to install canned answers and to count the requests the screen sent, so the two uses
// have to agree on the path.
const std::string kPassphraseEndpoint = "/api/v1/account/self/user/self/passphrase";

// The passphrase screen presented over the key window's screen, as the code list opens it.
class PassphraseScreenTest : public CodeListFixture {
 protected:
  // The mode and account are set before the screen is presented, so it comes up in the right mode.
  // Set mode is opened here with no kuid; verify mode names the account whose passphrase is
  // checked.
  std::shared_ptr<PVPassphraseViewController> openScreen(bool verify, const std::optional<std::string>& kuid) {
    auto screen = std::dynamic_pointer_cast<PVPassphraseViewController>(instantiate("PVPassphraseViewController"));
    screen->verifyPassphrase = verify;
    screen->kuid = kuid;
    root->present(screen, false);
    drainMain();
    return screen;
  }
  // Types the text and saves, then waits for whatever the request started.
  void submit(PVPassphraseViewController& screen, const std::string& text) {
    // Sets the field and calls save directly, bypassing the keyboard and the button. A failed
    // ASSERT leaves only this helper, not the test that called it, so the checks after a timed-out
    // submit still run.
    screen.fieldPassphrase.lock()->setText(text);
    screen.save();
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  }
  // Tests call this again after a submit instead of relying on the record they fetched before it,
  // so they compare what the handler holds by then.
  std::shared_ptr<keyvant::PVUser> user(const std::string& kuid) {
    return keyvant::PVUserHandler::shared()->getUser(kuid);
  }
  // Makes the endpoint answer 201 with the given body in place of the local server's own answer.
  // The body is captured by value because the handler runs after this function has returned.
  void answerPassphraseWith(const nlohmann::json& body) {
    kelo.accounts().handle("POST", kPassphraseEndpoint, [body](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.status = 201;
      response.body = body.dump();
      return response;
    });
  }
  // Holds for a screen opened in set mode and equally for one that began in verify mode and was
  // switched by clearing the list, so both ways in must end with the same texts and no clear
  // button.
  void expectSetModeTexts(const PVPassphraseViewController& screen) {
    EXPECT_EQ(labelText(screen.labelHeading), text("PV_passphrase_heading"));
    EXPECT_EQ(labelText(screen.titleAddPassphrase), text("PV_passphrase_title"));
    EXPECT_EQ(labelText(screen.subTitlePassphrase), text("PV_passphrase_subtitle"));
    EXPECT_TRUE(screen.buttonClearSecrets.lock()->isHidden());
  }
};

// A passphrase made only of blanks is stopped on the phone before a request goes out, while blanks
// around or between other characters are part of the passphrase and must reach the server
// untrimmed.
TEST_F(PassphraseScreenTest, BlankPassphrasesAreRefusedAndBlanksInsideOrAroundAreKept) {
  signIn("2001");
  const auto screen = openScreen(false, std::nullopt);
  expectSetModeTexts(*screen);
  // One screen serves all the rounds, since a refusal leaves it open. No request may be counted in
  // any round, so the single request counted after the loop belongs to the fourth submit.
  for (const std::string blank : {"", "   ", " \n\t "}) {
    submit(*screen, blank);
    EXPECT_TRUE(toastShows(text("PVPassphrase_empty")));
    EXPECT_TRUE(requestsTo(kPassphraseEndpoint).empty());
  }

  submit(*screen, " pass word ");
  ASSERT_EQ(requestsTo(kPassphraseEndpoint).size(), 1u);
  const auto stored = server().accounts().passphrase("2001");
  ASSERT_TRUE(stored);
  // The hash is checked with the outer blanks included: had the screen trimmed the text to "pass
  // word", this would fail.
  EXPECT_TRUE(platform::crypto::Bcrypt::verify(" pass word ", stored->hash));
  EXPECT_EQ(stored->hash.find(" pass word "), std::string::npos);
  const auto record = user("2001");
  EXPECT_EQ(record->passPhrase, " pass word ");
  EXPECT_TRUE(record->hasPassphrase.value_or(false));
  // Setting a passphrase brings the old and the new time level, both at the moment the server
  // reports, not at one taken from the phone's clock.
  EXPECT_EQ(record->newPassphraseTime, stored->setAtMilliseconds);
  EXPECT_EQ(record->oldPassphraseTime, stored->setAtMilliseconds);
  EXPECT_TRUE(toastShows(text("PVPassphrase_success")));
  // Opened modally, a successful set closes the screen.
  EXPECT_FALSE(root->presentedViewController());
}

// The answer has three possible effects on the stored times: without a passphrase object they stay
// as they were, with an object holding no usable whole number they are cleared, and with a whole
// number both take it. The passphrase itself is kept in every case, because the status was 201.
TEST_F(PassphraseScreenTest, SetAnswerShapesDecideThePassphraseTimes) {
  struct Case {
    const char* name;
    nlohmann::json answer;
    // The value expected in both times afterwards: 5 means untouched, since each round starts from
    // 5, and no value means cleared.
    std::optional<std::int64_t> time;
  };
  // The number's value counts, not its spelling: 12.0 is stored as 12, while 12.5 is not cut down
  // to 12 and true is not read as 1; both clear the times.
  const Case cases[] = {
      {"no passphrase object", {{"status_code", 201}}, 5},
      {"passphrase not an object", {{"passphrase", "x"}}, 5},
      {"no time", {{"passphrase", nlohmann::json::object()}}, std::nullopt},
      {"whole number", {{"passphrase", {{"passphrase_time", 12}}}}, 12},
      {"whole number written as a fraction", {{"passphrase", {{"passphrase_time", 12.0}}}}, 12},
      {"fraction", {{"passphrase", {{"passphrase_time", 12.5}}}}, std::nullopt},
      {"boolean", {{"passphrase", {{"passphrase_time", true}}}}, std::nullopt},
  };
  signIn("2001");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = user("2001");
    // All cases share one account, so each round starts again from known values. Otherwise the 12
    // left by one case could pass for the result of the next, and an earlier passphrase could hide
    // a save that never happened.
    record->oldPassphraseTime = 5;
    record->newPassphraseTime = 5;
    record->passPhrase.reset();
    record->save();
    answerPassphraseWith(c.answer);
    const auto screen = openScreen(false, std::nullopt);
    submit(*screen, "secret words");
    record = user("2001");
    EXPECT_EQ(record->passPhrase, "secret words");
    EXPECT_EQ(record->oldPassphraseTime, c.time);
    EXPECT_EQ(record->newPassphraseTime, c.time);
    // The next round presents a new screen on the same root, so this one has to be gone first.
    closeIfShown();
  }
}

// A refused set must leave the person where they were: no passphrase on the record, the typed text
// still in the field and the screen still open for another try.
TEST_F(PassphraseScreenTest, SetFailureStoresNothingAndKeepsTheText) {
  signIn("2001");
  kelo.accounts().handle("POST", kPassphraseEndpoint, [](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.status = 400;
    response.body = R"({"status_code":400,"errors":[{"code":"Z121","message":"Invalid passphrase"}]})";
    return response;
  });
  const auto screen = openScreen(false, std::nullopt);
  submit(*screen, "secret words");
  EXPECT_FALSE(user("2001")->passPhrase);
  EXPECT_EQ(screen->fieldPassphrase.lock()->text(), "secret words");
  EXPECT_EQ(root->presentedViewController(), screen);
}

// Two accounts are signed in so that a passphrase stored on the wrong one shows up: 2001 is the
// sync account the screen is opened for, and 2002 must end without a passphrase.
TEST_F(PassphraseScreenTest, VerifyKeepsAnAcceptedPassphraseOnTheSyncAccountOnly) {
  signIn("2002");
  signInSyncAccount("2001", std::nullopt);
  seedServer("2001", {marker(), {"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"}});
  auto record = user("2001");
  // Accepting a passphrase copies the new time into the old one. The 77 set here is what
  // oldPassphraseTime is expected to hold at the end.
  record->newPassphraseTime = 77;
  record->save();
  const auto screen = openScreen(true, "2001");
  EXPECT_EQ(labelText(screen->labelHeading), text("Reenter_passphrase_heading"));
  EXPECT_EQ(screen->buttonSave.lock()->title(), text("Renter_passphrase_button_title"));
  EXPECT_FALSE(screen->buttonClearSecrets.lock()->isHidden());
  // The link reads as one: underlined, in the accent colour, with the screen's link attributes.
  const auto link = screen->buttonClearSecrets.lock()->attributedTitle();
  // These two are ASSERTs because the lines after them dereference the link and take its first
  // run.
  ASSERT_TRUE(link);
  EXPECT_EQ(link->string(), text("PVPassphrase_clear_and_reset"));
  ASSERT_EQ(link->runs().size(), 1u);
  EXPECT_EQ(link->runs().front().attributes, screen->yourAttributes);
  EXPECT_EQ(screen->yourAttributes.underline, true);
  EXPECT_EQ(screen->yourAttributes.foregroundColor, platform::ui::Color::named("PVPink"));

  submit(*screen, "wrong words");
  EXPECT_TRUE(toastShows("Invalid passphrase"));
  EXPECT_FALSE(user("2001")->passPhrase);
  EXPECT_EQ(screen->fieldPassphrase.lock()->text(), "wrong words");
  EXPECT_EQ(root->presentedViewController(), screen);

  // The second try uses the same screen, so a wrong passphrase must not leave it in a state that
  // blocks the right one.
  submit(*screen, kPassphrase);
  record = user("2001");
  EXPECT_EQ(record->passPhrase, kPassphrase);
  EXPECT_TRUE(record->hasPassphrase.value_or(false));
  EXPECT_EQ(record->oldPassphraseTime, 77);
  EXPECT_FALSE(user("2002")->passPhrase);
  EXPECT_FALSE(root->presentedViewController());
}

// A list the screen could not fetch says nothing of the passphrase: the person hears what failed,
// not that the passphrase is wrong, and nothing is kept.
TEST_F(PassphraseScreenTest, AListThatCouldNotBeFetchedIsNotCalledAWrongPassphrase) {
  struct Case {
    const char* name;
    // Brings on the failure. It is run once the screen is open, so that only the fetch behind the
    // passphrase check meets it.
    std::function<void()> cut;
    std::string told;
  };
  const Case cases[] = {
      {"offline",
       [] { platform::net::Reachability::setRoute(platform::net::Reachability::Status::notReachable); },
       "The Internet connection appears to be offline."},
      {"the server fails",
       [this] {
         // Replaces the list's GET answer with a 500. The message in its body, not a text of the
         // app's own, is what the person is expected to see.
         kelo.accounts().handle("GET", kTPSecretPath, [](const localkelo::RecordedRequest&) {
           localkelo::Response response;
           response.status = 500;
           response.body = R"({"status_code":500,"errors":[{"code":"Z500","message":"Try again later"}]})";
           return response;
         });
       },
       "Try again later"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signInSyncAccount("2001", std::nullopt);
    seedServer("2001", {marker(), {"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"}});
    // Each round looks for its own message and for the absence of another, so toasts left from
    // earlier must not count.
    clearToasts();
    const auto screen = openScreen(true, "2001");
    // The phone's route is the process's: back online whatever the case ends with.
    const struct RouteBack {
      ~RouteBack() { platform::net::Reachability::reset(); }
    } routeBack;
    // By now routeBack exists, so its destructor resets the route even when an ASSERT below
    // returns early from the test.
    c.cut();
    ui::ScreenDriver driver;
    ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldPassphrase"), kPassphrase));
    ASSERT_TRUE(driver.tap(ui::ViewQuery::title(text("Renter_passphrase_button_title"))));
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
    EXPECT_TRUE(toastShows(c.told)) << ::testing::PrintToString(toastTexts());
    EXPECT_FALSE(toastShows("Invalid passphrase"));
    EXPECT_FALSE(user("2001")->passPhrase);
    EXPECT_EQ(root->presentedViewController(), screen);
    closeIfShown();
  }
}

// A phone of its own while it lives: its device directory, key pair and push token.
class OtherPhone {
 public:
  // The directory is created first, in the initializer list; only then are the key reference and
  // token, which outlive any one phone, switched over. At most one such phone should live at a
  // time, since two would share that state.
  explicit OtherPhone(const std::string& pushToken)
      : directory_(std::make_unique<platform::TemporaryDeviceDirectory>()) {
    keyvant::KeyPairViewController::resetClassPrivateKeyRef();
    keyvant::PVUtil::shared()->setDeviceToken(pushToken);
  }
  ~OtherPhone() {
    // Nothing of this phone's may still be writing into its directory.
    EXPECT_TRUE(platform::IdleCondition::await(std::chrono::seconds(60)));
    // The directory goes before the key reference is reset, so the reset cannot leave a reference
    // into the old phone. The wait above is an EXPECT, so this clean-up runs even after a timeout.
    directory_.reset();
    keyvant::KeyPairViewController::resetClassPrivateKeyRef();
    keyvant::PVUtil::shared()->setDeviceToken(servicestest::kPushToken);
  }
  OtherPhone(const OtherPhone&) = delete;
  OtherPhone& operator=(const OtherPhone&) = delete;

 private:
  // Held by pointer so that the destructor can drop it at a chosen point, between the wait and the
  // reset of the key reference.
  std::unique_ptr<platform::TemporaryDeviceDirectory> directory_;
};

// A phone whose sync account holds no passphrase yet: the passphrase the server's list accepts
// starts a sync under it at once, with no further tap, and another phone gets the codes back with
// it alone.
TEST_F(PassphraseScreenTest, AnAcceptedPassphraseSyncsUnderItAndAnotherPhoneRestoresTheCodesWithIt) {
  const std::vector<ServerEntry> deviceEntries = {{"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"},
                                                  {"Sea", "GEZDGNBVGY3TQOJQ", "me@sea.test"}};
  const ServerEntry mail = {"Mail", "MFRGGZDFMZTWQ2LK", "me@mail.test"};
  struct Case {
    const char* name;
    std::string kuid;
    std::vector<ServerEntry> onServer;
    std::vector<ServerEntry> afterSync;
  };
  // The merged list keeps the server's own entries first, adds the phone's after them and ends
  // with the marker. In the second case, marker and Mail on the server plus Bank and Sea on the
  // phone give Mail, Bank, Sea, marker.
  const Case cases[] = {
      {"no list on the server", "2001", {}, {deviceEntries[0], deviceEntries[1], marker()}},
      {"a list made under the typed passphrase",
       "2002",
       {marker(), mail},
       {mail, deviceEntries[0], deviceEntries[1], marker()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // This phone is destroyed at the end of the block, before the second is made, so whatever
      // the second one shows can only have come from the server.
      const OtherPhone first(servicestest::kPushToken);
      signInSyncAccount(c.kuid, std::nullopt);
      if (!c.onServer.empty()) seedServer(c.kuid, c.onServer);
      for (const auto& shown : deviceEntries)
        ASSERT_TRUE(store().addAuthSecret(entry(*shown.issuer, *shown.secret, *shown.label, true)));

      const auto screen = openScreen(true, c.kuid);
      // No sync is asked for here: submit waits until the app is idle, so the sync that the
      // accepted passphrase starts has finished by the checks below.
      submit(*screen, kPassphrase);
      EXPECT_FALSE(root->presentedViewController());
      EXPECT_EQ(user(c.kuid)->passPhrase, kPassphrase);
      EXPECT_EQ(serverEntries(c.kuid), c.afterSync);
      EXPECT_TRUE(defaults().object("LastSyncedTime"));
      closeIfShown();
    }
    const OtherPhone second("0b0b0b0b");
    signIn(c.kuid, true, "0b0b0b0b", "dt-b-" + c.kuid);
    // Names the account to sync with on the second phone, whose defaults do not carry over the
    // first phone's choice.
    defaults().set(c.kuid, "PreferredSyncAccountKUID");
    const auto screen = openScreen(true, c.kuid);
    // By now the server holds a list in both cases, so a wrong passphrase can be told apart and
    // must be refused before the right one is tried on the same screen.
    submit(*screen, "wrong words");
    EXPECT_TRUE(toastShows("Invalid passphrase"));
    EXPECT_EQ(root->presentedViewController(), screen);
    submit(*screen, kPassphrase);
    EXPECT_FALSE(root->presentedViewController());
    std::vector<ServerEntry> restored;
    for (const auto& code :
         store().getAllAuthSecrets().value_or(keyvant::AuthenticatorDataHandler::Secrets{}))
      restored.push_back({code->issuer, code->secret, code->email});
    // The marker closes the server's list but is not a code, so it is dropped before comparing
    // with the phone. Order counts too: the second case expects Mail, Bank, Sea.
    auto expected = c.afterSync;
    expected.pop_back();
    EXPECT_EQ(restored, expected);
    // Restoring only reads: the server's list must come out the same as the first phone left it.
    EXPECT_EQ(serverEntries(c.kuid), c.afterSync);
  }
}

// A new phone restoring its backup: the list it returns to shows the restored codes at once, and
// still shows them after a turn to another tab.
TEST_F(PassphraseScreenTest, ARestoredBackupShowsInTheListAtOnce) {
  signInSyncAccount("2001", std::nullopt);
  defaults().set(true, "AuthSyncEnable");
  seedServer(
      "2001",
      {marker(), {"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"}, {"Mail", "MFRGGZDFMZTWQ2LK", "me@mail.test"}});
  openListInStack<keyvant::PVAuthenticatorTableViewController>("PVAuthenticatorTableViewController");
  ui::ScreenDriver driver;
  // Matches a visible text as a whole, not a part of it.
  const auto shows = [&](const std::string& text) {
    const auto texts = driver.visibleTexts();
    return std::ranges::find(texts, text) != texts.end();
  };
  // The list must start out empty, or the codes seen later would prove nothing about the restore.
  ASSERT_TRUE(shows(text("PV_authenticator_empty_title"))) << ui::ScreenRenderer::render(*window);

  const auto sync = driver.tap(ui::ViewQuery::title("Sync"));
  ASSERT_TRUE(sync) << sync.failureReason() << ui::ScreenRenderer::render(*window);
  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldPassphrase"), kPassphrase));
  const auto save = driver.tap(ui::ViewQuery::title(text("Renter_passphrase_button_title")));
  ASSERT_TRUE(save) << save.failureReason() << ui::ScreenRenderer::render(*window);
  // Waits for the passphrase screen to leave the top before waiting for idle, because what follows
  // looks at the list underneath it.
  ASSERT_TRUE(pumpUntil(
      [&] { return !std::dynamic_pointer_cast<PVPassphraseViewController>(driver.topMostScreen()); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  closeHints();
  // The first round checks the list as the restore left it. The turn to the home tab and back at
  // the end of that round sets up the second, which repeats the same checks.
  for (const char* moment : {"after Continue", "after a turn to another tab"}) {
    SCOPED_TRACE(moment);
    EXPECT_TRUE(shows("me@bank.test")) << ui::ScreenRenderer::render(*window);
    EXPECT_TRUE(shows("me@mail.test"));
    EXPECT_FALSE(shows(text("PV_authenticator_empty_title")));
    ASSERT_TRUE(driver.tapTab(text("Tab_home")));
    drainMain();
    ASSERT_TRUE(driver.tapTab(text("Tab_authenticator")));
    drainMain();
  }
  EXPECT_TRUE(toastTexts().empty()) << ::testing::PrintToString(toastTexts());
}

// A new phone restoring a backup larger than it holds: the passphrase is right and kept, and the
// screen it closes to says that nothing came back and why; the backup stays as it was.
TEST_F(PassphraseScreenTest, ARestorePastTheBoundSaysWhyNothingCameBack) {
  signInSyncAccount("2001", std::nullopt);
  defaults().set(true, "AuthSyncEnable");
  // One secret past the bound, with the marker added on top; the marker is not a secret. The bound
  // counts secrets, not rows: a full backup with one secret under a second name still restores.
  auto backup = numberedEntries(keyvant::TPSecretList::kMaximumEntries + 1);
  backup.insert(backup.begin(), marker());
  seedServer("2001", backup);
  // Taken as the server's own records, so the comparison at the end covers more than the names and
  // secrets in them.
  const auto before = server().tpSecrets().list("2001");
  openListInStack<keyvant::PVAuthenticatorTableViewController>("PVAuthenticatorTableViewController");

  ui::ScreenDriver driver;
  const auto sync = driver.tap(ui::ViewQuery::title("Sync"));
  ASSERT_TRUE(sync) << sync.failureReason() << ui::ScreenRenderer::render(*window);
  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldPassphrase"), kPassphrase));
  const auto save = driver.tap(ui::ViewQuery::title(text("Renter_passphrase_button_title")));
  ASSERT_TRUE(save) << save.failureReason() << ui::ScreenRenderer::render(*window);
  const std::string why =
      "Your backup holds more than 1000 secrets, more than this phone can show. It was not synced and is "
      "kept as it is.";
  // The reason comes as an alert, not a toast, and is waited for because it follows the fetch. It
  // has to be dismissed before the test can look at which screen is on top.
  ASSERT_TRUE(pumpUntil([&] { return alertSays(why); })) << ui::ScreenRenderer::render(*window);
  ASSERT_TRUE(driver.tapAlertAction("OK"));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_FALSE(driver.topMostScreen() &&
               std::dynamic_pointer_cast<PVPassphraseViewController>(driver.topMostScreen()));
  EXPECT_EQ(user("2001")->passPhrase, kPassphrase);
  EXPECT_EQ(server().tpSecrets().list("2001"), before);
  // The store is expected to have no list at all, not an empty one, and no sync time is recorded:
  // a refused restore does not count as a sync.
  EXPECT_FALSE(store().getAllAuthSecrets());
  EXPECT_FALSE(defaults().object("LastSyncedTime"));
}

TEST_F(PassphraseScreenTest, VerifyWithoutAnAccountStoresNothing) {
  signInSyncAccount("2001", std::nullopt);
  // The screen is given no account, then one that is not signed in. Both must fail in the same
  // way, even though the passphrase typed is the one the other tests see accepted.
  const std::optional<std::string> kuids[] = {std::nullopt, "9999"};
  for (const auto& kuid : kuids) {
    SCOPED_TRACE(kuid.value_or("none"));
    const auto screen = openScreen(true, kuid);
    submit(*screen, kPassphrase);
    EXPECT_TRUE(toastShows(text("PVPassphrase_failure")));
    // The screen must not fall back on the signed-in sync account when its own kuid leads nowhere.
    EXPECT_FALSE(user("2001")->passPhrase);
    EXPECT_EQ(root->presentedViewController(), screen);
    closeIfShown();
  }
}

TEST_F(PassphraseScreenTest, ClearAndResetDeletesTheServerListThenSetsANewPassphrase) {
  signInSyncAccount("2001", std::nullopt);
  seedServer("2001", {{"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"}});
  const auto screen = openScreen(true, "2001");
  // Leaves text in the field so that the emptied field after the reset can be told from one that
  // was never filled.
  screen->fieldPassphrase.lock()->setText("forgotten");
  screen->clearSecretsAndResetPassphrase();
  drainMain();
  const auto popUp = std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen->presentedViewController());
  ASSERT_TRUE(popUp);
  EXPECT_EQ(labelText(popUp->labelTitle), text("Delete_Auth_secrets_title"));
  EXPECT_EQ(labelText(popUp->labelSubtitle), text("Delete_Auth_secrets_subtitle"));
  // Cancelling must change nothing: the list keeps its one entry and the screen stays in verify
  // mode. The same request is then made again and confirmed.
  ASSERT_TRUE(tapButtonOf(*popUp, text("Common_cancel")));
  EXPECT_EQ(serverEntries("2001")->size(), 1u);
  EXPECT_TRUE(screen->verifyPassphrase);

  screen->clearSecretsAndResetPassphrase();
  drainMain();
  ASSERT_TRUE(tapButtonOf(
      *std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen->presentedViewController()),
      text("Common_proceed")));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  // A list that is gone and one that is empty both count as cleared.
  EXPECT_FALSE(serverEntries("2001").value_or(std::vector<ServerEntry>{}).size());
  EXPECT_FALSE(screen->verifyPassphrase);
  EXPECT_EQ(screen->fieldPassphrase.lock()->text(), "");
  expectSetModeTexts(*screen);

  // The screen was never reopened, so this submit goes through the mode it was switched to: the
  // text is set as a new passphrase on the server instead of being checked against a list.
  submit(*screen, "new words");
  EXPECT_EQ(user("2001")->passPhrase, "new words");
  EXPECT_TRUE(platform::crypto::Bcrypt::verify("new words", server().accounts().passphrase("2001")->hash));
}

}  // namespace
}  // namespace authenticatortest
