#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/Authenticator/PVAuthCodeTableViewCell.h"
#include "app/Authenticator/PVAuthManualEntryViewController.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/StringExtension.h"
#include "app/Utils/UnicodeText.h"
#include "localkelo/accounts/TPSecretStore.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/app/authenticator/CodeListFixture.h"

namespace authenticatortest {
namespace {

using keyvant::AuthCodeListController;
namespace ui = platform::ui;

const std::string kSecret = "JBSWY3DPEHPK3PXP";
const ServerEntry kBank = {"Bank", kSecret, "me@bank.test"};
const ServerEntry kWork = {"Bank", kSecret, "me@work.test"};
const ServerEntry kWorkRenamed = {"Bank at work", kSecret, "me@work.test"};
const ServerEntry kBankAtWork = {"Bank at work", kSecret, "me@bank.test"};
const ServerEntry kBan = {"Ban", kSecret, "me@bank.test"};
const std::string kWorkText = "otpauth://totp/me@work.test?secret=JBSWY3DPEHPK3PXP&issuer=Bank";
const std::string kEightDigitsText =
    "otpauth://totp/me@bank.test?secret=JBSWY3DPEHPK3PXP&issuer=Bank&digits=8";

// A row as the list shows it: its names and the length of its code.
struct Row {
  Row(ServerEntry names, std::int64_t digits = 6) : names(std::move(names)), digits(digits) {}
  ServerEntry names;
  std::int64_t digits;
};

// The signed-in code list of an account whose codes are backed up, driven by taps.
class OneSecretTwoNamesTest : public CodeListFixture {
 protected:
  // The phone holds `synced` as a sync left them, the backup holds `backup`, and the list is open.
  void openSyncedList(const std::vector<ServerEntry>& synced, std::vector<ServerEntry> backup) {
    signInSyncAccount("2001");
    defaults().set(true, "AuthSyncEnable");
    platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) {
      settings.camera.status = platform::device::PermissionStatus::authorized;
    });
    std::vector<std::shared_ptr<keyvant::PVAuthenticatorSecret>> onPhone;
    for (const auto& shown : synced) onPhone.push_back(entry(*shown.issuer, *shown.secret, *shown.label));
    if (!synced.empty()) onPhone.push_back(entry(*marker().issuer, *marker().secret, *marker().label));
    if (onPhone.empty()) {
      storeText(std::nullopt);
    } else {
      storeEntries(onPhone);
    }
    backup.push_back(marker());
    seedServer("2001", backup);
    list = openListInStack<AuthCodeListController>("PVAuthenticatorTableViewController");
    closeHints();
  }

  void tap(const ui::ViewQuery& query) {
    closeHints();
    const auto tapped = driver.tap(query);
    ASSERT_TRUE(tapped) << tapped.failureReason() << ui::ScreenRenderer::render(*window);
    drainMain();
  }
  void longPress(const std::string& rowText) {
    closeHints();
    const auto pressed = driver.longPressRow(rowText);
    ASSERT_TRUE(pressed) << pressed.failureReason() << ui::ScreenRenderer::render(*window);
    drainMain();
  }
  // The code the list shows in that row.
  std::string codeOf(int row) {
    const auto code = shownCode(*list, row);
    EXPECT_TRUE(code);
    return code.value_or("");
  }
  void deleteRow(const std::string& rowText) {
    longPress(rowText);
    tap(ui::ViewQuery::text(text("PV_authenticator_delete_title")));
    tap(ui::ViewQuery::title(keyvant::UnicodeText::uppercased(text("Common_delete"))));
  }
  void scan(const std::string& scanned) {
    tap(ui::ViewQuery::title("Add"));
    scanFromAddSheet(scanned);
  }
  void tapSync() {
    tap(ui::ViewQuery::title("Sync"));
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  }

  // The rows as the list shows them: their number, the names and code length of those on screen,
  // and the entries of the store they are drawn from.
  void expectRows(const std::vector<Row>& expected) {
    const auto table = list->tableAuthCodes.lock();
    // An empty list says so and hides its table, whatever rows the table last had.
    const auto texts = driver.visibleTexts();
    EXPECT_EQ(std::ranges::count(texts, text("PV_authenticator_empty_title")), 0)
        << ui::ScreenRenderer::render(*window);
    ASSERT_FALSE(table->isHidden());
    ASSERT_EQ(static_cast<std::size_t>(table->numberOfRows(0)), expected.size())
        << ui::ScreenRenderer::render(*window);
    for (const auto& path : table->indexPathsForVisibleRows()) {
      const auto row = std::dynamic_pointer_cast<keyvant::PVAuthCodeTableViewCell>(table->cellForRow(path));
      ASSERT_TRUE(row);
      const auto& shown = expected.at(static_cast<std::size_t>(path.row));
      EXPECT_EQ(row->labelIssuer.lock()->text(), shown.names.issuer) << path.row;
      EXPECT_EQ(row->labelNickName.lock()->text(), shown.names.label) << path.row;
      EXPECT_EQ(keyvant::StringExtension::removingSpaces(row->labelCode.lock()->text().value_or("")).size(),
                static_cast<std::size_t>(shown.digits))
          << path.row;
    }
    std::vector<std::pair<ServerEntry, std::int64_t>> stored;
    for (const auto& code :
         store().getAllAuthSecrets().value_or(keyvant::AuthenticatorDataHandler::Secrets{}))
      stored.emplace_back(ServerEntry{code->issuer, code->secret, code->email}, code->digits.value_or(6));
    std::vector<std::pair<ServerEntry, std::int64_t>> wanted;
    for (const auto& row : expected) wanted.emplace_back(row.names, row.digits);
    EXPECT_EQ(stored, wanted);
  }
  static std::vector<Row> rowsOf(const std::vector<ServerEntry>& entries) {
    return {entries.begin(), entries.end()};
  }
  // The rows the backup holds, in order: each element's names and code length, the marker aside.
  std::vector<std::pair<ServerEntry, std::int64_t>> backupRows() {
    const auto names = serverEntries("2001").value_or(std::vector<ServerEntry>{});
    const auto records = server().tpSecrets().list("2001").value_or(std::vector<localkelo::TPSecretRecord>{});
    std::vector<std::pair<ServerEntry, std::int64_t>> rows;
    for (std::size_t place = 0; place < names.size() && place < records.size(); ++place) {
      if (names[place] != marker()) rows.emplace_back(names[place], records[place].digits.value_or(0));
    }
    return rows;
  }

