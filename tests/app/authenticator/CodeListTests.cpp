/*
 * Runs the signed-in and the guest code list on screen: loading, adding by scan or form, the row
 * menu, deletion, coach marks and sync. A typical test stores entries, opens a list by scene name,
 * acts on it, and checks the screen and the store together. A list reads the store when it loads,
 * so a test that changes the store afterwards calls reloadCodes before it expects new rows. The
 * table-driven tests run their cases on one device, and so set up or clear the state a case
 * depends on.
 */
#include <gtest/gtest.h>

#include "app/Authenticator/PVAuthManualEntryViewController.h"
#include "app/Authenticator/PVAuthenticatorTableViewController.h"
#include "app/Authenticator/PVGuestAuthViewController.h"
#include "app/Authenticator/PVPassphraseViewController.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/KAEventType.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/Utils/UnicodeText.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/app/authenticator/CodeListFixture.h"

namespace authenticatortest {
namespace {

using keyvant::AuthCodeListController;
using keyvant::PVAuthenticatorTableViewController;
using keyvant::PVGuestAuthViewController;
namespace ui = platform::ui;

constexpr const char* kSignedInListScene = "PVAuthenticatorTableViewController";
constexpr const char* kGuestListScene = "PVGuestAuthViewController";
const std::string kScannedOtpauthText = "otpauth://totp/Example:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Example";

// Both lists are opened as their common base type, so one body of checks can run on either.
class CodeListTest : public CodeListFixture {
 protected:
  std::shared_ptr<AuthCodeListController> openSignedIn() { return openList<AuthCodeListController>(kSignedInListScene); }
  std::shared_ptr<AuthCodeListController> openGuest() { return openList<AuthCodeListController>(kGuestListScene); }
  static bool showsEmptyState(AuthCodeListController& list) {
    return !list.viewEmptyState.lock()->isHidden() && list.tableAuthCodes.lock()->isHidden();
  }
  // Reads the rows the list holds in memory, not the store, so it shows what the last load took
  // in. An unset secret reads as empty text.
  static std::vector<std::string> secretsOf(const AuthCodeListController& list) {
    std::vector<std::string> secrets;
    for (const auto& entry : list.secretObjectsArray) secrets.push_back(entry->secret.value_or(""));
    return secrets;
  }
  template <class Screen>
  std::shared_ptr<Screen> presented() const {
    // Null when nothing is presented and also when another kind of screen is, so a true result
    // proves the type too.
    return std::dynamic_pointer_cast<Screen>(root->presentedViewController());
  }
  // Makes new records at each call, so a test can reorder or extend the result without touching
  // what it stored earlier.
  static std::vector<std::shared_ptr<keyvant::PVAuthenticatorSecret>> bankAndMail() {
    return {entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"), entry("Mail", "MZXW6YTBOI", "m@mail.test")};
  }
};

// Which view takes the tap that opens the add sheet, by load state.
enum class AddTap { none, emptyState, anywhere };

TEST_F(CodeListTest, LoadStatesFollowTheStoreAndTheRecordsSecrets) {
  struct Case {
    const char* name;
    const char* scene;
    bool signedIn;
    std::optional<std::string> stored;  // the store's item as text
    bool recordSecrets;
    bool alreadyMigrated;
    std::vector<std::string> rows;
    // Also decides what must be visible: none means the table is shown and the empty state hidden,
    // the other two the reverse.
    AddTap addTap;
    bool storeRefusesWrites = false;
  };
  const std::string list = R"([{"issuer":"Bank","secret":"JBSWY3DPEHPK3PXP","email":"me@bank.test"}])";
  // A stored empty list and a missing item both show the empty state, but differ in the tap: the
  // first takes it on the whole view, the second on the empty-state view. Secrets left on a record
  // that was migrated before give a visible table without rows.
  const Case cases[] = {
      {"entries", kSignedInListScene, true, list, false, false, {"JBFHX9CSUMMI2IFV"}, AddTap::none},
      {"empty list", kSignedInListScene, true, "[]", false, false, {}, AddTap::anywhere},
      {"nothing stored", kSignedInListScene, true, std::nullopt, false, false, {}, AddTap::emptyState},
      {"nobody signed in", kGuestListScene, false, std::nullopt, false, false, {}, AddTap::emptyState},
      {"secrets on the record", kSignedInListScene, true, std::nullopt, true, false, {"GEZDGNBVGY3TQOJQ"}, AddTap::none},
      {"guest, secrets on the record", kGuestListScene, true, std::nullopt, true, false, {"GEZDGNBVGY3TQOJQ"},
       AddTap::none},
      {"secrets on the record, migrated before", kSignedInListScene, true, std::nullopt, true, true, {}, AddTap::none},
      // The account record saves while the store refuses the migrated list.
      {"secrets on the record, store write fails", kSignedInListScene, true, std::nullopt, true, false, {},
       AddTap::emptyState, true},
  };
  // The write fault is global to the process. The destructor lifts it however the test ends, so
  // later tests can write again.
  struct WriteFaultCleared {
    ~WriteFaultCleared() { platform::security::Keychain::setWriteFault({}); }
  } cleared;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifted before the item is cleared, because the clearing goes through the same keychain.
    platform::security::Keychain::setWriteFault({});
    storeText(std::nullopt);
    defaults().set(c.alreadyMigrated, "SecretsMigrated");
    if (c.stored) storeText(c.stored);
    if (c.signedIn) {
      signIn("2001");
      const auto user = keyvant::PVUserHandler::shared()->getCurrentUser();
      // Emptied before the case adds its own secret, and saved afterwards, so the list finds
      // exactly what the case asks for.
      user->tpAuthenticatorSecrets.reset();
      if (c.recordSecrets) user->addAuthSecret(entry("Old", "GEZDGNBVGY3TQOJQ", "old@x.test"));
      user->save();
    }
    if (c.storeRefusesWrites) {
      // Installed after the set-up above, so that it hits the list's own writes. Matching on the
      // account name lets other items through.
      platform::security::Keychain::setWriteFault([](const platform::security::KeychainAttributes& item) {
        return item.account == "PVAuthenticatorSecrets_key" ? platform::security::errSecIO
                                                             : platform::security::errSecSuccess;
      });
    }
    const auto shown = std::dynamic_pointer_cast<AuthCodeListController>(instantiate(c.scene));
    showInTabs(shown);
    EXPECT_EQ(secretsOf(*shown), c.rows);
    EXPECT_EQ(shown->tableAuthCodes.lock()->isHidden(), c.addTap != AddTap::none);
    EXPECT_EQ(shown->viewEmptyState.lock()->isHidden(), c.addTap == AddTap::none);
    // The gesture recogniser moves between views with the load state, so the view it is attached
    // to tells where a tap counts.
    const auto tapView = shown->emptyStateTapGesture->view();
    if (c.addTap == AddTap::anywhere) {
      EXPECT_EQ(tapView, shown->view());
    }
    if (c.addTap == AddTap::emptyState) {
      EXPECT_EQ(tapView, shown->viewEmptyState.lock());
    }
    if (c.addTap != AddTap::none) {
      EXPECT_TRUE(shown->labelPullDown.lock()->isHidden());
    }
    if (c.recordSecrets) {
      // The record keeps its secrets until the store holds them, and the migration runs once.
      const auto user = keyvant::PVUserHandler::shared()->getCurrentUser();
      // The record is emptied just when the migration ran and the store took the list. Migrated
      // before, or refused by the store, it keeps its secret, so no copy is lost.
      EXPECT_EQ(user->tpAuthenticatorSecrets->empty(), !c.alreadyMigrated && !c.storeRefusesWrites);
      EXPECT_TRUE(defaults().boolForKey("SecretsMigrated"));
    }
    // The user object outlives the case; without this its secrets would reach the next one.
    if (c.signedIn) keyvant::PVUserHandler::shared()->getCurrentUser()->tpAuthenticatorSecrets.reset();
  }
}

TEST_F(CodeListTest, TapOnTheEmptyStateOpensTheTitledAddSheet) {
  const auto list = openGuest();
  ASSERT_TRUE(list->emptyStateTapGesture->recognizeTap(list->viewEmptyState.lock(), {5, 100}));
  drainMain();
  const auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->optionsTitle, text("PV_authenticator_AddAuthenticator"));
  EXPECT_EQ(sheet->options,
            (std::vector<std::string>{text("PV_authenticator_ScanSecrets"), text("PV_authenticator_ManualEntry")}));
  // Option 0 scans and option 1 opens the form. Going through the form leaves one event, and
  // opening the sheet leaves none.
  chooseSheetOption(1);
  EXPECT_TRUE(presented<keyvant::PVAuthManualEntryViewController>());
  EXPECT_EQ(events->events, (std::vector<int>{static_cast<int>(keyvant::KAEventType::TPA_VIEW_ADD_TPA_MANUAL_ENTRY_CLICKED)}));
}

// A guest who has codes adds more through the navigation bar's add button, as the signed-in list.
TEST_F(CodeListTest, GuestAddsMoreCodesFromTheNavigationBar) {
  storeEntries(bankAndMail());
  // The guest has seen the list's coach marks, which would cover the bars.
  defaults().set(true, "Coach_GuestTPAuth_Tap");
  defaults().set(true, "Coach_GuestTPAuth_LongPress");
  // The app's own guest shell instead of showInTabs, because the bar with the add button belongs
  // to it. root is set by hand to match.
  const auto shell = instantiate("PVGuestTabBarController");
  window->setRootViewController(shell);
  root = shell;
  drainMain();
  ui::ScreenDriver driver;
  const auto tab = driver.tap(ui::ViewQuery::title(text("Tab_authenticator")));
  ASSERT_TRUE(tab) << tab.failureReason() << ui::ScreenRenderer::render(*window);
  const auto add = driver.tap(ui::ViewQuery::title("Add"));
  ASSERT_TRUE(add) << add.failureReason() << ui::ScreenRenderer::render(*window);
  const auto sheet = std::dynamic_pointer_cast<keyvant::PVBottomSheetController>(shell->presentedViewController());
  ASSERT_TRUE(sheet);
  // The sheet has no title when opened from the bar; the one opened from the empty state has one.
  EXPECT_EQ(sheet->optionsTitle, "");
  sheet->didSelectRow(*sheet->tableOptions.lock(), {0, 1});
  drainMain();
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAuthManualEntryViewController>(shell->presentedViewController()));
}

