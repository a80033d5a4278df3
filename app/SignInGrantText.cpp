/*
 * Builds the text of the sign-in token request from the configuration, the device and the page's
 * access token. `withDeviceVerifyToken` extends a text that already has items, as what it adds
 * starts with "&".
 */
#include "app/SignInGrantText.h"

#include "app/SignInPercentEncoding.h"
#include "platform/foundation/Base64.h"

namespace keyvant {

std::string SignInGrantText::build(PVConfiguration configuration, const Device& device,
                                   const std::string& accessToken) {
  // The client ID, URL scheme, push token, system version and bundle service go in unescaped, so
  // none of them may contain "&".
  return "oauth/v2/token/access?client_id=" + configuration.oauthClientID() +
         "&response_type=code&state=keyvant&scope=MOBILEACCESS&access_type=offline&redirect_uri=" +
         configuration.urlScheme() + "&token=" + device.pushToken +
         "&key=" + SignInPercentEncoding::encode(device.publicKey) +
         "&ts=" + std::to_string(device.timestampMilliseconds) + "&ver=" + device.systemVersion +
         "&appid=" + configuration.bundleService() +
         // The page's token comes from outside: escaped, it cannot add or cut the grant's items.
         "&mode=PRD&access_token=" + SignInPercentEncoding::encode(accessToken) +
         "&devname=" + SignInPercentEncoding::encode(device.name) +
         "&devmodel=" + SignInPercentEncoding::encode(device.modelName);
}

std::string SignInGrantText::withDeviceVerifyToken(const std::string& text, const platform::Data& token) {
  // Base64 can contain "+", "/" and "=", which have meanings of their own in a query, hence the
  // percent-encoding on top.
  return text + "&device_verify_token=" + SignInPercentEncoding::encode(platform::Base64::encode(token));
}

}  // namespace keyvant
