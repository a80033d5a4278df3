/*
 * Runs a stored request against its context and keeps a copy of the outcome for lookup by section
 * and row. performFetch has to succeed once before the lookups answer; until then sections() is
 * absent and each position counts as outside. Objects and dictionaries live in separate vectors,
 * and the request's result type picks which one a fetch fills and sections() counts.
 */
#include "platform/objectstore/FetchedResultsController.h"

namespace platform::objectstore {

bool FetchedResultsController::performFetch(std::optional<Error>* failure) {
  if (request_.resultType == FetchRequestResultType::dictionary) {
    auto fetched = context_->fetchDictionaries(request_, failure);
    // Returning before the assignment keeps the earlier results and fetched_ as they were.
    if (!fetched) return false;
    fetchedDictionaries_ = std::move(*fetched);
  } else {
    auto fetched = context_->fetch(request_, failure);
    if (!fetched) return false;
    fetchedObjects_ = std::move(*fetched);
  }
  fetched_ = true;
  return true;
}

std::optional<std::vector<FetchedResultsController::SectionInfo>> FetchedResultsController::sections() const {
  if (!fetched_) return std::nullopt;
  const auto count = request_.resultType == FetchRequestResultType::dictionary ? fetchedDictionaries_.size()
                                                                              : fetchedObjects_.size();
  return std::vector<SectionInfo>{{"", count}};
}

std::shared_ptr<ManagedObject> FetchedResultsController::object(std::size_t section, std::size_t row) const {
  // With 3 objects, section 0 accepts rows 0 to 2; row 3 or section 1 gives null.
  return holds(section, row, fetchedObjects_.size()) ? fetchedObjects_[row] : nullptr;
}

std::optional<FetchedResultsController::Dictionary> FetchedResultsController::dictionary(std::size_t section,
                                                                                       std::size_t row) const {
  if (!holds(section, row, fetchedDictionaries_.size())) return std::nullopt;
  return fetchedDictionaries_[row];
}

}  // namespace platform::objectstore
