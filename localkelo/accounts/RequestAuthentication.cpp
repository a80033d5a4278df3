/*
 * Turns a request's token, device, nonce and signature into a SignedCaller, or into the reply that
 * refuses it. The two handler wrappers go through signedCaller, which checks the token, finds the
 * device, verifies the signature, spends the nonce and last picks the account's registration; the
 * first failure ends the request. Refusals travel back as a Response inside a variant or optional.
 * The tokens, devices and nonces live in the shared AccountsData, so spending a nonce affects
 * later requests.
 */
#include "localkelo/accounts/RequestAuthentication.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "localkelo/DeviceSignature.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

constexpr const char* kSignatureHeader = "K-Authorization";

std::optional<std::int64_t> decimal(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12a" fails because parsing ends before the "a", and an
  // overflow shows in `error`. Testing for empty text first keeps front() off an empty string.
  if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

Response deviceRefused(const std::string& code, const std::string& message) {
  return AccountsReplies::errorList(403, code, message);
}

Response nonceRequired() { return deviceRefused("Z111", "Device token and nonce are required"); }

}  // namespace

Server::Handler RequestAuthentication::signedOnly(std::shared_ptr<AccountsData> data, SignedHandler handler) {
  // The handler holds a share of the data, so the reference that the short-lived
  // RequestAuthentication keeps stays valid for the call.
  return [data = std::move(data), handler = std::move(handler)](const RecordedRequest& request) {
    const auto caller = RequestAuthentication(*data).signedCaller(request);
    if (const auto* refusal = std::get_if<Response>(&caller)) return *refusal;
    return handler(request, std::get<SignedCaller>(caller));
  };
}

Server::Handler RequestAuthentication::signedWithScope(std::shared_ptr<AccountsData> data, ScopeOfRequest scope,
                                                      SignedHandler handler) {
  // The scope check runs inside signedOnly, after the signature has passed, so a request refused
  // for its scope has already spent its nonce.
  return signedOnly(data, [data, scope = std::move(scope), handler = std::move(handler)](
                              const RecordedRequest& request, const SignedCaller& caller) {
    const std::string_view prefix = kOAuthScheme;
    // substr would throw on a header shorter than the prefix; signedOnly has already made sure
    // that the header starts with it.
    const auto grant = data->tokens.grantOf(request.header("Authorization").value_or("").substr(prefix.size()));
    const std::string needed = scope(request);
    // A token without a grant gets the same answer as one whose grant lacks the scope.
    if (!grant || std::find(grant->scopes.begin(), grant->scopes.end(), needed) == grant->scopes.end()) {
      return AccountsReplies::errorList(403, "Z222", "The token lacks the scope " + needed);
    }
    return handler(request, caller);
  });
}

std::variant<std::string, Response> RequestAuthentication::account(const RecordedRequest& request) const {
  const auto header = request.header("Authorization");
  const std::string_view scheme = kOAuthScheme;
  // The scheme ends in a space, so "Kelo-oauthtoken abc" leaves "abc". A missing header, another
  // scheme and a token without an account all fall through to the same 401.
  if (header && header->starts_with(scheme)) {
    if (auto kuid = data_.tokens.accountFor(header->substr(scheme.size()),
                                            platform::Clock::current()->nowMilliseconds()))
      return *kuid;
  }
  return AccountsReplies::errorList(401, "Z221", "Invalid OAuth token");
}

std::variant<SignedCaller, Response> RequestAuthentication::signedCaller(
    const RecordedRequest& request) const {
  // The account is ignored here: the device is found by its token alone, and whether it may speak
  // for the account is settled after the signature check.
  return signedCaller(request, [&](const std::string&) -> std::variant<RegisteredDevice, Response> {
    const auto deviceToken = request.queryItem("device_token");
    if (!deviceToken) return nonceRequired();
    if (auto device = data_.devices.find(*deviceToken)) return std::move(*device);
    return deviceRefused("Z112", "Unknown device");
  });
}

std::variant<SignedCaller, Response> RequestAuthentication::signedCaller(
    const RecordedRequest& request, const DeviceFinder& namedDevice) const {
  auto kuid = account(request);
  if (auto* refusal = std::get_if<Response>(&kuid)) return std::move(*refusal);
  const auto& account = std::get<std::string>(kuid);
  auto signer = namedDevice(account);
  if (auto* refusal = std::get_if<Response>(&signer)) return std::move(*refusal);
  const auto& device = std::get<RegisteredDevice>(signer);
  // Comes before the registration lookup, so "Z115" is only told to a request that the named
  // device signed.
  if (auto refusal = signatureRefusal(request, device)) return std::move(*refusal);
  auto registration = registrationOnSigningPhone(account, device);
  if (!registration) return deviceRefused("Z115", "Device of another account");
  return SignedCaller{account, std::move(*registration)};
}

std::optional<Response> RequestAuthentication::signatureRefusal(const RecordedRequest& request,
                                                                const RegisteredDevice& device) const {
  const auto nonceText = request.queryItem("nonce");
  // The ledger gets the number while the signature covers the text as sent: "007" and "7" need
  // different signatures but spend the same nonce, 7.
  const auto nonce = nonceText ? decimal(*nonceText) : std::nullopt;
  if (!nonce) return nonceRequired();
  const auto signature = request.header(kSignatureHeader);
  // Verified before the nonce is spent, so a badly signed request does not use up a nonce of the
  // phone.
  if (!signature ||
      !DeviceSignature::verify(*signature, device.pushToken, *nonceText, device.publicKeyPkcs1)) {
    return deviceRefused("Z113", "Device verification failed");
  }
  // The signature covers only the phone's push token and the nonce: nothing of the request itself,
  // and the same for every account's registration on that phone. Spending the nonce for the phone
  // is what keeps it from serving a second request.
  const auto verdict =
      data_.nonces.spend(device.pushToken, *nonce, platform::Clock::current()->nowMilliseconds());
  if (verdict == NonceLedger::Verdict::stale) return deviceRefused("Z116", "Stale nonce");
  if (verdict == NonceLedger::Verdict::replayed) return deviceRefused("Z117", "Nonce already used");
  return std::nullopt;
}

std::optional<RegisteredDevice> RequestAuthentication::registrationOnSigningPhone(
    const std::string& kuid, const RegisteredDevice& signer) const {
  if (signer.kuid == kuid) return signer;
  // Another account's registration speaks for this one only from the same phone, which signs with
  // the same key: that is how a phone signs any of its accounts out.
  auto registration = data_.devices.findOnPhone(kuid, signer.pushToken);
  // The push token alone is not enough; the key must match too. The result is this account's own
  // registration, not the signer's.
  if (!registration || registration->publicKeyPkcs1 != signer.publicKeyPkcs1) return std::nullopt;
  return registration;
}

}  // namespace localkelo
