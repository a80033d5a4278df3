#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"

namespace platform::ui {
class View;
}  // namespace platform::ui

namespace keyvant {

// The changes to the servers that still run, each known by what it changes (an account's sign-out,
// its devices, a session, ...). The request layer sends a change only under one of them, so a
// change of one key runs once: while it runs, a control that would start it again is refused
// wherever it is reached (another screen, tab or card), and the overlays the change put up go with
// its own end alone. The app's interface utility keeps the one the app's screens share.
class ChangesUnderWay : public std::enable_shared_from_this<ChangesUnderWay> {
 public:
  // What a change changes: the account whose state it changes on its server (empty for a sign-in
  // not yet made) and what of it.
  struct Key {
    std::string kuid;
    std::string what;
    bool operator==(const Key&) const = default;
    auto operator<=>(const Key&) const = default;
  };
  static Key signOut(const std::string& kuid) { return {kuid, "sign-out"}; }
  static Key devices(const std::string& kuid) { return {kuid, "devices"}; }
  // This phone's own description, as the account's server keeps it.
  static Key deviceDescription(const std::string& kuid) { return {kuid, "device-description"}; }
  static Key session(const std::string& kuid, const std::string& sessionID) { return {kuid, "session " + sessionID}; }
  static Key recoveryNumber(const std::string& kuid, const std::string& numberID) {
    return {kuid, "recovery-number " + numberID};
  }
  // The number being added: sent, sent again and verified.
  static Key newRecoveryNumber(const std::string& kuid) { return {kuid, "new-recovery-number"}; }
  static Key signInRestriction(const std::string& kuid) { return {kuid, "sign-in-restriction"}; }
  // How the account signs in: MFA on or off, its mode, passwordless, biometrics, this phone's role.
  static Key signInMode(const std::string& kuid) { return {kuid, "sign-in-mode"}; }
  static Key profile(const std::string& kuid) { return {kuid, "profile"}; }
  static Key profilePhoto(const std::string& kuid) { return {kuid, "profile-photo"}; }
  static Key password(const std::string& kuid) { return {kuid, "password"}; }
  static Key passphrase(const std::string& kuid) { return {kuid, "passphrase"}; }
  static Key backupCodes(const std::string& kuid) { return {kuid, "backup-codes"}; }
  // The account's backup of the codes of other services, and whether it is kept.
  static Key syncedCodes(const std::string& kuid) { return {kuid, "synced-codes"}; }
  static Key signInApproval(const std::string& kuid, const std::string& code) {
    return {kuid, "sign-in-approval " + code};
  }
  // The maker's apps the launcher offers, as the account keeps them.
  static Key launcherApps(const std::string& kuid) { return {kuid, "launcher-apps"}; }
  // A sign-in under way, before it knows its account.
  static Key signIn() { return {"", "sign-in"}; }

  // The current account's id, empty without one: the account a control of the screens shown speaks for.
  static std::string currentKuid();

  // Puts an overlay over a view and answers how to take it away again; any thread may call the
  // removal.
  using Cover = std::function<std::function<void()>(const std::shared_ptr<platform::ui::View>& view)>;

  // One change while it runs: it ends at end(), or when its last holder lets go of it, so that a
  // completion dropped unanswered frees it too. Any thread.
  class Change : public std::enable_shared_from_this<Change> {
   public:
    struct PrivateTag {
      explicit PrivateTag() = default;
    };
    Change(PrivateTag, Key key, std::weak_ptr<ChangesUnderWay> changes)
        : key_(std::move(key)), changes_(std::move(changes)) {}
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change();

    const Key& key() const { return key_; }
    // The account whose state it changes.
    const std::string& account() const { return key_.kuid; }
    bool isRunning() const;
    // Its overlays go, its key is free again, and what waited for its end runs on the main queue;
    // ending it again does nothing.
    void end();

   private:
    friend class ChangesUnderWay;
    // Covers `view` too, once however often asked; false when it has ended.
    bool cover(const Cover& with, const std::shared_ptr<platform::ui::View>& view, std::function<void()> ended);
    void uncover(const platform::ui::View& view);

    struct Shown {
      bool over = false;
      std::vector<std::function<void()>> removals;
      std::vector<std::weak_ptr<platform::ui::View>> covered;
      std::vector<std::function<void()>> ended;
    };
    const Key key_;
    const std::weak_ptr<ChangesUnderWay> changes_;
    mutable platform::Guarded<Shown> shown_;
  };

  // `cover` shows a change's overlay; without one nothing is covered.
  explicit ChangesUnderWay(Cover cover = {}) : cover_(std::move(cover)) {}

  // Main thread. Starts the change `key` with an overlay over `cover` (none: nothing covered); none
  // when a change of that key runs already, and then the caller sends nothing.
  [[nodiscard]] std::shared_ptr<Change> begin(const Key& key, const std::shared_ptr<platform::ui::View>& cover);
  bool runs(const Key& key) const;
  // Main thread. While the change `key` runs, covers `view` (when given) with an overlay of the
  // change's and runs `ended` on the main queue at its end: a screen reached again while its change
  // runs shows that it runs and refuses it. False, and nothing done, when no such change runs.
  bool coverWhileRunning(const Key& key, const std::shared_ptr<platform::ui::View>& view,
                         std::function<void()> ended = {});
  // Main thread. Takes every change's overlay off `view`: a reused row that shows something else now.
  void uncover(const platform::ui::View& view);

 private:
  std::shared_ptr<Change> running(const Key& key) const;
  // The key is free again, unless a newer change holds it.
  void release(const Key& key, const Change* change);

  const Cover cover_;
  mutable platform::Guarded<std::map<Key, std::weak_ptr<Change>>> changes_;
};

}  // namespace keyvant
