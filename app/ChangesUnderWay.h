#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/PVUIUtil.h"
#include "platform/foundation/Guarded.h"

namespace platform::ui {
class View;
}  // namespace platform::ui

namespace keyvant {

// The changes to the accounts server that a control started and that still run, each known by what
// it changes (an account's sign-out, its devices, a session, ...). While one runs, a control that
// would start it again is refused wherever it is reached (another screen, tab or card), and the
// overlays the change put up go with its own end alone. The app's interface utility keeps the one
// the screens share.
class ChangesUnderWay : public std::enable_shared_from_this<ChangesUnderWay> {
 public:
  // One change while it runs: it ends at end(), or when its last holder lets go of it, so that a
  // completion dropped unanswered frees it too. Any thread.
  class Change {
   public:
    Change(std::string key, std::weak_ptr<ChangesUnderWay> changes)
        : key_(std::move(key)), changes_(std::move(changes)) {}
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change();

    // Its overlays go, its key is free again, and what waited for its end runs on the main queue;
    // ending it again does nothing.
    void end();

   private:
    friend class ChangesUnderWay;
    // Covers `view` too, once however often asked; false when it has ended.
    bool cover(const std::shared_ptr<platform::ui::View>& view, std::function<void()> ended);
    void uncover(const platform::ui::View& view);

    struct Shown {
      bool over = false;
      std::vector<PVUIUtil::LoadingScreen> overlays;
      std::vector<std::weak_ptr<platform::ui::View>> covered;
      std::vector<std::function<void()>> ended;
    };
    const std::string key_;
    const std::weak_ptr<ChangesUnderWay> changes_;
    platform::Guarded<Shown> shown_;
  };

  // What a change changes, as the key it runs under.
  // The current account's id, empty without one.
  static std::string currentKuid();
  static std::string signOut(const std::string& kuid) { return "sign-out " + kuid; }
  static std::string devices(const std::string& kuid) { return "devices " + kuid; }
  static std::string session(const std::string& sessionID) { return "session " + sessionID; }
  static std::string recoveryNumber(const std::string& kuid, const std::string& numberID) {
    return "recovery-number " + kuid + " " + numberID;
  }
  static std::string signInRestriction(const std::string& kuid) { return "sign-in-restriction " + kuid; }
  static std::string profile(const std::string& kuid) { return "profile " + kuid; }
  static std::string signInApproval(const std::string& code) { return "sign-in-approval " + code; }

  // Main thread. Starts the change `key` with an overlay over `cover` (none: nothing covered); none
  // when a change of that key runs already, and then the caller sends nothing.
  [[nodiscard]] std::shared_ptr<Change> begin(const std::string& key,
                                              const std::shared_ptr<platform::ui::View>& cover);
  bool runs(const std::string& key) const;
  // Main thread. While the change `key` runs, covers `view` (when given) with an overlay of the
  // change's and runs `ended` on the main queue at its end: a screen reached again while its change
  // runs shows that it runs and refuses it. False, and nothing done, when no such change runs.
  bool coverWhileRunning(const std::string& key, const std::shared_ptr<platform::ui::View>& view,
                         std::function<void()> ended = {});
  // Main thread. Takes every change's overlay off `view`: a reused row that shows something else now.
  void uncover(const platform::ui::View& view);

 private:
  std::shared_ptr<Change> running(const std::string& key) const;
  // The key is free again, unless a newer change holds it.
  void release(const std::string& key, const Change* change);

  mutable platform::Guarded<std::map<std::string, std::weak_ptr<Change>>> changes_;
};

}  // namespace keyvant
