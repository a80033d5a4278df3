#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace searchclient {

// Why one result item of a search reply could not become a record. The records only ever miss a
// field.
class SearchResultError {
 public:
  enum class Kind { MissingFieldError, DataTypeError, NilValueError };

  static SearchResultError missingField(std::string fieldName);
  // A kind that names no field.
  explicit SearchResultError(Kind kind);

  Kind kind() const { return kind_; }
  // The missing key; absent for the other kinds.
  const std::optional<std::string>& fieldName() const { return fieldName_; }

  bool operator==(const SearchResultError&) const = default;

 private:
  SearchResultError(Kind kind, std::optional<std::string> fieldName);

  Kind kind_;
  std::optional<std::string> fieldName_;
};

// A record built from one result item, or why it could not be.
template <typename Record>
using SearchResultOutcome = std::variant<std::shared_ptr<Record>, SearchResultError>;

}  // namespace searchclient
