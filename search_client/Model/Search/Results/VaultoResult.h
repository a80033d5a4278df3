/*
 * Holds one file or folder record, filled once by a private constructor and read-only to callers
 * afterwards. Accessors named after the fields show a missing value as an empty optional. The get
 * methods return copies, and those for the time and the icon replace a missing value with a
 * default.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"
#include "search_client/Model/Search/Results/VaultoIconType.h"

namespace searchclient {

// Used here only as a reference parameter, so the full definition is not needed.
class JSONFieldReader;

// A file or folder of the file-storage service; every key is optional. The entity id is the
// document id, or "0" without one.
class VaultoResult : public SearchResult {
 public:
  // Never fails.
  static SearchResultOutcome<VaultoResult> fromDictionary(const nlohmann::json& dictionary);
  // Takes the JSON list of a reply's items and parses it under the Vaulto service key.
  static SearchResultList<VaultoResult> vaultoResultsFromResponse(const nlohmann::json& results);

  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::int64_t>& time() const { return time_; }
  const std::optional<std::string>& author() const { return author_; }
  const std::optional<std::string>& folderID() const { return folderID_; }
  // Empty when the server sent no document id, whereas the entity id is then "0".
  const std::optional<std::string>& docID() const { return docID_; }
  const std::optional<std::string>& teamID() const { return teamID_; }
  const std::optional<std::string>& downloadURL() const { return downloadURL_; }
  // Empty when there was no icon text; `other` means that there was one but it is not a known
  // icon.
  const std::optional<VaultoIconType>& iconType() const { return iconType_; }
  bool isFolder() const { return isFolder_; }
  const std::optional<std::string>& type() const { return type_; }
  const std::optional<std::string>& serviceType() const { return serviceType_; }

  std::optional<std::string> getTitle() const { return title_; }
  // Gives 0 for a missing time, so a caller that must tell the two apart needs time().
  std::int64_t getTime() const { return time_.value_or(0); }
  std::optional<std::string> getAuthor() const { return author_; }
  // Merges a missing icon with an unknown one, as both give `other`.
  VaultoIconType getIconType() const { return iconType_.value_or(VaultoIconType::other); }
  std::optional<std::string> getDocID() const { return docID_; }
  std::optional<std::string> getDonwloadURL() const { return downloadURL_; }
  std::optional<std::string> getTeamID() const { return teamID_; }
  // Differs from isFolder() only in the capital letter and returns the same value.
  bool IsFolder() const { return isFolder_; }
  std::optional<std::string> getType() const { return type_; }
  std::optional<std::string> getServiceType() const { return serviceType_; }
  std::optional<std::string> getFolderID() const { return folderID_; }

 private:
  // Private, so records are made through fromDictionary, which returns them in a shared pointer.
  explicit VaultoResult(const JSONFieldReader& fields);

  std::optional<std::string> title_;
  std::optional<std::int64_t> time_;
  std::optional<std::string> author_;
  std::optional<std::string> folderID_;
  std::optional<std::string> docID_;
  std::optional<std::string> teamID_;
  std::optional<std::string> downloadURL_;
  std::optional<VaultoIconType> iconType_;
  // A plain bool, so unlike the optional fields it cannot show whether the server sent the key.
  bool isFolder_;
  std::optional<std::string> type_;
  std::optional<std::string> serviceType_;
};

}  // namespace searchclient
