#include "localkelo/accounts/RecoveryNumbers.h"

#include <algorithm>
#include <random>

#include "localkelo/accounts/RandomToken.h"

namespace localkelo {
namespace {

constexpr std::size_t kNameBytes = 12;
constexpr int kCodeDigits = 6;

std::string textMessageCode() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code;
  for (int index = 0; index < kCodeDigits; ++index) code += static_cast<char>('0' + digit(random));
  return code;
}

}  // namespace

void RecoveryNumbers::put(RecoveryNumber number) {
  std::lock_guard lock(mutex_);
  std::erase_if(numbers_, [&](const auto& each) { return each.encryptedMobile == number.encryptedMobile; });
  numbers_.push_back(std::move(number));
}

RecoveryNumber RecoveryNumbers::add(const std::string& kuid, const std::string& mobile,
                                    const std::string& countryCode) {
  RecoveryNumber number{
      kuid, mobile, countryCode, randomToken(kNameBytes), randomToken(kNameBytes), textMessageCode(), false};
  put(number);
  return number;
}

std::optional<RecoveryNumber> RecoveryNumbers::resend(const std::string& kuid, const std::string& digest) {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find_if(numbers_, [&](const auto& each) {
    return each.kuid == kuid && !each.verified && each.digest == digest;
  });
  if (found == numbers_.end()) return std::nullopt;
  found->sentCode = textMessageCode();
  return *found;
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
  if (found->digest != digest || found->sentCode != code) return Refusal("The code is not valid");
  found->verified = true;
  return *found;
}

bool RecoveryNumbers::remove(const std::string& kuid, const std::string& encryptedMobile) {
  std::lock_guard lock(mutex_);
  return std::erase_if(numbers_, [&](const auto& each) {
           return each.kuid == kuid && each.encryptedMobile == encryptedMobile;
         }) > 0;
}

std::optional<RecoveryNumber> RecoveryNumbers::find(const std::string& encryptedMobile) const {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find_if(
      numbers_, [&](const auto& each) { return each.encryptedMobile == encryptedMobile; });
  if (found == numbers_.end()) return std::nullopt;
  return *found;
}

std::vector<RecoveryNumber> RecoveryNumbers::verified(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<RecoveryNumber> numbers;
  for (const auto& each : numbers_)
    if (each.kuid == kuid && each.verified) numbers.push_back(each);
  return numbers;
}

}  // namespace localkelo
