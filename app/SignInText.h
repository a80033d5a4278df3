#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keyvant {

// A sign-in link or sign-in QR text: "&"-separated parts "name=value" naming the request's code,
// the accounts server to answer and the account. A name counts by what it contains ("code" before
// "url" before "kuid"), so a link's scheme and path in front of its first name do not matter. A
// value is the text between the part's first and second "=", as it stands (not percent-decoded);
// a part without "=" gives nothing; a later part wins.
struct SignInText {
  std::optional<std::string> code;
  std::optional<std::string> url;
  std::optional<std::string> kuid;

  // Absent for a text of fewer than two parts.
  static std::optional<SignInText> parse(std::string_view text);
};

}  // namespace keyvant
