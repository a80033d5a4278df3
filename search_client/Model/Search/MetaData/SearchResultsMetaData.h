/*
 * Holds the optional account id and display name shared by metadata records. Subclasses pass both
 * up through the constructor, and the name alone can be replaced later.
 */
#pragma once

#include <optional>
#include <string>

namespace searchclient {

// The base of every per-portal metadata record.
class SearchResultsMetaData {
 public:
  SearchResultsMetaData(std::optional<std::string> accountID, std::optional<std::string> accountDisplayName);
  // Virtual so that a subclass record can be destroyed through a base pointer.
  virtual ~SearchResultsMetaData() = default;

  const std::optional<std::string>& accountID() const { return accountID_; }
  const std::optional<std::string>& accountDisplayName() const { return accountDisplayName_; }
  void setAccountDisplayName(std::optional<std::string> name) { accountDisplayName_ = std::move(name); }

 private:
  // Const, so the id stays fixed for the life of the record.
  const std::optional<std::string> accountID_;
  std::optional<std::string> accountDisplayName_;
};

}  // namespace searchclient
