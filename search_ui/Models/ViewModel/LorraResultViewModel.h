#pragma once

#include <memory>

#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a wiki page or file. Only the wrapping so far: the getters come with the wiki rows.
class LorraResultViewModel : public ResultViewModel {
 public:
  explicit LorraResultViewModel(std::shared_ptr<const searchclient::LorraResult> result)
      : ResultViewModel(result->entityID()), lorraResult(std::move(result)) {}

  const std::shared_ptr<const searchclient::LorraResult> lorraResult;
};

}  // namespace searchkit
