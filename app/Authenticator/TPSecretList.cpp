#include "app/Authenticator/TPSecretList.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/SecretCipher.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/UnicodeText.h"
#include "app/otp/OTPGenerator.h"

namespace keyvant {
namespace {

const nlohmann::json* elementsOf(const std::optional<nlohmann::json>& reply) {
  if (!reply || !reply->is_object()) return nullptr;
  const auto found = reply->find("tpsecret");
  return found != reply->end() && found->is_array() ? &*found : nullptr;
}

// A member that is there but not text counts as absent.
std::optional<std::string> textMember(const nlohmann::json& element, const char* key) {
  if (!element.is_object()) return std::nullopt;
  const auto found = element.find(key);
  if (found == element.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::string> plaintextOf(const nlohmann::json& element, const std::string& passphrase) {
  const auto ciphertext = textMember(element, "app_secret");
  if (!ciphertext) return std::nullopt;
  return SecretCipher::aesDecrypt(*ciphertext, passphrase, TPSecretList::kIV, SecretCipher::kPKCS7Padding);
}

constexpr const char* kPeriodMember = "period";
constexpr const char* kDigitsMember = "digits";
constexpr const char* kAlgorithmMember = "algorithm";

// How an element says its entry makes codes.
struct ElementRules {
  // Absent when the element says nothing of them.
  std::optional<OTPParameters> rules;
  // False when a member is of another type, or the rules are ones no row can follow.
  bool followable = true;
};

ElementRules rulesOf(const nlohmann::json& element) {
  if (!element.is_object()) return {};
  const bool says = element.contains(kPeriodMember) || element.contains(kDigitsMember) ||
                    element.contains(kAlgorithmMember);
  if (!says) return {};
  // A member the element leaves out takes the default.
  OTPParameters rules;
  const auto integerMember = [&element](const char* key, std::int64_t& into) {
    if (!element.contains(key)) return true;
    const auto value = IncomingJSON::integer(element, key);
    if (value) into = *value;
    return value.has_value();
  };
  bool typed = integerMember(kPeriodMember, rules.period) && integerMember(kDigitsMember, rules.digits);
  if (element.contains(kAlgorithmMember)) {
    const auto algorithm = IncomingJSON::string(element, kAlgorithmMember);
    typed = typed && algorithm;
    rules.algorithm = algorithm.value_or(rules.algorithm);
  }
  return {rules, typed && OTPGenerator::makesCodes(rules)};
}

std::shared_ptr<PVAuthenticatorSecret> entryFrom(const nlohmann::json& element, const std::string& secret,
                                                 const std::optional<OTPParameters>& rules) {
  const auto made = rules.value_or(OTPParameters());
  auto entry = AuthenticatorDataHandler::shared()->createAuthenticatorObject("", secret, "", made.period,
                                                                            made.algorithm, made.digits);
  entry->issuer = textMember(element, "app_name");
  entry->email = textMember(element, "label");
  // The merge gives such an entry the rules of the phone's entries of its secret, or the defaults.
  if (!rules) {
    entry->timePeriod.reset();
    entry->digits.reset();
    entry->algorithm.reset();
  }
  return entry;
}

// What a record says besides its encrypted secret, with the secret in the clear: equal for an
// element and the entry whose record it is.
std::string sayingOf(const nlohmann::json& record, const std::string& secret) {
  nlohmann::json saying = {{"secret", secret}};
  for (const char* key : {"app_name", "label", kPeriodMember, kDigitsMember, kAlgorithmMember}) {
    if (const auto found = record.find(key); found != record.end()) saying[key] = *found;
  }
  return saying.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json recordOf(const PVAuthenticatorSecret& entry, const std::string& ciphertext) {
  nlohmann::json record = {{"app_secret", ciphertext}};
  if (entry.issuer) record["app_name"] = *entry.issuer;
  if (entry.email) record["label"] = *entry.email;
  // The marker says nothing of codes, as on every list older phones left.
  if (AuthenticatorSyncMarker::isMarkerSecret(*entry.secret)) return record;
  const OTPParameters defaults;
  record[kPeriodMember] = entry.timePeriod.value_or(defaults.period);
  record[kDigitsMember] = entry.digits.value_or(defaults.digits);
  record[kAlgorithmMember] = entry.algorithm.value_or(defaults.algorithm);
  return record;
}

// The entries of a list, each taken once, up to the bound's number of secrets: one secret under
// several names is one secret.
class BoundedEntries {
 public:
  // False when the entry is already taken, or is one more secret than the bound holds.
  bool take(const PVAuthenticatorSecret& entry) {
    AuthenticatorEntryKey key(entry);
    if (keys_.contains(key)) return false;
    auto secret = UnicodeText::lowercased(entry.secret.value_or(""));
    if (!secrets_.contains(secret)) {
      if (secrets_.size() == TPSecretList::kMaximumEntries) {
        full_ = true;
        return false;
      }
      secrets_.insert(std::move(secret));
    }
    keys_.insert(std::move(key));
    return true;
  }
  // Whether a secret past the bound was refused.
  bool full() const { return full_; }

 private:
  std::set<AuthenticatorEntryKey> keys_;
  std::unordered_set<std::string> secrets_;
  bool full_ = false;
};

}  // namespace

std::optional<TPSecretList::Fetched> TPSecretList::decrypt(const std::optional<nlohmann::json>& reply,
                                                           const std::string& passphrase,
                                                           UndecryptableElement undecryptable) {
  Fetched fetched;
  const auto* elements = elementsOf(reply);
  if (elements == nullptr) return fetched;
  fetched.hadElements = !elements->empty();
  BoundedEntries taken;
  for (std::size_t position = 0; position < elements->size(); ++position) {
    const auto& element = (*elements)[position];
    const auto plaintext = plaintextOf(element, passphrase);
    if (!plaintext) {
      if (undecryptable == UndecryptableElement::Refuse) return std::nullopt;
      fetched.unreadable.push_back(position);
      continue;
    }
    if (AuthenticatorSyncMarker::isMarkerSecret(*plaintext)) {
      fetched.holdsMarker = true;
      continue;
    }
    const auto rules = rulesOf(element);
    // Kept on the server for a phone that can follow it; this one shows no row it cannot.
    if (!rules.followable) {
      fetched.unreadable.push_back(position);
      fetched.setAside.push_back({position, *plaintext, sayingOf(element, *plaintext)});
      continue;
    }
    auto entry = entryFrom(element, *plaintext, rules.rules);
    if (taken.take(*entry)) fetched.entries.push_back(std::move(entry));
  }
  fetched.cut = taken.full();
  return fetched;
}

bool TPSecretList::passphraseOpens(const std::optional<nlohmann::json>& reply,
                                   const std::string& passphrase) {
  const auto* elements = elementsOf(reply);
  if (elements == nullptr) return false;
  bool opens = false;
  for (const auto& element : *elements) {
    const auto plaintext = plaintextOf(element, passphrase);
    if (!plaintext) {
      opens = false;
    } else if (plaintext->find(AuthenticatorSyncMarker::kSecret) != std::string::npos) {
      opens = true;
    }
  }
  return opens;
}

bool TPSecretList::withinBound(const Secrets& entries) {
  BoundedEntries taken;
  for (const auto& entry : entries) {
    if (entry->secret && !AuthenticatorSyncMarker::isMarkerSecret(*entry->secret)) taken.take(*entry);
  }
  return !taken.full();
}

std::optional<nlohmann::json> TPSecretList::encrypt(const Secrets& entries, const std::string& passphrase,
                                                    const std::optional<nlohmann::json>& reply,
                                                    const Fetched& fetched) {
  // Ahead of the entries, so that the marker follows every element the passphrase check cannot open.
  auto records = nlohmann::json::array();
  const auto encrypted = [&passphrase](const std::string& secret) {
    return SecretCipher::aesEncrypt(secret, passphrase, kIV, SecretCipher::kPKCS7Padding);
  };
  if (const auto* elements = elementsOf(reply)) {
    for (const auto position : fetched.unreadable) {
      auto element = (*elements)[position];
      const auto setAside = std::ranges::find(fetched.setAside, position, &Fetched::SetAside::position);
      if (setAside != fetched.setAside.end()) {
        const auto ciphertext = encrypted(setAside->secret);
        if (!ciphertext) return std::nullopt;
        element["app_secret"] = *ciphertext;
      }
      records.push_back(std::move(element));
    }
  }
  std::set<AuthenticatorEntryKey> sent;
  for (const auto& entry : entries) {
    if (!entry->secret || !sent.insert(AuthenticatorEntryKey(*entry)).second) continue;
    // Its own element, set aside by the fetch, goes up in its place.
    const auto saying = sayingOf(recordOf(*entry, ""), *entry->secret);
    if (std::ranges::find(fetched.setAside, saying, &Fetched::SetAside::saying) != fetched.setAside.end()) continue;
    const auto ciphertext = encrypted(*entry->secret);
    if (!ciphertext) return std::nullopt;
    records.push_back(recordOf(*entry, *ciphertext));
  }
  return records;
}

}  // namespace keyvant
