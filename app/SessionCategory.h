#pragma once

#include <optional>
#include <string>

namespace keyvant {

// How the session screens group sessions; `All` is never a session's own kind.
enum class SessionCategory { All = 0, Web = 1, MobileApp = 2, ConnectedApps = 3 };

class SessionCategories {
 public:
  static constexpr int kCount = 4;
  static int rawValue(SessionCategory category) { return static_cast<int>(category); }
  // None outside 0 to 3.
  static std::optional<SessionCategory> fromRawValue(int rawValue);
  // The localised name, upper-cased by the rules of no particular language.
  static std::string description(SessionCategory category);
};

}  // namespace keyvant
