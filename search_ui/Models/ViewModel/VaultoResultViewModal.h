#pragma once

#include <memory>

#include "search_client/Model/Search/Results/VaultoResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a stored file or folder. Only the wrapping so far: the getters come with the file rows.
class VaultoResultViewModal : public ResultViewModel {
 public:
  explicit VaultoResultViewModal(std::shared_ptr<const searchclient::VaultoResult> result)
      : ResultViewModel(result->entityID()), vaultoResult(std::move(result)) {}

  const std::shared_ptr<const searchclient::VaultoResult> vaultoResult;
};

}  // namespace searchkit
