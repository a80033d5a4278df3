#include "localkelo/KeptServerState.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "localkelo/LocalKelo.h"
#include "localkelo/StateRoom.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "localkelo/analytics/AnalyticsStateFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFolder.h"

namespace localkelo {

// One server's file, written when what the server knows differs from what was written last. Its
// writes come from every serving thread, one at a time, each of what the server knows by then.
class KeptServerState::KeptFile {
 public:
  // `mayReplace` false: the file holds what could not be put back, and nothing is written over it.
  KeptFile(std::filesystem::path file, std::string serverName, std::function<std::string()> snapshot,
           bool mayReplace, std::size_t stateBytes)
      : file_(std::move(file)),
        serverName_(std::move(serverName)),
        snapshot_(std::move(snapshot)),
        mayReplace_(mayReplace),
        stateBytes_(stateBytes) {}

  // Never throws: it runs after an answer and when the state goes, where nothing could catch it.
  void writeIfChanged() noexcept {
    if (!mayReplace_) return;
    std::lock_guard lock(mutex_);
    std::string text;
    try {
      text = snapshot_();
    } catch (const std::exception& problem) {
      return noteFailure(problem.what());
    }
    if (text == written_) return;
    // The last state written stays, which the next run can read.
    if (text.size() > stateBytes_) {
      return noteFailure("it would pass the " + StateRoom::inWords(stateBytes_) + " its next run reads");
    }
    std::error_code ignored;
    platform::PrivateFolder::create(file_.parent_path(), ignored);
    if (!platform::AtomicFile::write(file_, text)) return noteFailure("the file cannot be written");
    failing_ = false;
    written_ = std::move(text);
  }

 private:
  void noteFailure(const std::string& why) {
    // Once for each time it starts failing, not for every answer after.
    if (!failing_)
      platform::Console::log(serverName_ + ": what it knows cannot be kept for the next run: " + why);
    failing_ = true;
  }

  std::mutex mutex_;
  const std::filesystem::path file_;
  const std::string serverName_;
  const std::function<std::string()> snapshot_;
  const bool mayReplace_;
  const std::size_t stateBytes_;
  std::optional<std::string> written_;
  bool failing_ = false;
};

KeptServerState::KeptServerState(LocalKelo& kelo, const std::filesystem::path& folder, std::size_t stateBytes)
    : kelo_(kelo) {
  auto& accounts = kelo.accountsService();
  auto& analytics = kelo.analyticsService();
  std::string accountsUnread;
  std::string analyticsUnread;
  // One an earlier version grew past the room is read all the same, and written smaller at once.
  const auto pastRoom = [&folder, stateBytes](const char* name) {
    std::error_code unknown;
    const auto size = std::filesystem::file_size(folder / name, unknown);
    return !unknown && size > stateBytes;
  };
  const bool accountsPastRoom = pastRoom(kAccountsFile);
  const bool analyticsPastRoom = pastRoom(kAnalyticsFile);
  // A file that was not put back and is still there (it could not be read now, or not be set aside)
  // holds what this run does not know.
  const bool accountsMayBeReplaced =
      AccountsStateFile(folder / kAccountsFile, stateBytes).restore(accounts, &accountsUnread) ||
      platform::AtomicFile::isMissing(folder / kAccountsFile);
  const bool analyticsMayBeReplaced =
      AnalyticsStateFile(folder / kAnalyticsFile, stateBytes).restore(analytics, &analyticsUnread) ||
      platform::AtomicFile::isMissing(folder / kAnalyticsFile);
  for (auto* said : {&accountsUnread, &analyticsUnread}) {
    if (!said->empty()) unreadable_.push_back(std::move(*said));
  }
  accounts_ = std::make_shared<KeptFile>(
      folder / kAccountsFile, "Kelo accounts server",
      [&accounts] { return AccountsStateFile::snapshot(accounts); }, accountsMayBeReplaced, stateBytes);
  analytics_ = std::make_shared<KeptFile>(
      folder / kAnalyticsFile, "Kelo analytics server",
      [&analytics] { return AnalyticsStateFile::snapshot(analytics); }, analyticsMayBeReplaced, stateBytes);
  accounts.stateRoom().measureWith([&accounts] { return AccountsStateFile::snapshot(accounts).size(); },
                                   stateBytes);
  kelo.accounts().observeAnswers([file = accounts_] { file->writeIfChanged(); });
  kelo.analytics().observeAnswers([file = analytics_] { file->writeIfChanged(); });
  if (accountsPastRoom) accounts_->writeIfChanged();
  if (analyticsPastRoom) analytics_->writeIfChanged();
}

KeptServerState::~KeptServerState() {
  kelo_.accountsService().stateRoom().measureWith({});
  kelo_.accounts().observeAnswers({});
  kelo_.analytics().observeAnswers({});
  accounts_->writeIfChanged();
  analytics_->writeIfChanged();
}

}  // namespace localkelo
