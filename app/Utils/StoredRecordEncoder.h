#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace keyvant {

// Writes the stored JSON form of a record: every required field, and an optional one only when
// it holds a value (never a null). A number JSON cannot hold (infinity, NaN) fails the whole
// document, so that nothing half-written reaches storage.
class StoredRecordEncoder {
 public:
  StoredRecordEncoder();
  ~StoredRecordEncoder();
  StoredRecordEncoder(StoredRecordEncoder&&) noexcept;
  StoredRecordEncoder& operator=(StoredRecordEncoder&&) noexcept;

  // The document of `record.encode`, or of a list of records; absent when encoding failed.
  template <class Record>
  static std::optional<std::string> encodeDocument(const Record& record) {
    StoredRecordEncoder container;
    record.encode(container);
    return container.documentText();
  }
  template <class Record>
  static std::optional<std::string> encodeArrayDocument(const std::vector<std::shared_ptr<Record>>& records) {
    return arrayDocumentText(encodeEach(records));
  }

  bool failed() const { return failed_; }

  void encode(const char* key, const std::string& value);
  void encode(const char* key, bool value);
  void encode(const char* key, std::int64_t value);
  // A literal would otherwise become a Boolean.
  void encode(const char* key, const char* value) = delete;

  void encodeIfPresent(const char* key, const std::optional<std::string>& value);
  void encodeIfPresent(const char* key, const std::optional<bool>& value);
  void encodeIfPresent(const char* key, const std::optional<std::int64_t>& value);
  void encodeIfPresent(const char* key, const std::optional<double>& value);
  void encodeIfPresent(const char* key, const std::optional<std::vector<std::int64_t>>& value);
  // As standard padded Base64 text.
  void encodeBase64IfPresent(const char* key, const std::optional<platform::Data>& value);

  template <class Record>
  void encodeRecordIfPresent(const char* key, const std::shared_ptr<Record>& record) {
    if (!record) return;
    StoredRecordEncoder nested;
    record->encode(nested);
    encodeNested(key, nested);
  }
  template <class Record>
  void encodeRecords(const char* key, const std::vector<std::shared_ptr<Record>>& records) {
    encodeNestedArray(key, encodeEach(records));
  }
  template <class Record>
  void encodeRecordsIfPresent(const char* key,
                              const std::optional<std::vector<std::shared_ptr<Record>>>& records) {
    if (records) encodeRecords(key, *records);
  }

  // Pretty-printed, with every "/" written as "\/"; absent when encoding failed.
  std::optional<std::string> documentText() const;

 private:
  // Empty slots in a list hold nothing worth keeping and are left out.
  template <class Record>
  static std::vector<StoredRecordEncoder> encodeEach(const std::vector<std::shared_ptr<Record>>& records) {
    std::vector<StoredRecordEncoder> containers;
    containers.reserve(records.size());
    for (const auto& record : records) {
      if (!record) continue;
      record->encode(containers.emplace_back());
    }
    return containers;
  }

  void encodeNested(const char* key, const StoredRecordEncoder& nested);
  void encodeNestedArray(const char* key, const std::vector<StoredRecordEncoder>& elements);
  static std::optional<std::string> arrayDocumentText(const std::vector<StoredRecordEncoder>& elements);
  static std::string prettyText(const nlohmann::json& document);

  std::unique_ptr<nlohmann::json> object_;
  bool failed_ = false;
};

}  // namespace keyvant
