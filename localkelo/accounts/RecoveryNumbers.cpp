/*
 * Keeps the recovery numbers in a list and, in a map keyed by encrypted name, when each code went
 * out and how many wrong guesses followed. A number enters through put or add, verify marks it
 * verified and drops its map entry, and remove takes out both. One mutex guards the list, the map,
 * the outbox and the listener. Lookups return copies, so a caller's result does not change when
 * the list does.
 */
#include "localkelo/accounts/RecoveryNumbers.h"

#include <algorithm>
#include <iterator>
#include <random>

#include "localkelo/accounts/RandomToken.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

constexpr std::size_t kNameBytes = 12;
// Ten bytes end in "=" padding, so that names carry the characters a path takes as they are.
constexpr std::size_t kEncryptedNameBytes = 10;

// Built digit by digit as text, so leading zeros survive: "0012345" stays seven characters long,
// and verify compares it as text.
std::string textMessageCode() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code;
  for (std::size_t index = 0; index < RecoveryNumbers::kCodeDigits; ++index) code += static_cast<char>('0' + digit(random));
  return code;
}

// Opaque like the real server's: Base64, with "/" (which would split the path) swapped out.
std::string encryptedName() {
  const auto hex = randomToken(kEncryptedNameBytes);
  std::string bytes;
  // Two hex digits make one byte, so "4b" becomes 75; ten bytes then encode to 16 Base64
  // characters.
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  auto name = platform::Base64::encode(bytes);
  std::ranges::replace(name, '/', '-');
  return name;
}

TextMessage codeText(const RecoveryNumber& number) {
  return {number.mobile, "Your Kelo verification code is " + number.sentCode};
}

}  // namespace

// Overwrites the whole entry, so a new code restarts the lifetime and clears the wrong guesses
// together. It must not lock by itself: std::mutex is not recursive.
void RecoveryNumbers::noteCodeSent(const std::string& encryptedMobile) {
  guesses_[encryptedMobile] = {platform::Clock::current()->nowMilliseconds(), 0};
}

void RecoveryNumbers::put(RecoveryNumber number, std::optional<CodeGuesses> guesses) {
  std::lock_guard lock(mutex_);
  // Matches by encrypted name alone, whatever the account, because the guesses are keyed by that
  // name too. A replaced number moves to the end of the list.
  std::erase_if(numbers_, [&](const auto& each) { return each.encryptedMobile == number.encryptedMobile; });
  if (guesses) {
    guesses_[number.encryptedMobile] = *guesses;
  } else {
    noteCodeSent(number.encryptedMobile);
  }
  // Moved from last, since the steps above still read its encrypted name.
  numbers_.push_back(std::move(number));
}

RecoveryNumber RecoveryNumbers::add(const std::string& kuid, const std::string& mobile,
                                    const std::string& countryCode) {
  RecoveryNumber number{kuid, mobile, countryCode, encryptedName(), randomToken(kNameBytes), textMessageCode(), false};
  // Locks and releases the mutex itself, so the lock for send is taken afresh on the next line.
  // The number is already stored when the listener hears of its code, so a listener can verify it
  // at once.
  put(number);
  send(std::unique_lock(mutex_), codeText(number));
  return number;
}

std::optional<RecoveryNumber> RecoveryNumbers::resend(const std::string& kuid, const std::string& digest) {
  std::unique_lock lock(mutex_);
  const auto found = std::ranges::find_if(numbers_, [&](const auto& each) {
    return each.kuid == kuid && !each.verified && each.digest == digest;
  });
  if (found == numbers_.end()) return std::nullopt;
  // The encrypted name and digest stay as they were; only the code changes, so the earlier one
  // stops matching.
  found->sentCode = textMessageCode();
  noteCodeSent(found->encryptedMobile);
  // Copied while the mutex is held: once send unlocks it, another thread may change the list and
  // leave `found` dangling.
  RecoveryNumber number = *found;
  send(std::move(lock), codeText(number));
  return number;
}

// Takes the lock over from the caller in order to release it before the listener runs. A listener
// may therefore call back into this class without deadlock. It is copied first, as setTextListener
// may replace the member meanwhile.
void RecoveryNumbers::send(std::unique_lock<std::mutex> lock, TextMessage text) {
  outbox_.push_back(text);
  const auto listener = textListener_;
  lock.unlock();
  if (listener) listener(text);
}

