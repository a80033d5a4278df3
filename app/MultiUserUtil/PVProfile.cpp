/*
 * Builds the account's profile from server JSON, stores and restores it, and derives the names
 * shown to the user. Country and language are kept as codes and turned into names at each call, so
 * they follow the current locale. The gender text is made once from its code in the JSON
 * constructor and then stored beside it.
 */
#include "app/MultiUserUtil/PVProfile.h"

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/Localized.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/Locale.h"

namespace keyvant {
namespace {

std::string genderText(std::int64_t code) {
  if (code == 0) return Localized::string("Common_male");
  if (code == 1) return Localized::string("Common_female");
  return Localized::string("EditProfile_gender_NotToSay");
}

}  // namespace

PVProfile::PVProfile(const nlohmann::json& json)
    : firstName(IncomingJSON::string(json, "firstName")),
      displayName(IncomingJSON::string(json, "displayName")),
      timeZone(IncomingJSON::string(json, "timeZone")),
      languageCode(IncomingJSON::string(json, "language")),
      genderCode(IncomingJSON::integer(json, "gender")),
      countryCode(IncomingJSON::string(json, "country")) {
  // Set in the body because gender is declared before genderCode: an initialiser for it would run
  // before the code has its value. Without a code the text stays absent, which differs from code
  // 2, which gives the "not to say" text.
  if (genderCode) gender = genderText(*genderCode);
}

std::string PVProfile::country() const {
  return countryCode ? platform::Locale::displayNameForRegion(*countryCode) : std::string();
}

std::string PVProfile::language() const {
  return languageCode ? platform::Locale::displayNameForLanguage(*languageCode) : std::string();
}

// An empty display name counts as missing. No space is put between the parts: "Ann" and "Lee" give
// "AnnLee", and with neither name the result is empty.
std::string PVProfile::fullName() const {
  if (displayName && !displayName->empty()) return *displayName;
  return firstName.value_or("") + lastName.value_or("");
}

std::shared_ptr<PVProfile> PVProfile::decode(const StoredRecordDecoder& container) {
  auto profile = std::make_shared<PVProfile>();
  profile->firstName = container.decodeStringIfPresent("firstName");
  profile->lastName = container.decodeStringIfPresent("lastName");
  profile->displayName = container.decodeStringIfPresent("displayName");
  profile->timeZone = container.decodeStringIfPresent("timeZone");
  profile->languageCode = container.decodeStringIfPresent("languageCode");
  // Restored as stored, not derived again from genderCode, so it keeps the language in use when it
  // was made.
  profile->gender = container.decodeStringIfPresent("gender");
  profile->genderCode = container.decodeInt64IfPresent("genderCode");
  profile->countryCode = container.decodeStringIfPresent("countryCode");
  return profile;
}

void PVProfile::encode(StoredRecordEncoder& container) const {
  container.encodeIfPresent("firstName", firstName);
  container.encodeIfPresent("lastName", lastName);
  container.encodeIfPresent("displayName", displayName);
  container.encodeIfPresent("timeZone", timeZone);
  container.encodeIfPresent("languageCode", languageCode);
  container.encodeIfPresent("gender", gender);
  container.encodeIfPresent("genderCode", genderCode);
  container.encodeIfPresent("countryCode", countryCode);
}

}  // namespace keyvant
