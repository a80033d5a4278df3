#pragma once

#include <memory>

#include "KAnalytics/common/KAObject.h"

namespace kanalytics {

// Writes a record with its class name and makes the right class again when reading it back.
class KARecordArchive {
 public:
  static constexpr const char* kClassKey = "$class";

  static platform::PropertyValue encode(const KAObject& record);
  // Absent for anything but an archived record of a known class.
  static std::shared_ptr<KAObject> decode(const platform::PropertyValue& value);
};

}  // namespace kanalytics
