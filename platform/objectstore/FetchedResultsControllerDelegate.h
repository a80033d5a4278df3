#pragma once

namespace platform::objectstore {

// What the owner of a fetched-results controller declares itself to be. The store tracks no change
// after a fetch, so a controller has nothing to tell its delegate: owners see changes by fetching
// again.
class FetchedResultsControllerDelegate {
 public:
  virtual ~FetchedResultsControllerDelegate() = default;
};

}  // namespace platform::objectstore
