/*
 * Splits the text at "&" and sorts each part's value into a field by what its name contains.
 */
#include "app/SignInText.h"

#include "app/Utils/TextComponents.h"

namespace keyvant {

std::optional<SignInText> SignInText::parse(std::string_view text) {
  const auto parts = TextComponents::separatedBy(text, '&');
  if (parts.size() < 2) return std::nullopt;
  SignInText signIn;
  for (const auto part : parts) {
    const auto firstEquals = part.find('=');
    if (firstEquals == std::string_view::npos) continue;
    const auto name = part.substr(0, firstEquals);
    const auto rest = part.substr(firstEquals + 1);
    std::string value(rest.substr(0, rest.find('=')));
    if (name.find("code") != std::string_view::npos) {
      signIn.code = std::move(value);
    } else if (name.find("url") != std::string_view::npos) {
      signIn.url = std::move(value);
    } else if (name.find("kuid") != std::string_view::npos) {
      signIn.kuid = std::move(value);
    }
  }
  // Two parts with unknown names still give a result, with all fields absent, so callers must
  // check each field.
  return signIn;
}

}  // namespace keyvant
