/*
 * Keeps five process-wide theme slots, one per screen family, each pairing a mutex with a pointer
 * and a flag for the first read. The public getters, setters and reset forward to a slot, so the
 * rules live in ThemeSlot alone. Setting a theme before the first get means the default is never
 * built for that slot, unless the theme is emptied again before that get.
 */
#include "KAnalytics/Theme/KAThemeManager.h"

#include <mutex>

#include "KAnalytics/Theme/KADefaultAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KADefaultFeedbackTheme.h"
#include "KAnalytics/Theme/KADefaultSettingsTheme.h"
#include "KAnalytics/Theme/KADefaultTheme.h"
#include "KAnalytics/Theme/KADefaultUserConsentTheme.h"

namespace kanalytics {

namespace {

// One family's slot: the default is made only by the first get, and only when it finds the slot
// empty.
template <class Protocol, class Default>
class ThemeSlot {
 public:
  std::shared_ptr<Protocol> get() {
    std::lock_guard lock(mutex_);
    if (!initialised_) {
      // The flag is raised even when the host's theme is already there, so this get uses up the
      // one chance for a default. With set(A), get, set(nullptr), get, the second get returns an
      // empty pointer.
      initialised_ = true;
      if (!theme_) theme_ = std::make_shared<Default>();
    }
    return theme_;
  }
  void set(std::shared_ptr<Protocol> theme) {
    std::lock_guard lock(mutex_);
    // The flag stays as it was: an empty pointer set before the first get still leads to the
    // default, while one set afterwards leaves the slot empty.
    theme_ = std::move(theme);
  }
  void reset() {
    std::lock_guard lock(mutex_);
    // Lowering the flag lets the next get build a fresh default; clearing the pointer alone would
    // leave the slot empty.
    initialised_ = false;
    theme_.reset();
  }

 private:
  std::mutex mutex_;
  bool initialised_ = false;
  std::shared_ptr<Protocol> theme_;
};

ThemeSlot<KATheme, KADefaultTheme>& navigationSlot() {
  // A function-local static is built on the first call, and C++ makes that safe across threads, so
  // no start-up order matters.
  static ThemeSlot<KATheme, KADefaultTheme> slot;
  return slot;
}
ThemeSlot<KASettingsTheme, KADefaultSettingsTheme>& settingsSlot() {
  static ThemeSlot<KASettingsTheme, KADefaultSettingsTheme> slot;
  return slot;
}
ThemeSlot<KAFeedbackTheme, KADefaultFeedbackTheme>& feedbackSlot() {
  static ThemeSlot<KAFeedbackTheme, KADefaultFeedbackTheme> slot;
  return slot;
}
ThemeSlot<KAUserConsentTheme, KADefaultUserConsentTheme>& consentSlot() {
  static ThemeSlot<KAUserConsentTheme, KADefaultUserConsentTheme> slot;
  return slot;
}
ThemeSlot<KAAppUpdateConsentTheme, KADefaultAppUpdateConsentTheme>& updateSlot() {
  static ThemeSlot<KAAppUpdateConsentTheme, KADefaultAppUpdateConsentTheme> slot;
  return slot;
}

}  // namespace

std::shared_ptr<KATheme> KAThemeManager::sharedThemeManager() { return navigationSlot().get(); }
std::shared_ptr<KASettingsTheme> KAThemeManager::sharedSettingsThemeManager() { return settingsSlot().get(); }
std::shared_ptr<KAFeedbackTheme> KAThemeManager::sharedFeedbackThemeManager() { return feedbackSlot().get(); }
std::shared_ptr<KAUserConsentTheme> KAThemeManager::sharedUserConsentThemeManager() {
  return consentSlot().get();
}
std::shared_ptr<KAAppUpdateConsentTheme> KAThemeManager::sharedAppUpdateConsentThemeManager() {
  return updateSlot().get();
}

void KAThemeManager::setTheme(std::shared_ptr<KATheme> theme) { navigationSlot().set(std::move(theme)); }
void KAThemeManager::setSettingsTheme(std::shared_ptr<KASettingsTheme> theme) {
  settingsSlot().set(std::move(theme));
}
void KAThemeManager::setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme) {
  feedbackSlot().set(std::move(theme));
}
void KAThemeManager::setUserConsentTheme(std::shared_ptr<KAUserConsentTheme> theme) {
  consentSlot().set(std::move(theme));
}
void KAThemeManager::setAppUpdateConsentTheme(std::shared_ptr<KAAppUpdateConsentTheme> theme) {
  updateSlot().set(std::move(theme));
}

void KAThemeManager::reset() {
  // Each slot takes its own lock in turn, so a getter on another thread may meet some families
  // reset and others not yet.
  navigationSlot().reset();
  settingsSlot().reset();
  feedbackSlot().reset();
  consentSlot().reset();
  updateSlot().reset();
}

}  // namespace kanalytics
