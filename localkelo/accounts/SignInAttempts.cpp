/*
 * Keeps sign-in attempts by token id behind one mutex and hands out copies. answer finds, checks
 * and records under a single lock, so of two answers arriving together only one is recorded.
 * Expired and answered attempts are not removed and can still be read, until start replaces one by
 * its token id.
 */
#include "localkelo/accounts/SignInAttempts.h"

namespace localkelo {

void SignInAttempts::start(SignInAttempt attempt) {
  std::lock_guard lock(mutex_);
  // A copy, because moving the id out for the key would leave the stored attempt without it.
  auto tokenId = attempt.tokenId;
  attempts_.insert_or_assign(std::move(tokenId), std::move(attempt));
}

std::optional<SignInAttempt> SignInAttempts::find(const std::string& tokenId) const {
  std::lock_guard lock(mutex_);
  const auto found = attempts_.find(tokenId);
  if (found == attempts_.end()) return std::nullopt;
  return found->second;
}

std::vector<SignInAttempt> SignInAttempts::all() const {
  std::lock_guard lock(mutex_);
  std::vector<SignInAttempt> attempts;
  for (const auto& [tokenId, attempt] : attempts_) attempts.push_back(attempt);
  return attempts;
}

std::variant<SignInAttempt, SignInAttempts::Refusal> SignInAttempts::answer(
    const std::string& tokenId, const std::string& kuid, std::int64_t now,
    const std::function<std::optional<Refusal>(const SignInAttempt&)>& acceptable,
    const std::function<void(SignInAttempt&)>& record) {
  std::lock_guard lock(mutex_);
  const auto found = attempts_.find(tokenId);
  // Another account's attempt reads as none: its existence is not the caller's business.
  if (found == attempts_.end() || found->second.kuid != kuid) return Refusal("No such sign-in request");
  auto& attempt = found->second;
  // Tested before the expiry, so a late repeat learns that the attempt was answered, not that it
  // expired.
  if (attempt.status) return Refusal(kAnsweredBefore);
  if (now >= attempt.expiresAtMilliseconds) return Refusal("This sign-in request has expired");
  // A refusal here leaves the attempt pending, so another try can still succeed before it expires.
  if (auto refusal = acceptable(attempt)) return std::move(*refusal);
  record(attempt);
  return attempt;
}

}  // namespace localkelo
