// The update information as the update manager reads an answer of the analytics server: the answer
// through the depth bound, its "result" text, every member the decision reads, and the copy kept in
// the keychain for an offline start.
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAUpdateInformation.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kanalytics::KAUpdateInformation;
  const auto answer = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  if (answer.is_discarded()) return 0;
  const auto information = KAUpdateInformation::fromAnswer(answer);
  if (!information) return 0;
  KAUpdateInformation::flag(*information, "issupported");
  KAUpdateInformation::flag(*information, "hasupdate");
  KAUpdateInformation::integer(*information, "alerttype");
  KAUpdateInformation::text(KAUpdateInformation::member(*information, "currentversion"));
  KAUpdateInformation::text(KAUpdateInformation::member(*information, "updateid"));
  const auto& details = KAUpdateInformation::member(*information, "updatedetails");
  for (const char* key : {"option", "reminder", "popuptype", "toforce"})
    KAUpdateInformation::integer(details, key);
  KAUpdateInformation::storeUrl(details);
  const auto& popupInfo = KAUpdateInformation::member(*information, "popupinfo");
  for (const char* key : {"title", "description", "updatenow", "remindmelater", "ignore", "installlater"}) {
    KAUpdateInformation::text(KAUpdateInformation::member(popupInfo, key));
  }
  if (const auto value = platform::PropertyValue::fromJson(*information)) {
    if (const auto archived = platform::KeyedArchiver::archivedData(*value)) {
      if (const auto restored = platform::KeyedUnarchiver::unarchive(*archived)) restored->toJson();
    }
  }
  return 0;
}
