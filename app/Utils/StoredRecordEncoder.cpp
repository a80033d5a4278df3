/*
 * Builds one JSON object field by field and turns it into text for storage. The plain encode
 * overloads write straight into the object, while the optional ones drop an absent value first.
 * Nested records arrive as encoders of their own, whose objects are copied in. A failure flag
 * travels upward with them, so a bad number in a nested record also leaves the outer document
 * without text.
 */
#include "app/Utils/StoredRecordEncoder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/JSONText.h"

namespace keyvant {

StoredRecordEncoder::StoredRecordEncoder()
    : object_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
// Defaulted here rather than in the header, which only forward-declares the JSON type: deleting it
// through the unique_ptr needs the complete type.
StoredRecordEncoder::~StoredRecordEncoder() = default;
// A moved-from encoder has a null object_, which the writes dereference, so assign to it before
// using it again.
StoredRecordEncoder::StoredRecordEncoder(StoredRecordEncoder&&) noexcept = default;
StoredRecordEncoder& StoredRecordEncoder::operator=(StoredRecordEncoder&&) noexcept = default;

void StoredRecordEncoder::encode(const char* key, const std::string& value) { (*object_)[key] = value; }

void StoredRecordEncoder::encode(const char* key, bool value) { (*object_)[key] = value; }

void StoredRecordEncoder::encode(const char* key, std::int64_t value) { (*object_)[key] = value; }

void StoredRecordEncoder::encodeIfPresent(const char* key, const std::optional<std::string>& value) {
  if (value) encode(key, *value);
}

void StoredRecordEncoder::encodeIfPresent(const char* key, const std::optional<bool>& value) {
  if (value) encode(key, *value);
}

void StoredRecordEncoder::encodeIfPresent(const char* key, const std::optional<std::int64_t>& value) {
  if (value) encode(key, *value);
}

void StoredRecordEncoder::encodeIfPresent(const char* key, const std::optional<double>& value) {
  if (!value) return;
  // Tested before the write, so the key is not added at all. No later field clears the flag: one
  // NaN fails the document however many good values follow.
  if (!std::isfinite(*value)) {
    failed_ = true;
    return;
  }
  (*object_)[key] = *value;
}

void StoredRecordEncoder::encodeIfPresent(const char* key,
                                          const std::optional<std::vector<std::int64_t>>& value) {
  if (value) (*object_)[key] = *value;
}

void StoredRecordEncoder::encodeBase64IfPresent(const char* key, const std::optional<platform::Data>& value) {
  if (value) encode(key, platform::Base64::encode(*value));
}

void StoredRecordEncoder::encodeNested(const char* key, const StoredRecordEncoder& nested) {
  // The "or" keeps an earlier failure when the nested record itself is fine.
  failed_ = failed_ || nested.failed_;
  (*object_)[key] = *nested.object_;
}

void StoredRecordEncoder::encodeNestedArray(const char* key,
                                            const std::vector<StoredRecordEncoder>& elements) {
  // Made as an array explicitly, since a default-constructed value is null: an empty list is
  // stored as [], not as null.
  auto array = nlohmann::json::array();
  for (const auto& element : elements) {
    failed_ = failed_ || element.failed_;
    array.push_back(*element.object_);
  }
  (*object_)[key] = std::move(array);
}

std::optional<std::string> StoredRecordEncoder::documentText() const {
  if (failed_) return std::nullopt;
  return prettyText(*object_);
}

std::optional<std::string> StoredRecordEncoder::arrayDocumentText(
    const std::vector<StoredRecordEncoder>& elements) {
  auto array = nlohmann::json::array();
  for (const auto& element : elements) {
    // A static method has no flag to carry the failure, so one failed record withholds the whole
    // list.
    if (element.failed_) return std::nullopt;
    array.push_back(*element.object_);
  }
  return prettyText(array);
}

std::string StoredRecordEncoder::prettyText(const nlohmann::json& document) {
  const std::string text = platform::JSONText::of(document, 2);
  // A "/" can only stand inside a JSON string, where "\/" means the same.
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // The backslash goes in ahead of the slash: a/b becomes a\/b, one byte longer, so the reserved
    // size is only a starting point.
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace keyvant
