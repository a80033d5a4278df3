#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace localkelo {

// The nonces of device signatures: a nonce is a time in milliseconds that must lie within a window
// around the server's time, and its first use spends it for the phone that signed. Nonces are kept
// only while they could still pass the window, so the ledger stays as small as one window's
// requests.
class NonceLedger {
 public:
  static constexpr std::int64_t kWindowMilliseconds = 5 * 60 * 1000;

  enum class Verdict { accepted, stale, replayed };

  // Spends `nonce` for `signer` unless it is outside the window around `now` or already spent.
  Verdict spend(const std::string& signer, std::int64_t nonce, std::int64_t now);

 private:
  // Called with the mutex held.
  void forgetBefore(std::int64_t oldest);

  std::mutex mutex_;
  std::map<std::string, std::set<std::int64_t>> spent_;
};

}  // namespace localkelo
