/*
 * Fixes the time zone, locale, clock and signed-in user before each test and resets the locale
 * afterwards, so expected dates do not depend on the machine.
 */
#include "tests/search_ui/ResultRowFixture.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/DateUtils.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {

ResultRowFixture::ResultRowFixture() {
  platform::Locale::setCurrentTimeZone("UTC");
  platform::Locale::setCurrentIdentifier("en_US");
  // Cleared after the zone and locale are set, since a formatter cached earlier could still carry
  // the old ones; the destructor repeats this after its reset.
  searchkit::DateUtils::resetCachedFormatters();
  clock->setMilliseconds(at("2026-06-15 12:00:00"));
  signInAs(kSignedInUser);
}

void ResultRowFixture::signInAs(const std::string& kuid) {
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
  searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
}

ResultRowFixture::~ResultRowFixture() {
  platform::Locale::reset();
  searchkit::DateUtils::resetCachedFormatters();
}

std::int64_t ResultRowFixture::at(const std::string& utcTime) {
  // Names its own locale and zone, so parsing does not follow the device settings.
  return platform::DateFormatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC").date(utcTime).value();
}

std::string ResultRowFixture::shown(const std::string& utcTime) {
  return searchkit::DateUtils::getDisaplayableDate(at(utcTime));
}

}  // namespace searchkittest
