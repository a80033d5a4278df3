#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/objectstore/FetchedResultsControllerDelegate.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"

namespace platform::objectstore {

// The results of one fetch, kept as they were: changes made later are not tracked, so readers
// fetch again to see them. Without a section key path every result sits in one section.
class FetchedResultsController {
 public:
  using Dictionary = ManagedObjectContext::Dictionary;
  struct SectionInfo {
    std::string name = {};
    std::size_t numberOfObjects = 0;
  };

  FetchedResultsController(FetchRequest request, std::shared_ptr<ManagedObjectContext> context)
      : request_(std::move(request)), context_(std::move(context)) {}

  // On the context's queue; false when the fetch failed (the earlier results stay), `failure`,
  // when given, then receiving why. A dictionary request fills fetchedDictionaries, any other
  // fetchedObjects.
  bool performFetch(std::optional<Error>* failure = nullptr);
  const std::vector<std::shared_ptr<ManagedObject>>& fetchedObjects() const { return fetchedObjects_; }
  const std::vector<Dictionary>& fetchedDictionaries() const { return fetchedDictionaries_; }
  // Absent before the first successful fetch.
  std::optional<std::vector<SectionInfo>> sections() const;
  // Empty (or absent) outside the fetched results.
  std::shared_ptr<ManagedObject> object(std::size_t section, std::size_t row) const;
  std::optional<Dictionary> dictionary(std::size_t section, std::size_t row) const;

  const FetchRequest& fetchRequest() const { return request_; }
  // The request's predicate and limit may be replaced; the next fetch uses them.
  FetchRequest& fetchRequest() { return request_; }
  const std::shared_ptr<ManagedObjectContext>& managedObjectContext() const { return context_; }

  // Not owned: a delegate owns its controllers.
  FetchedResultsControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(FetchedResultsControllerDelegate* delegate) { delegate_ = delegate; }

 private:
  bool holds(std::size_t section, std::size_t row, std::size_t count) const {
    return fetched_ && section == 0 && row < count;
  }

  FetchRequest request_;
  std::shared_ptr<ManagedObjectContext> context_;
  bool fetched_ = false;
  std::vector<std::shared_ptr<ManagedObject>> fetchedObjects_;
  std::vector<Dictionary> fetchedDictionaries_;
  FetchedResultsControllerDelegate* delegate_ = nullptr;
};

}  // namespace platform::objectstore
