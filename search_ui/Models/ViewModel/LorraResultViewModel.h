#pragma once

#include <cstdint>
#include <memory>

#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a wiki page or file.
class LorraResultViewModel : public ResultViewModel {
 public:
  explicit LorraResultViewModel(std::shared_ptr<const searchclient::LorraResult> result)
      : ResultViewModel(result->entityID()), lorraResult(std::move(result)) {}

  // Tells a file page from a written page when the row is tapped.
  std::int64_t getWikiType() const { return lorraResult->getWikiType(); }

  const std::shared_ptr<const searchclient::LorraResult> lorraResult;
};

}  // namespace searchkit
