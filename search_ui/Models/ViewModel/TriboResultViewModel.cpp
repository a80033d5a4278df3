/*
 * Keeps a post with its network's metadata and derives the numeric scope id from the two.
 */
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

TriboResultViewModel::TriboResultViewModel(std::shared_ptr<const searchclient::TriboResult> result,
                                           std::shared_ptr<const searchclient::TriboResultsMetaData> metaData)
    : ResultViewModel(result->entityID()), triboResult(std::move(result)), metaData(std::move(metaData)) {}

std::int64_t TriboResultViewModel::getScopeId() const {
  // Missing metadata and a missing account id give -1 too, just like an id that kuidNumber cannot
  // convert.
  const auto networkID = metaData ? metaData->accountID() : std::nullopt;
  return networkID ? KeloSearchKit::kuidNumber(*networkID).value_or(-1) : -1;
}

}  // namespace searchkit