void RecoveryNumbers::setTextListener(std::function<void(const TextMessage&)> listener) {
  std::lock_guard lock(mutex_);
  textListener_ = std::move(listener);
}

std::variant<RecoveryNumber, RecoveryNumbers::Refusal> RecoveryNumbers::verify(
    const std::string& kuid, const std::string& encryptedMobile, const std::string& digest,
    const std::string& code) {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find_if(numbers_, [&](const auto& each) {
    return each.kuid == kuid && each.encryptedMobile == encryptedMobile;
  });
  if (found == numbers_.end()) return Refusal("Unknown recovery number");
  if (found->verified) return Refusal("The number is already verified");
  // A reference into the map, so the count raised below is the stored one; it is dead once the
  // entry is erased.
  auto& guesses = guesses_[encryptedMobile];
  // The limit and the lifetime come before the comparison, so even the right code is refused after
  // five wrong ones, and these refusals do not add to the count.
  if (guesses.wrongCodes >= kMaxWrongCodes) return Refusal("Too many wrong codes: ask for a new one");
  const auto age = platform::Clock::current()->nowMilliseconds() - guesses.sentAtMilliseconds;
  // Ten minutes are 600000 ms: an age of exactly 600000 still passes, 600001 does not.
  if (age > std::chrono::milliseconds(kCodeLifetime).count()) return Refusal("The code has expired: ask for a new one");
  // A wrong digest costs a guess just as a wrong code does, and the reply does not tell which of
  // them failed.
  if (found->digest != digest || found->sentCode != code) {
    ++guesses.wrongCodes;
    return Refusal("The code is not valid");
  }
  found->verified = true;
  guesses_.erase(encryptedMobile);
  return *found;
}

bool RecoveryNumbers::remove(const std::string& kuid, const std::string& encryptedMobile) {
  std::lock_guard lock(mutex_);
  const bool removed = std::erase_if(numbers_, [&](const auto& each) {
                         return each.kuid == kuid && each.encryptedMobile == encryptedMobile;
                       }) > 0;
  // Guarded by `removed`, so that a request for another account's number leaves its guess count
  // alone.
  if (removed) guesses_.erase(encryptedMobile);
  return removed;
}

std::optional<RecoveryNumber> RecoveryNumbers::find(const std::string& encryptedMobile) const {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find_if(
      numbers_, [&](const auto& each) { return each.encryptedMobile == encryptedMobile; });
  if (found == numbers_.end()) return std::nullopt;
  return *found;
}

std::vector<TextMessage> RecoveryNumbers::outbox() const {
  std::lock_guard lock(mutex_);
  return outbox_;
}

void RecoveryNumbers::restoreOutbox(std::vector<TextMessage> texts) {
  std::lock_guard lock(mutex_);
  // Restored texts a, b and a current outbox of c give a, b, c.
  texts.insert(texts.end(), outbox_.begin(), outbox_.end());
  outbox_ = std::move(texts);
}

std::vector<RecoveryNumber> RecoveryNumbers::verified(const std::string& kuid) const {
  // numbersOf takes the mutex itself, so it must not be held here; the filter then works on a
  // private copy.
  auto numbers = numbersOf(kuid);
  std::erase_if(numbers, [](const auto& each) { return !each.verified; });
  return numbers;
}

std::vector<RecoveryNumber> RecoveryNumbers::numbersOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<RecoveryNumber> numbers;
  std::ranges::copy_if(numbers_, std::back_inserter(numbers), [&](const auto& each) { return each.kuid == kuid; });
  return numbers;
}

std::optional<RecoveryNumbers::CodeGuesses> RecoveryNumbers::guesses(const std::string& encryptedMobile) const {
  std::lock_guard lock(mutex_);
  // The map alone cannot answer, because put records an entry for an already verified number as
  // well.
  const auto number = std::ranges::find_if(
      numbers_, [&](const auto& each) { return each.encryptedMobile == encryptedMobile && !each.verified; });
  const auto found = guesses_.find(encryptedMobile);
  if (number == numbers_.end() || found == guesses_.end()) return std::nullopt;
  return found->second;
}

}  // namespace localkelo
