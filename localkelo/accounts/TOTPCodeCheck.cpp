/*
 * Compares a code with the one the app's own generator makes for the secret now.
 */
#include "localkelo/accounts/TOTPCodeCheck.h"

#include "app/otp/OTPGenerator.h"

namespace localkelo {

bool TOTPCodeCheck::isCurrent(const std::string& secret, const std::string& code, const std::string& algorithm,
                              std::int64_t digits, std::int64_t period) {
  const auto current = keyvant::OTPGenerator::totpNow(secret, {algorithm, digits, period});
  // No generated code means no match, even for empty text.
  return current && *current == code;
}

}  // namespace localkelo