  // A backup of as many secrets as the phone keeps.
  static std::vector<ServerEntry> fullBackup() {
    return numberedEntries(keyvant::TPSecretList::kMaximumEntries);
  }
  // The same, one of them also under a second name.
  static std::vector<ServerEntry> fullBackupWithASecondName() {
    auto entries = fullBackup();
    auto secondName = entries.front();
    secondName.label = "second@service.test";
    entries.push_back(secondName);
    return entries;
  }

  ui::ScreenDriver driver;
  std::shared_ptr<AuthCodeListController> list;
};

// One secret kept under two names, or under one name with two code lengths, is two rows: whatever a
// person does to one row happens to that row's entry alone, on the phone at once and in the backup
// at the next Sync. A row renamed onto another's names and codes becomes that row.
TEST_F(OneSecretTwoNamesTest, EachRowActsOnItsOwnEntry) {
  struct Case {
    const char* name;
    std::vector<ServerEntry> synced;
    std::vector<ServerEntry> backup;
    std::function<void()> road;
    std::vector<Row> rows;  // right after the road, and after a Sync
  };
  const Case cases[] = {
      {"delete the second row",
       {kBank, kWork},
       {kBank, kWork},
       [this] { deleteRow("me@work.test"); },
       {kBank}},
      {"delete the first row",
       {kBank, kWork},
       {kBank, kWork},
       [this] { deleteRow("me@bank.test"); },
       {kWork}},
      {"edit the second row",
       {kBank, kWork},
       {kBank, kWork},
       [this] {
         longPress("me@work.test");
         tap(ui::ViewQuery::text(text("PV_authenticator_edit_title")));
         // The form opens with the pressed row's own names.
         const auto name = driver.find<ui::TextField>(ui::ViewQuery::identifier("fieldAccountName"));
         const auto email = driver.find<ui::TextField>(ui::ViewQuery::identifier("fieldEmail"));
         ASSERT_TRUE(name && email) << ui::ScreenRenderer::render(*window);
         EXPECT_EQ(name->text(), "Bank");
         EXPECT_EQ(email->text(), "me@work.test");
         ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldAccountName"), " at work"));
         tap(ui::ViewQuery::title("Done"));
       },
       {kBank, kWorkRenamed}},
      {"scan a second name", {kBank}, {kBank}, [this] { scan(kWorkText); }, {kBank, kWork}},
      {"a second code length of one name, synced",
       {kBank},
       {kBank},
       [this] {
         scan(kEightDigitsText);
         tapSync();
       },
       {kBank, {kBank, 8}}},
      {"copy, then delete, the second code length of one name",
       {kBank},
       {kBank},
       [this] {
         scan(kEightDigitsText);
         const auto eightDigits = codeOf(1);
         ASSERT_EQ(keyvant::StringExtension::removingSpaces(eightDigits).size(), 8u);
         ASSERT_TRUE(driver.tapRowShowing(eightDigits));
         EXPECT_EQ(ui::Pasteboard::general().string(), keyvant::StringExtension::removingSpaces(eightDigits));
         deleteRow(eightDigits);
       },
       {kBank}},
      {"edit the second code length of one name",
       {kBank},
       {kBank},
       [this] {
         scan(kEightDigitsText);
         longPress(codeOf(1));
         tap(ui::ViewQuery::text(text("PV_authenticator_edit_title")));
         ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldAccountName"), " at work"));
         tap(ui::ViewQuery::title("Done"));
       },
       {kBank, {kBankAtWork, 8}}},
      {"rename a row onto another row's names",
       {kBank, kBan},
       {kBank, kBan},
       [this] {
         longPress("Ban");
         tap(ui::ViewQuery::text(text("PV_authenticator_edit_title")));
         ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("fieldAccountName"), "k"));
         tap(ui::ViewQuery::title("Done"));
       },
       {kBank}},
      {"a full backup with a second name on a new phone",
       {},
       fullBackupWithASecondName(),
       [] {},
       rowsOf(fullBackupWithASecondName())},
      {"a second name scanned on a full phone", fullBackup(), fullBackup(),
       [this] {
         scan("otpauth://totp/second@service.test?secret=" + *fullBackup().front().secret +
              "&issuer=Service");
       },
       rowsOf(fullBackupWithASecondName())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openSyncedList(c.synced, c.backup);
    c.road();
    if (!c.synced.empty()) expectRows(c.rows);
    clearToasts();
    tapSync();
    EXPECT_TRUE(toastTexts().empty()) << ::testing::PrintToString(toastTexts());
    expectRows(c.rows);
    // The backup holds the rows, in their order, each with its code length, and its marker.
    auto backup = serverEntries("2001").value_or(std::vector<ServerEntry>{});
    EXPECT_EQ(std::erase(backup, marker()), 1u);
    std::vector<std::pair<ServerEntry, std::int64_t>> rows;
    for (const auto& row : c.rows) rows.emplace_back(row.names, row.digits);
    EXPECT_EQ(backupRows(), rows);
  }
}

}  // namespace
}  // namespace authenticatortest