// The layout's coach view stays hidden until its dismissal takes it away for good.
TEST_F(CodeListTest, CoachViewIsHiddenAndItsDismissalIsRemembered) {
  const auto list = openGuest();
  const auto coach = list->viewCoachMarks.lock();
  ASSERT_TRUE(coach);
  EXPECT_TRUE(coach->isHidden());
  EXPECT_EQ(coach->superview(), list->view());
  EXPECT_TRUE(list->shouldShowCoachMarks);
  list->dismissCoackMarks();
  // Dismissal takes the view out of the hierarchy instead of hiding it again.
  EXPECT_FALSE(coach->superview());
  EXPECT_FALSE(list->shouldShowCoachMarks);
  EXPECT_TRUE(defaults().boolForKey("AuthCoachMarksShown"));
  // A newly made list reads the stored flag, so the dismissal holds beyond the list it was made
  // on.
  EXPECT_FALSE(openGuest()->shouldShowCoachMarks);
}

// Rows slide in and fade in, each after its row's delay, only while the list is first shown.
TEST_F(CodeListTest, RowsEnterAnimatedOnce) {
  storeEntries(bankAndMail());
  // The log is shared, so it is emptied before the list opens; what it then holds comes from these
  // rows.
  ui::AnimationLog::shared().clear();
  const auto list = openGuest();
  std::vector<double> delays;
  for (const auto& record : ui::AnimationLog::shared().records()) delays.push_back(record.delay);
  // Two rows with two animations each, the slide and the fade: 0 and 0 for the first row, 0.05 and
  // 0.05 for the second.
  EXPECT_EQ(delays, (std::vector<double>{0, 0, 0.05, 0.05}));
  // Set by hand to end the first showing; the reload that follows must draw the rows without
  // animation.
  list->tableShown = true;
  ui::AnimationLog::shared().clear();
  list->reloadCodes();
  EXPECT_TRUE(ui::AnimationLog::shared().records().empty());
}

