#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"

namespace keyvant {

// Reads the stored JSON form of a record strictly. A missing required key, a null where a value
// is required or a value of another JSON type marks the whole document unreadable; optional keys
// may be missing or null; unknown keys are ignored. The containers of one document share its
// verdict, so a nested record that fails fails the record around it. A failed read answers a
// default value; the caller looks at failed() once, at the end.
class StoredRecordDecoder {
 public:
  // The document's top-level object; failed when `text` is not a JSON object.
  static StoredRecordDecoder document(std::string_view text);

  // `Record::decode` over a whole document; null when any rule fails.
  template <class Record>
  static std::shared_ptr<Record> decodeDocument(std::string_view text) {
    const StoredRecordDecoder container = document(text);
    if (container.failed()) return nullptr;
    auto record = Record::decode(container);
    return container.failed() ? nullptr : record;
  }

  // `Record::decode` over every element of a document that is a JSON array of objects; absent
  // when any element fails, so one bad element makes the whole list unreadable.
  template <class Record>
  static std::optional<std::vector<std::shared_ptr<Record>>> decodeArrayDocument(std::string_view text) {
    const auto containers = arrayDocument(text);
    if (!containers) return std::nullopt;
    auto records = decodeEach<Record>(*containers);
    if (!containers->empty() && containers->front().failed()) return std::nullopt;
    return records;
  }

  bool failed() const { return *failed_; }

  std::string decodeString(const char* key) const;
  bool decodeBool(const char* key) const;
  // An integral number in the 64-bit range; a fraction fails.
  std::int64_t decodeInt64(const char* key) const;

  std::optional<std::string> decodeStringIfPresent(const char* key) const;
  std::optional<bool> decodeBoolIfPresent(const char* key) const;
  std::optional<std::int64_t> decodeInt64IfPresent(const char* key) const;
  std::optional<double> decodeDoubleIfPresent(const char* key) const;
  // Standard padded Base64 text; anything else fails.
  std::optional<platform::Data> decodeBase64IfPresent(const char* key) const;
  std::optional<std::vector<std::int64_t>> decodeInt64ArrayIfPresent(const char* key) const;
  // An enumeration kept as its raw value; a number that names no case fails.
  template <class Enum>
  std::optional<Enum> decodeRawValueIfPresent(const char* key,
                                              std::optional<Enum> (*fromRawValue)(std::int64_t)) const {
    const auto raw = decodeInt64IfPresent(key);
    if (!raw) return std::nullopt;
    auto value = fromRawValue(*raw);
    if (!value) fail();
    return value;
  }

  template <class Record>
  std::shared_ptr<Record> decodeRecordIfPresent(const char* key) const {
    const auto nested = nestedIfPresent(key);
    return nested ? Record::decode(*nested) : nullptr;
  }

  template <class Record>
  std::vector<std::shared_ptr<Record>> decodeRecords(const char* key) const {
    return decodeEach<Record>(nestedArray(key));
  }

  template <class Record>
  std::optional<std::vector<std::shared_ptr<Record>>> decodeRecordsIfPresent(const char* key) const {
    const auto nested = nestedArrayIfPresent(key);
    if (!nested) return std::nullopt;
    return decodeEach<Record>(*nested);
  }

 private:
  StoredRecordDecoder(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* object,
                      std::shared_ptr<bool> failed);

  template <class Record>
  static std::vector<std::shared_ptr<Record>> decodeEach(const std::vector<StoredRecordDecoder>& containers) {
    std::vector<std::shared_ptr<Record>> records;
    records.reserve(containers.size());
    for (const auto& container : containers) records.push_back(Record::decode(container));
    return records;
  }

  // One container per element; absent when the text is not a JSON array of objects.
  static std::optional<std::vector<StoredRecordDecoder>> arrayDocument(std::string_view text);

  // The value under `key`; null when it is missing or JSON null, which fails a required key.
  const nlohmann::json* value(const char* key, bool required) const;
  // Null (and failed) when the value is there but not of the type `accepts` wants.
  const nlohmann::json* typedValue(const char* key, bool required,
                                   bool (*accepts)(const nlohmann::json&)) const;
  void fail() const { *failed_ = true; }
  StoredRecordDecoder nested(const nlohmann::json& object) const;

  std::optional<StoredRecordDecoder> nestedIfPresent(const char* key) const;
  std::vector<StoredRecordDecoder> nestedArray(const char* key) const;
  std::optional<std::vector<StoredRecordDecoder>> nestedArrayIfPresent(const char* key) const;
  std::optional<std::vector<StoredRecordDecoder>> objectsOf(const nlohmann::json* array) const;

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* object_;
  std::shared_ptr<bool> failed_;
};

}  // namespace keyvant
