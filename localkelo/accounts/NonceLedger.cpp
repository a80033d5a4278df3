/*
 * Accepts each signer's nonce once within the time window, pruning expired nonces of all signers
 * on the way.
 */
#include "localkelo/accounts/NonceLedger.h"

namespace localkelo {

NonceLedger::Verdict NonceLedger::spend(const std::string& signer, std::int64_t nonce, std::int64_t now) {
  if (nonce < now - kWindowMilliseconds || nonce > now + kWindowMilliseconds) return Verdict::stale;
  std::lock_guard lock(mutex_);
  forgetBefore(now - kWindowMilliseconds);
  // The set's insert reports whether the nonce was new, so a repeat by the same signer is told
  // apart in one step.
  return spent_[signer].insert(nonce).second ? Verdict::accepted : Verdict::replayed;
}

void NonceLedger::forgetBefore(std::int64_t oldest) {
  for (auto entry = spent_.begin(); entry != spent_.end();) {
    auto& nonces = entry->second;
    nonces.erase(nonces.begin(), nonces.lower_bound(oldest));
    entry = nonces.empty() ? spent_.erase(entry) : std::next(entry);
  }
}

}  // namespace localkelo