TEST_F(CodeListTest, LastSyncedTextIsReadAtEachLoadOnly) {
  signIn("2001");
  const auto list = openList<PVAuthenticatorTableViewController>(kSignedInListScene);
  EXPECT_TRUE(list->labelPullDown.lock()->isHidden());
  storeEntries(bankAndMail());
  list->reloadCodes();
  // Entries alone do not give a text: with no sync time stored yet, the label is empty.
  EXPECT_EQ(labelText(list->labelPullDown), "");

  defaults().set(clock->nowMilliseconds(), "LastSyncedTime");
  list->reloadCodes();
  const auto justNow = labelText(list->labelPullDown);
  EXPECT_EQ(justNow, text("PV_authenticator_pullDown") + "Just now");
  EXPECT_FALSE(list->labelPullDown.lock()->isHidden());
  // Five minutes on, the label still says what it said at the last load; the reload below is what
  // brings it up to date.
  advance(std::chrono::minutes(5));
  EXPECT_EQ(labelText(list->labelPullDown), justNow);
  list->reloadCodes();
  EXPECT_NE(labelText(list->labelPullDown), justNow);
  // rfind with position 0 tests for a prefix: the age has changed, the wording in front of it has
  // not.
  EXPECT_EQ(labelText(list->labelPullDown).rfind(text("PV_authenticator_pullDown"), 0), 0u);
}

TEST_F(CodeListTest, RowsAreRedrawnEverySecondOfTheManualClock) {
  storeEntries(bankAndMail());
  // Within the last second of a 30-second window: the redraw comes when the next one starts.
  clock->setMilliseconds(1'700'000'039'400);
  const auto list = openGuest();
  const auto before = shownCode(*list, 0);
  ASSERT_TRUE(before && !before->empty());
  // The window ends at 1,700,000,040 seconds, a multiple of 30. From 39.4 the clock goes to
  // 39.999, still the old code, and one more millisecond brings the new one.
  advance(std::chrono::milliseconds(599));
  EXPECT_EQ(shownCode(*list, 0), before);
  advance(std::chrono::milliseconds(1));
  const auto next = shownCode(*list, 0);
  EXPECT_NE(next, before);
  // A reload replaces the timer and the rows still follow the clock.
  list->reloadCodes();
  // Again one second before a boundary, since 1,700,000,070 is the next multiple of 30, so a
  // single tick must change the code.
  clock->setMilliseconds(1'700'000'069'000);
  advance(std::chrono::seconds(1));
  EXPECT_NE(shownCode(*list, 0), next);
}

