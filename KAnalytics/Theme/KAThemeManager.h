#pragma once

#include <memory>

namespace kanalytics {

class KAAppUpdateConsentTheme;
class KAFeedbackTheme;
class KASettingsTheme;
class KATheme;
class KAUserConsentTheme;

// One process-wide theme object per family of the SDK's screens: the host's, or the family's
// default, made on the first get when the host had handed none. A slot emptied after that first
// get stays empty until a new object is set. Any thread may call.
class KAThemeManager {
 public:
  static std::shared_ptr<KATheme> sharedThemeManager();
  static std::shared_ptr<KASettingsTheme> sharedSettingsThemeManager();
  static std::shared_ptr<KAFeedbackTheme> sharedFeedbackThemeManager();
  static std::shared_ptr<KAUserConsentTheme> sharedUserConsentThemeManager();
  static std::shared_ptr<KAAppUpdateConsentTheme> sharedAppUpdateConsentThemeManager();

  // Each replaces its slot's object; an empty pointer empties the slot.
  static void setTheme(std::shared_ptr<KATheme> theme);
  static void setSettingsTheme(std::shared_ptr<KASettingsTheme> theme);
  static void setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme);
  static void setUserConsentTheme(std::shared_ptr<KAUserConsentTheme> theme);
  static void setAppUpdateConsentTheme(std::shared_ptr<KAAppUpdateConsentTheme> theme);

  // Back to a process that never got a theme, for tests.
  static void reset();
};

}  // namespace kanalytics
