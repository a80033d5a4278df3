#include "localkelo/accounts/RequestAuthentication.h"

#include <algorithm>
#include <cctype>

#include "localkelo/DeviceSignature.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

constexpr const char* kSignatureHeader = "K-Authorization";

bool isDecimal(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

Response deviceRefused(const std::string& code, const std::string& message) {
  return AccountsReplies::errorList(403, code, message);
}

}  // namespace

Server::Handler RequestAuthentication::signedOnly(std::shared_ptr<AccountsData> data, SignedHandler handler) {
  return [data = std::move(data), handler = std::move(handler)](const RecordedRequest& request) {
    const auto caller = RequestAuthentication(*data).signedCaller(request);
    if (const auto* refusal = std::get_if<Response>(&caller)) return *refusal;
    return handler(request, std::get<SignedCaller>(caller));
  };
}

std::variant<std::string, Response> RequestAuthentication::account(const RecordedRequest& request) const {
  const auto header = request.header("Authorization");
  const std::string_view scheme = kOAuthScheme;
  if (header && header->starts_with(scheme)) {
    const auto now = platform::Clock::current()->nowMilliseconds();
    if (auto kuid = data_.tokens.accountFor(header->substr(scheme.size()), now)) return *kuid;
  }
  return AccountsReplies::errorList(401, "Z221", "Invalid OAuth token");
}

std::variant<RegisteredDevice, Response> RequestAuthentication::signingDevice(
    const RecordedRequest& request) const {
  const auto deviceToken = request.queryItem("device_token");
  if (!deviceToken) return deviceRefused("Z111", "Device token and nonce are required");
  const auto device = data_.devices.find(*deviceToken);
  if (!device) return deviceRefused("Z112", "Unknown device");
  if (auto refusal = signatureRefusal(request, *device)) return std::move(*refusal);
  return *device;
}

std::optional<Response> RequestAuthentication::signatureRefusal(const RecordedRequest& request,
                                                                const RegisteredDevice& device) {
  const auto nonce = request.queryItem("nonce");
  if (!nonce || !isDecimal(*nonce)) return deviceRefused("Z111", "Device token and nonce are required");
  const auto signature = request.header(kSignatureHeader);
  if (!signature || !DeviceSignature::verify(*signature, device.pushToken, *nonce, device.publicKeyPkcs1)) {
    return deviceRefused("Z113", "Device verification failed");
  }
  return std::nullopt;
}

std::variant<SignedCaller, Response> RequestAuthentication::signedCaller(
    const RecordedRequest& request) const {
  auto kuid = account(request);
  if (auto* refusal = std::get_if<Response>(&kuid)) return std::move(*refusal);
  auto device = signingDevice(request);
  if (auto* refusal = std::get_if<Response>(&device)) return std::move(*refusal);
  return SignedCaller{std::get<std::string>(std::move(kuid)), std::get<RegisteredDevice>(std::move(device))};
}

}  // namespace localkelo
