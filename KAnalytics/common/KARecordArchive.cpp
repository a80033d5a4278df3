/*
 * Archives records of different classes in one form and restores the right class. Encoding stores
 * a class name beside the record's fields; decoding looks that name up in a table of factories,
 * makes an empty record and lets it read its own fields.
 */
#include "KAnalytics/common/KARecordArchive.h"

#include <functional>
#include <map>
#include <string>

#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/KASession.h"

namespace kanalytics {
namespace {

using ArchivedRecordFactory = std::function<std::shared_ptr<KAObject>()>;

// The name registered here must equal what the record's archiveClassName() returns, or decode will
// not find it.
template <typename Record>
std::pair<const std::string, ArchivedRecordFactory> recordClass() {
  return {Record::kArchiveClassName, [] { return std::make_shared<Record>(); }};
}

// A record class missing from this table can be encoded but not read back.
const std::map<std::string, ArchivedRecordFactory>& recordClasses() {
  static const std::map<std::string, ArchivedRecordFactory> classes = {
      recordClass<KAEvent>(), recordClass<KAScreenObject>(), recordClass<KASession>(),
      recordClass<KANonFatalErrorObject>()};
  return classes;
}

}  // namespace

platform::PropertyValue KARecordArchive::encode(const KAObject& record) {
  platform::PropertyValue::Dictionary coder;
  record.encodeWithCoder(coder);
  // Set after the record has written its fields, so a field of the same key cannot replace the
  // class name.
  coder[kClassKey] = record.archiveClassName();
  return coder;
}

std::shared_ptr<KAObject> KARecordArchive::decode(const platform::PropertyValue& value) {
  const auto* coder = value.dictionaryValue();
  if (!coder) return nullptr;
  const auto* className = value.valueForKey(kClassKey);
  if (!className || !className->stringValue()) return nullptr;
  const auto factory = recordClasses().find(*className->stringValue());
  if (factory == recordClasses().end()) return nullptr;
  auto record = factory->second();
  record->initWithCoder(*coder);
  return record;
}

}  // namespace kanalytics