TEST_F(CodeListTest, TappingARowCopiesItsCodeWithoutBlanks) {
  // The second secret contains characters outside base32, so its row has no code to copy.
  storeEntries({entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"), entry("Odd", "1!8", "x@y.test")});
  const auto list = openGuest();
  const auto table = list->tableAuthCodes.lock();
  const auto code = shownCode(*list, 0).value();
  list->didSelectRow(*table, {0, 0});
  // The shown code has a blank at index 3, so the expected text joins the first three characters
  // to those from index 4 on.
  EXPECT_EQ(ui::Pasteboard::general().string(), code.substr(0, 3) + code.substr(4));
  EXPECT_TRUE(toastShows("Code copied to clipboard"));

  list->didSelectRow(*table, {0, 1});
  // A row without a code leaves the pasteboard empty, so the code copied before cannot be mistaken
  // for this row's.
  EXPECT_FALSE(ui::Pasteboard::general().string());
}

TEST_F(CodeListTest, ScannedTextsAddOrAreRefused) {
  struct Case {
    std::string text;
    bool added;
    // Whether the list reads the store again after the scan, which can happen without an add.
    bool reloads;
  };
  // Empty text is refused but still reloads, unlike the other refusals. "Secret" with a capital is
  // not accepted as the name of the parameter.
  const Case cases[] = {
      {"", false, true},
      {"https://example.com/path", false, false},
      {"otpauth://totp/x?Secret=JBFHX9CSUMMI2IFV", false, false},
      {kScannedOtpauthText, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    storeText(std::nullopt);
    clearToasts();
    const auto list = openGuest();
    // The list opened on an empty store, so the row count tells the outcomes apart: 0 for no
    // reload, 1 for a reload without an add, 2 for an added code.
    storeEntries({entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test")});  // seen by a reload only
    list->didScanQRCodeWithSecret(c.text);
    drainMain();
    EXPECT_EQ(toastShows("New secret added"), c.added);
    EXPECT_EQ(toastShows(text("PV_authenticator_scan_failure")), !c.added);
    EXPECT_EQ(list->secretObjectsArray.size(), c.reloads ? (c.added ? 2u : 1u) : 0u);
  }
}

// Only texts whose codes the rows can show are stored: a counter-based type, or an algorithm,
// digits or period the generator cannot make, would be stored as added and never show a usable code.
TEST_F(CodeListTest, AScannedTextIsTakenOnlyWhenItsRowCanShowItsCodes) {
  struct Case {
    const char* name;
    // Appended to a complete key text, so a case changes just the settings it names.
    std::string query;
    bool added;
    std::string type = "totp";
  };
  // The cases sit on both sides of the limits: periods 1 and 300 pass while 0 and 301 fail, and
  // digits 6 and 8 pass while 5 and 9 fail. The type may be in capitals, but the algorithm may not
  // be in small letters.
  const Case cases[] = {
      {"plain", "", true},
      {"longest period, most digits, SHA512", "&period=300&digits=8&algorithm=SHA512", true},
      {"fewest digits, MD5", "&digits=6&algorithm=MD5&period=1", true},
      {"type in capitals", "", true, "TOTP"},
      {"counter based", "&counter=4", false, "hotp"},
      {"unknown type", "", false, "motp"},
      {"period 0", "&period=0", false},
      {"negative period", "&period=-30", false},
      {"period past the range", "&period=301", false},
      {"no number for the period", "&period=soon", false},
      {"0 digits", "&digits=0", false},
      {"5 digits", "&digits=5", false},
      {"9 digits", "&digits=9", false},
      {"10 digits", "&digits=10", false},
      {"unknown algorithm", "&algorithm=SHA3-256", false},
      {"algorithm in small letters", "&algorithm=sha1", false},
  };
  ui::ScreenDriver screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeText(std::nullopt);
    clearToasts();
    const auto list = openGuest();
    // Starts at the empty state's text, so the case goes through sheet, scanner and camera and not
    // straight to the scan callback.
    const auto add = screen.tap(ui::ViewQuery::text(text("PV_authenticator_empty_title")));
    ASSERT_TRUE(add) << add.failureReason() << ui::ScreenRenderer::render(*window);
    drainMain();
    scanFromAddSheet("otpauth://" + c.type + "/Bank:me@bank.test?secret=JBFHX9CSUMMI2IFV&issuer=Bank" +
                     c.query);
    EXPECT_EQ(toastShows("New secret added"), c.added);
    // The secret is there: a refusal says the code's settings are what the rows cannot follow.
    EXPECT_FALSE(toastShows(text("PV_authenticator_scan_failure")));
    EXPECT_EQ(toastShows("This QR code's settings are not supported"), !c.added);
    const auto stored = store().getAllAuthSecrets();
    // A refused scan leaves no item at all, so nullopt counts as zero.
    EXPECT_EQ(stored ? stored->size() : 0u, c.added ? 1u : 0u);
    if (c.added) {
      // Being stored is not enough: the row has to show a code for the settings just taken.
      const auto code = shownCode(*list, 0);
      EXPECT_TRUE(code && !code->empty());
    }
  }
}

TEST_F(CodeListTest, ScanTheStoreRefusesIsReportedAsAFailure) {
  for (const auto* scene : {kSignedInListScene, kGuestListScene}) {
    SCOPED_TRACE(scene);
    // Text that does not parse shows as the empty state, but an add must not write over it, and
    // that makes the save fail.
    storeText("not a list");
    clearToasts();
    showInTabs(instantiate(scene));
    const auto add = ui::ScreenDriver().tap(ui::ViewQuery::text(text("PV_authenticator_empty_title")));
    ASSERT_TRUE(add) << add.failureReason() << ui::ScreenRenderer::render(*window);
    drainMain();
    scanFromAddSheet(kScannedOtpauthText);
    EXPECT_FALSE(toastShows("New secret added"));
    // The text held a secret: what failed is keeping it.
    EXPECT_FALSE(toastShows(text("PV_authenticator_scan_failure")));
    EXPECT_TRUE(toastShows("The code could not be saved. Please try again."));
    // Still unreadable: the refused add has not replaced the text with a fresh list.
    EXPECT_FALSE(store().getAllAuthSecrets());
  }
}

TEST_F(CodeListTest, LongPressOnARowOffersEditAndDeleteUnderItsNames) {
  // Has neither issuer nor email. The menu's title keeps its punctuation around the missing names
  // and comes out as " ( )".
  auto bare = std::make_shared<keyvant::PVAuthenticatorSecret>();
  bare->secret = "MZXW6YTBOI";
  storeEntries({entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"), bare});
  const auto list = openGuest();
  const std::pair<int, std::string> cases[] = {{0, "Bank (me@bank.test )"}, {1, " ( )"}};
  for (const auto& [row, title] : cases) {
    ASSERT_TRUE(longPressRow(*list, row));
    const auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->optionsTitle, title);
    EXPECT_EQ(sheet->options,
              (std::vector<std::string>{text("PV_authenticator_edit_title"), text("PV_authenticator_delete_title")}));
    EXPECT_EQ(sheet->arrayImages, (std::vector<std::string>{"tpa_edit", "tpa_delete"}));
    closeIfShown();
  }
  // Below the last row: no menu.
  const auto below = list->tableAuthCodes.lock()->rectForRow({0, 1})->maxY() + 20;
  // 20 points under the last row's lower edge, still measured in the table's coordinates.
  longPressAt(*list, {10, below});
  EXPECT_FALSE(shownSheet());
}

TEST_F(CodeListTest, AddActionAfterAnUnansweredRowMenuOpensTheAddChoices) {
  storeEntries(bankAndMail());
  const auto list = openGuest();
  // The menu is closed without a choice. If the list still took the next sheet for a row menu,
  // option 0 would edit Bank instead of scanning.
  ASSERT_TRUE(longPressRow(*list, 0));
  closeIfShown();
  list->dummyButtonAddCode();
  drainMain();
  ASSERT_TRUE(shownSheet());
  EXPECT_EQ(shownSheet()->optionsTitle, "");
  chooseSheetOption(0);
  EXPECT_TRUE(presented<keyvant::PVAuthCodeScanQRViewController>());
  // Both entries are still there, so the choice did not act on the row pressed earlier.
  EXPECT_EQ(store().getAllAuthSecrets()->size(), 2u);
}

// The row menu acts on the entry it was opened for, even when the list changed in between.
TEST_F(CodeListTest, RowMenuFindsItsEntryAgainAfterAReload) {
  storeEntries(bankAndMail());
  const auto list = openGuest();
  // Opened on Mail at row 1. The new entry in front then moves Mail to row 2, so acting by row
  // number would open Bank.
  ASSERT_TRUE(longPressRow(*list, 1));
  auto reordered = bankAndMail();
  reordered.insert(reordered.begin(), entry("New", "GEZDGNBVGY3TQOJQ", "n@new.test"));
  storeEntries(reordered);
  list->reloadCodes();
  // Option 0 of a row menu edits, and the form must carry Mail's secret.
  chooseSheetOption(0);
  const auto form = presented<keyvant::PVAuthManualEntryViewController>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->editMode);
  EXPECT_EQ(form->secret, "MZXW6YTBOI");
  closeIfShown();

  ASSERT_TRUE(longPressRow(*list, 2));
  // Mail leaves the store while its menu is open. Choosing delete then finds no entry, so no
  // pop-up appears and New stays.
  storeEntries({entry("New", "GEZDGNBVGY3TQOJQ", "n@new.test")});
  list->reloadCodes();
  chooseSheetOption(1);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(store().getAllAuthSecrets()->size(), 1u);
}

TEST_F(CodeListTest, DeletePopUpNamesTheEntryAndDeletesOnConfirmation) {
  // The issuer is reset after the record is made, so the pop-up has no name to use and says "this
  // account".
  auto bare = entry("", "MZXW6YTBOI", "m@mail.test");
  bare->issuer.reset();
  storeEntries({entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"), bare});
  const auto list = openGuest();
  closeHints();
  // Both pop-ups are cancelled, so the two entries are intact for the real deletion further down.
  for (const std::string name : {"Bank", "this account"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(longPressRow(*list, name == "Bank" ? 0 : 1));
    chooseSheetOption(1);
    const auto popUp = shownPopUp();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(labelText(popUp->labelTitle), text("PV_authenticator_delete_alert_title") + name);
    EXPECT_EQ(labelText(popUp->labelSubtitle), text("PV_authenticator_delete_alert_subtitle1") + name +
                                                   text("PV_authenticator_delete_alert_subtitle2") + name +
                                                   text("PV_authenticator_delete_alert_subtitle3"));
    ASSERT_TRUE(tapPopUpButton(text("Common_cancel")));
    drainMain();
  }
  EXPECT_EQ(store().getAllAuthSecrets()->size(), 2u);
  // The event belongs to the confirmed deletion; opening the menu and cancelling record nothing.
  EXPECT_TRUE(events->events.empty());

  ASSERT_TRUE(longPressRow(*list, 1));
  chooseSheetOption(1);
  // The button shows its word in capitals, so it has to be looked up that way.
  ASSERT_TRUE(tapPopUpButton(keyvant::UnicodeText::uppercased(text("Common_delete"))));
  drainMain();
  EXPECT_EQ(secretsOf(*list), (std::vector<std::string>{"JBFHX9CSUMMI2IFV"}));
  // The row is gone from the list, but the store keeps the record with its deletion mark.
  EXPECT_TRUE(store().getAuthObjectWithSecret("MZXW6YTBOI")->didDelete.value_or(false));
  EXPECT_EQ(events->events, (std::vector<int>{static_cast<int>(keyvant::KAEventType::TPA_VIEW_DELETE_TPA_CLICKED)}));
}

TEST_F(CodeListTest, CoachMarksRunOnceAndSetTheirListsFlags) {
  // Signed-in and guest list have separate flag pairs, so having seen one list's marks does not
  // silence the other's.
  const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
      {kSignedInListScene, {"Coach_TPAuth_Tap", "Coach_TPAuth_LongPress"}},
      {kGuestListScene, {"Coach_GuestTPAuth_Tap", "Coach_GuestTPAuth_LongPress"}},
  };
  storeEntries(bankAndMail());
  for (const auto& [scene, keys] : cases) {
    SCOPED_TRACE(scene);
    const auto list = std::dynamic_pointer_cast<AuthCodeListController>(instantiate(scene));
    showInTabs(list);
    auto& coach = *list->coachMarksController;
    ASSERT_TRUE(coach.isStarted());
    EXPECT_EQ(coach.currentMark()->hintText, text("Coach_TPAuth_tap_subtitle"));
    list->reloadCodes();  // a load while the marks are up starts nothing more
    // One asset for each of the two marks; a second start would have added more.
    EXPECT_EQ(list->coachMarksAssetsArray.size(), 2u);
    coach.next();
    EXPECT_EQ(coach.currentMark()->hintText, text("Coach_TPAuth_longPress_subtitle"));
    // Moving on to the second mark stores nothing yet. Both flags are set when the last mark is
    // passed.
    EXPECT_FALSE(defaults().boolForKey(keys.first));
    coach.next();
    EXPECT_FALSE(coach.isStarted());
    EXPECT_TRUE(defaults().boolForKey(keys.first));
    EXPECT_TRUE(defaults().boolForKey(keys.second));
    // With the flags set, a further load must not start the marks again.
    list->reloadCodes();
    EXPECT_FALSE(coach.isStarted());
  }
}

// What the signed-in list's sync action leads to.
enum class SyncStep { nothing, askPassphrase, askToProceed, sync, enableThenSync };

TEST_F(CodeListTest, SyncActionFollowsThePreferredAccountItsPassphraseAndTheSyncSwitch) {
  struct Case {
    const char* name;
    bool signedIn;
    // The account that sync is to use; it may name one that is not signed in, as "9999" does.
    std::optional<std::string> preferred;
    std::optional<std::string> passphrase;
    bool syncOn;
    SyncStep step;
  };
  // The signed-out case has to stay first: the later ones sign in and nothing signs out in
  // between. With "9999" preferred, the step follows the current account 2001. With none
  // preferred, the user is asked before anything is sent.
  const Case cases[] = {
      {"nobody signed in", false, std::nullopt, std::nullopt, true, SyncStep::nothing},
      {"preferred with passphrase", true, "2001", kPassphrase, true, SyncStep::sync},
      {"preferred with passphrase, sync off", true, "2001", kPassphrase, false, SyncStep::enableThenSync},
      {"preferred without passphrase", true, "2001", std::nullopt, true, SyncStep::askPassphrase},
      {"preferred signed out, current without passphrase", true, "9999", std::nullopt, true,
       SyncStep::askPassphrase},
      {"none preferred, current with passphrase", true, std::nullopt, kPassphrase, true, SyncStep::askToProceed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.signedIn) signInSyncAccount("2001", c.passphrase);
    if (c.preferred) {
      defaults().set(*c.preferred, "PreferredSyncAccountKUID");
    } else {
      defaults().removeObject("PreferredSyncAccountKUID");
    }
    defaults().set(c.syncOn, "AuthSyncEnable");
    const auto list = openList<PVAuthenticatorTableViewController>(kSignedInListScene);
    // Requests pile up over the cases, so a fetch is recognised by growth from this count.
    const auto fetchesBefore = tpsecretRequests().size();
    list->clickSync();
    drainMain();
    // For a signed-in user the preference ends as 2001, even while the pop-up or passphrase screen
    // is still waiting for an answer.
    EXPECT_EQ(defaults().stringForKey("PreferredSyncAccountKUID"),
              c.signedIn ? std::optional<std::string>("2001") : std::nullopt);
    const auto screen = presented<keyvant::PVPassphraseViewController>();
    EXPECT_EQ(bool(screen), c.step == SyncStep::askPassphrase);
    if (screen) {
      EXPECT_TRUE(screen->verifyPassphrase);
      EXPECT_EQ(screen->kuid, "2001");
    }
    const auto popUp = shownPopUp();
    EXPECT_EQ(bool(popUp), c.step == SyncStep::askToProceed);
    if (popUp) {
      EXPECT_EQ(labelText(popUp->labelTitle), text("PV_authenticator_sync_alert_title"));
      EXPECT_EQ(labelText(popUp->labelSubtitle), text("PV_authenticator_sync_alert_subtitle") + "2001@kelo.test");
    }
    const bool syncs = c.step == SyncStep::sync || c.step == SyncStep::enableThenSync;
    if (syncs) {
      // The fetch follows the click asynchronously; waiting for it first keeps the idle check from
      // passing before it has begun.
      ASSERT_TRUE(pumpUntil([&] { return tpsecretRequests().size() > fetchesBefore; }));
    }
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
    // Checked in both directions, so a step that should just ask must not have fetched behind the
    // question.
    EXPECT_EQ(tpsecretRequests().size() > fetchesBefore, syncs);
    // A sync turns the switch on when it was off; the other steps leave it alone.
    EXPECT_EQ(defaults().boolForKey("AuthSyncEnable"), c.syncOn || syncs);
    closeIfShown();
  }
}

// Proceed starts the two syncs; a sync the passphrase does not open asks for it again.
TEST_F(CodeListTest, ProceedSyncsAndAWrongPassphraseAsksForItAgain) {
  signInSyncAccount("2001", "another passphrase");
  // Without a preferred account the click asks to proceed first, and that is the pop-up answered
  // below.
  defaults().removeObject("PreferredSyncAccountKUID");
  defaults().set(true, "AuthSyncEnable");
  // The server needs a real entry besides the marker, so there is something the wrong passphrase
  // fails to open.
  seedServer("2001", {marker(), {"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"}});
  const auto list = openList<PVAuthenticatorTableViewController>(kSignedInListScene);
  list->clickSync();
  drainMain();
  ASSERT_TRUE(tapPopUpButton(text("Common_proceed")));
  ASSERT_TRUE(pumpUntil([&] { return bool(presented<keyvant::PVPassphraseViewController>()); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(toastShows("Invalid passphrase"));
  EXPECT_EQ(presented<keyvant::PVPassphraseViewController>()->kuid, "2001");
}

// A backup at the bound syncs; one more code on the phone would make a backup that every later
// sync and restore refuses, so Sync says so and writes nothing, and the phone keeps the new code.
TEST_F(CodeListTest, SyncNeverUploadsMoreThanTheBound) {
  signInSyncAccount("2001");
  defaults().set(true, "AuthSyncEnable");
  // The marker comes on top of the maximum: 1000 secrets make 1001 server entries, and the backup
  // still counts as within the bound.
  auto backup = numberedEntries(keyvant::TPSecretList::kMaximumEntries);
  backup.push_back(marker());
  seedServer("2001", backup);
  // The Sync item sits in a navigation bar, so the list has to be opened inside a stack.
  const auto list = openListInStack<PVAuthenticatorTableViewController>(kSignedInListScene);
  ui::ScreenDriver driver;
  // A failed assertion returns from this lambda alone; the test goes on to the checks after the
  // call.
  const auto tapSync = [&] {
    closeHints();
    const auto sync = driver.tap(ui::ViewQuery::title("Sync"));
    ASSERT_TRUE(sync) << sync.failureReason() << ui::ScreenRenderer::render(*window);
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  };
  tapSync();
  EXPECT_TRUE(toastTexts().empty()) << ::testing::PrintToString(toastTexts());
  // At the bound the sync succeeds, and the server's list reads the same as the one seeded.
  EXPECT_EQ(serverEntries("2001"), backup);
  EXPECT_EQ(store().getAllAuthSecrets()->size(), keyvant::TPSecretList::kMaximumEntries);
  const auto syncedAt = defaults().integerForKey("LastSyncedTime");

  const auto before = server().tpSecrets().list("2001");
  // The 1001st secret. It is stored as changed, so the next sync would have to upload it.
  ASSERT_TRUE(store().addAuthSecret(entry("Added", "MFRGGZDFMZTWQ2LK", "me@added.test", true)));
  // Moves the clock on, so a sync time written by mistake would differ from syncedAt.
  advance(std::chrono::minutes(5));
  tapSync();
  EXPECT_TRUE(alertSays("This phone and your backup hold more than 1000 secrets together, more than a backup "
                        "keeps. Nothing was synced: delete some and sync again."))
      << ui::ScreenRenderer::render(*window);
  EXPECT_TRUE(driver.tapAlertAction("OK"));
  // The server's list is compared whole, so even a partial upload or a rewrite of the same secrets
  // would show.
  EXPECT_EQ(server().tpSecrets().list("2001"), before);
  const auto added = store().getAuthObjectWithSecret("MFRGGZDFMZTWQ2LK");
  ASSERT_TRUE(added);
  // The mark has to survive the refused sync, since it is what makes a later one upload the code.
  EXPECT_TRUE(added->didChange.value_or(false));
  EXPECT_EQ(defaults().integerForKey("LastSyncedTime"), syncedAt);
}

TEST_F(CodeListTest, GuestSyncButtonLeadsToTheFirstTabAndHidesOnceTheListWasEmpty) {
  const auto list = openGuest();
  EXPECT_TRUE(list->buttonSync.lock()->isHidden());
  // The list was empty when it opened, and that keeps its button hidden even after entries arrive
  // and are reloaded. A list opened on stored entries shows it, as checked below.
  storeEntries(bankAndMail());
  list->reloadCodes();
  EXPECT_TRUE(list->buttonSync.lock()->isHidden());
  // Called directly, because the button is hidden here. The list is the second tab, so index 0
  // proves the switch.
  list->clickSync();
  EXPECT_EQ(tabs->selectedIndex(), 0u);

  const auto shown = openGuest();
  EXPECT_FALSE(shown->buttonSync.lock()->isHidden());
  EXPECT_TRUE(openSignedIn()->buttonSync.lock()->isHidden());
}

TEST_F(CodeListTest, GuestOpensTheScannerWithoutAskingForTheCamera) {
  const auto list = openGuest();
  list->addNewCode();
  drainMain();
  chooseSheetOption(0);
  EXPECT_TRUE(presented<keyvant::PVAuthCodeScanQRViewController>());
  EXPECT_EQ(events->events, (std::vector<int>{static_cast<int>(keyvant::KAEventType::TPA_VIEW_ADD_TPA_SCANQR_CLICKED)}));
}

// What the camera permission leads to when the signed-in list's scan option is chosen.
TEST_F(CodeListTest, SignedInScanAsksForTheCameraAndExplainsARefusal) {
  using platform::device::PermissionStatus;
  struct Case {
    const char* name;
    PermissionStatus status;
    bool userAllows;
    bool scanner;
    bool popUp;
  };
  // The pop-up is for a denial given earlier. A refusal given just now and a restricted camera
  // lead to neither scanner nor pop-up.
  const Case cases[] = {
      {"authorized", PermissionStatus::authorized, true, true, false},
      {"asked and allowed", PermissionStatus::notDetermined, true, true, false},
      {"asked and refused", PermissionStatus::notDetermined, false, false, false},
      {"denied before", PermissionStatus::denied, false, false, true},
      {"restricted", PermissionStatus::restricted, false, false, false},
  };
  signIn("2001");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the scan option is chosen, since that is when the permission is looked at.
    platform::device::DeviceProfile::update([&](platform::device::DeviceSettings& settings) {
      settings.camera.status = c.status;
      settings.camera.userAllows = c.userAllows;
    });
    const auto list = openSignedIn();
    list->addNewCode();
    drainMain();
    chooseSheetOption(0);
    if (c.scanner) {
      EXPECT_TRUE(pumpUntil([&] { return bool(presented<keyvant::PVAuthCodeScanQRViewController>()); }));
    }
    // The answer to the permission question arrives later, so the checks that nothing is shown
    // have to wait until the app is idle.
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
    EXPECT_EQ(bool(presented<keyvant::PVAuthCodeScanQRViewController>()), c.scanner);
    const auto popUp = shownPopUp();
    ASSERT_EQ(bool(popUp), c.popUp);
    if (popUp) {
      EXPECT_EQ(labelText(popUp->labelTitle), "Permissions needed");
      EXPECT_EQ(labelText(popUp->labelSubtitle), "Please allow camera access in the settings app.");
      // Opened addresses add up over the run, so the tap is checked as one more than before.
      const auto opened = platform::ui::Application::shared().openedURLs().size();
      ASSERT_TRUE(tapPopUpButton(text("PV_MFA_verify_alert_settings")));
      drainMain();
      ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), opened + 1);
      EXPECT_EQ(platform::ui::Application::shared().openedURLs().back().absoluteString(),
                platform::ui::Application::kOpenSettingsURLString);
    }
    closeIfShown();
  }
}

}  // namespace
}  // namespace authenticatortest
