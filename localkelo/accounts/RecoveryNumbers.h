#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace localkelo {

// A recovery mobile number of an account: pending until the code sent to it by text message comes
// back with its digest.
struct RecoveryNumber {
  std::string kuid;
  std::string mobile;
  std::string countryCode;
  // How the number is named in paths and replies.
  std::string encryptedMobile;
  // Names the pending verification; a resend under it sends a new code.
  std::string digest;
  // The code the last text message carried.
  std::string sentCode;
  bool verified = false;
};

// A text message the server sent.
struct TextMessage {
  std::string number;
  std::string text;
};

// Every account's recovery numbers, shared by the server's worker threads and the test.
class RecoveryNumbers {
 public:
  using Refusal = std::string;

  // When a number's last code went out, and how many wrong codes came back for it since.
  struct CodeGuesses {
    std::int64_t sentAtMilliseconds = 0;
    int wrongCodes = 0;
  };

  // Replaces a number of the same encrypted name; its code counts as sent now unless `guesses`
  // says when it went out.
  void put(RecoveryNumber number, std::optional<CodeGuesses> guesses = std::nullopt);
  // A new pending number with its first code.
  RecoveryNumber add(const std::string& kuid, const std::string& mobile, const std::string& countryCode);
  // A new code for the account's pending number of that digest; its wrong guesses start afresh.
  std::optional<RecoveryNumber> resend(const std::string& kuid, const std::string& digest);
  // A code verifies only while it is fresh and has not been guessed at too often.
  std::variant<RecoveryNumber, Refusal> verify(const std::string& kuid, const std::string& encryptedMobile,
                                               const std::string& digest, const std::string& code);
  // False when the account has no such number.
  bool remove(const std::string& kuid, const std::string& encryptedMobile);

  std::optional<RecoveryNumber> find(const std::string& encryptedMobile) const;
  // The account's verified numbers, oldest first.
  std::vector<RecoveryNumber> verified(const std::string& kuid) const;
  // The account's numbers, pending ones too, oldest first.
  std::vector<RecoveryNumber> numbersOf(const std::string& kuid) const;
  // The guesses at a pending number's code; none for a verified or unknown number.
  std::optional<CodeGuesses> guesses(const std::string& encryptedMobile) const;
  // The code texts sent, oldest first.
  std::vector<TextMessage> outbox() const;
  // Puts back texts sent before, ahead of those sent since.
  void restoreOutbox(std::vector<TextMessage> texts);
  // Called with each text as it goes out, outside the lock.
  void setTextListener(std::function<void(const TextMessage&)> listener);
  static constexpr std::size_t kCodeDigits = 7;
  static constexpr std::chrono::minutes kCodeLifetime{10};
  static constexpr int kMaxWrongCodes = 5;

 private:
  // Called with the mutex held.
  void noteCodeSent(const std::string& encryptedMobile);
  // Keeps the text and hands it to the listener.
  void send(std::unique_lock<std::mutex> lock, TextMessage text);

  mutable std::mutex mutex_;
  // In the order the numbers were added.
  std::vector<RecoveryNumber> numbers_;
  std::vector<TextMessage> outbox_;
  std::map<std::string, CodeGuesses> guesses_;
  std::function<void(const TextMessage&)> textListener_;
};

}  // namespace localkelo
