#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace localkelo {

// How a sign-in elsewhere asks the phone: a push to allow, another option (a QR code to scan or
// the account's code to type), a link opened on the phone, or another service's approval.
enum class SignInRoad { push, qr, totp, link, service };

// Another service's entry whose code approves its sign-in.
struct ServiceEntry {
  std::string app;
  std::string label;
  // Base32.
  std::string secret;
  std::string algorithm = "SHA1";
  std::int64_t digits = 6;
  std::int64_t period = 30;
};

// One sign-in attempt, as the sign-in page started it and the phone answered it.
struct SignInAttempt {
  std::string tokenId;
  std::string kuid;
  SignInRoad road = SignInRoad::push;
  std::string city;
  std::string browser;
  std::string os;
  std::optional<ServiceEntry> service;
  std::int64_t expiresAtMilliseconds = 0;

  // The answer: 1 allowed, 0 denied; absent while pending.
  std::optional<std::int64_t> status;
  std::optional<std::int64_t> modePref;
  // The registration that answered, or none for a code typed on the page.
  std::optional<std::string> answeringDevice;
  std::optional<std::string> totpCode;
};

// The attempts in progress and answered, shared by the server's worker threads and the test.
class SignInAttempts {
 public:
  static constexpr std::int64_t kLifetimeMilliseconds = 300'000;

  // Replaces an attempt of the same token id.
  void start(SignInAttempt attempt);
  std::optional<SignInAttempt> find(const std::string& tokenId) const;
  std::vector<SignInAttempt> all() const;

  // Why an attempt cannot be answered now: the message for the answering side.
  using Refusal = std::string;
  // The refusal of an attempt answered before, from any phone or the page.
  static constexpr const char* kAnsweredBefore = "This sign-in request has already been answered";
  // Answers the account's pending attempt once, when `acceptable` finds nothing wrong with it.
  std::variant<SignInAttempt, Refusal> answer(
      const std::string& tokenId, const std::string& kuid, std::int64_t now,
      const std::function<std::optional<Refusal>(const SignInAttempt&)>& acceptable,
      const std::function<void(SignInAttempt&)>& record);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, SignInAttempt> attempts_;
};

}  // namespace localkelo
