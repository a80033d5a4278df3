#include "platform/crypto/Bcrypt.h"

#include <crypt.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/crypto/SecureRandom.h"

namespace platform::crypto {

namespace {

constexpr std::size_t kSaltLength = 16;
// "$2b$" + two cost digits + "$" + 22 salt characters + 31 hash characters.
constexpr std::size_t kHashLength = 60;
constexpr std::string_view kBcryptAlphabet =
    "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

const char* prefixFor(Bcrypt::Variant variant) {
  switch (variant) {
    case Bcrypt::Variant::Prefix2b:
      return "$2b$";
    case Bcrypt::Variant::Prefix2a:
      return "$2a$";
  }
  return nullptr;
}

bool isWellFormedHash(std::string_view text) {
  if (text.size() != kHashLength || !(text.starts_with("$2a$") || text.starts_with("$2b$")) ||
      text[6] != '$') {
    return false;
  }
  const char tens = text[4];
  const char units = text[5];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return false;
  const int cost = (tens - '0') * 10 + (units - '0');
  if (cost < Bcrypt::kMinimumCost || cost > Bcrypt::kMaximumCost) return false;
  return text.find_first_not_of(kBcryptAlphabet, 7) == std::string_view::npos;
}

// libcrypt's working area is 32 KiB, so it lives on the heap; it holds the password and state
// derived from it, so it is wiped before it is freed.
struct WipingDelete {
  void operator()(crypt_data* data) const {
    OPENSSL_cleanse(data, sizeof(*data));
    delete data;
  }
};

// The full modular-crypt string for `password` under `setting`, or absent when libcrypt refuses.
std::optional<std::string> cryptPassword(std::string_view password, std::string_view setting) {
  if (password.find('\0') != std::string_view::npos) return std::nullopt;
  const std::unique_ptr<crypt_data, WipingDelete> data(new crypt_data{});
  if (setting.size() >= sizeof(data->setting)) return std::nullopt;
  const std::size_t used = std::min(password.size(), Bcrypt::kMaximumPasswordLength);
  std::memcpy(data->input, password.data(), used);
  std::memcpy(data->setting, setting.data(), setting.size());
  const char* result = crypt_rn(data->input, data->setting, data.get(), static_cast<int>(sizeof(crypt_data)));
  // crypt_rn answers null on failure, but a "*" token is never a hash either.
  if (result == nullptr || result[0] == '*') return std::nullopt;
  return std::string(result);
}

}  // namespace

std::optional<std::string> Bcrypt::hash(std::string_view password, int cost, Variant variant) {
  const char* prefix = prefixFor(variant);
  if (prefix == nullptr || cost < kMinimumCost || cost > kMaximumCost) return std::nullopt;
  const auto salt = secureRandomBytes(kSaltLength);
  if (!salt) return std::nullopt;
  char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
  if (crypt_gensalt_rn(prefix, static_cast<unsigned long>(cost), reinterpret_cast<const char*>(salt->data()),
                       static_cast<int>(salt->size()), setting, sizeof(setting)) == nullptr) {
    return std::nullopt;
  }
  auto hashed = cryptPassword(password, setting);
  if (!hashed || !isWellFormedHash(*hashed)) return std::nullopt;
  return hashed;
}

bool Bcrypt::verify(std::string_view password, std::string_view storedHash) {
  if (!isWellFormedHash(storedHash)) return false;
  const auto computed = cryptPassword(password, storedHash);
  // Both lengths are fixed by the format, so only the contents need a constant-time comparison.
  return computed && computed->size() == storedHash.size() &&
         CRYPTO_memcmp(computed->data(), storedHash.data(), storedHash.size()) == 0;
}

}  // namespace platform::crypto
