#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/VaultoResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a stored file or folder.
class VaultoResultViewModal : public ResultViewModel {
 public:
  explicit VaultoResultViewModal(std::shared_ptr<const searchclient::VaultoResult> result)
      : ResultViewModel(result->entityID()), vaultoResult(std::move(result)) {}

  // The no-title text when the file has none.
  std::string getTitle() const;
  std::string getTime() const { return displayableDate(vaultoResult->getTime()); }
  // The no-subject text when the file has no author.
  std::string getAuthor() const;
  std::optional<std::string> getDocID() const { return vaultoResult->getDocID(); }
  searchclient::VaultoIconType getIconType() const { return vaultoResult->getIconType(); }
  std::optional<std::string> getDownloadURL() const { return vaultoResult->getDonwloadURL(); }
  std::optional<std::string> getServiceType() const { return vaultoResult->getServiceType(); }
  std::optional<std::string> getType() const { return vaultoResult->getType(); }
  std::optional<std::string> getTeamID() const { return vaultoResult->getTeamID(); }
  bool IsFolder() const { return vaultoResult->IsFolder(); }
  std::optional<std::string> getFolderID() const { return vaultoResult->getFolderID(); }

  const std::shared_ptr<const searchclient::VaultoResult> vaultoResult;
};

}  // namespace searchkit
