#pragma once

#include <memory>
#include <vector>

namespace kanalytics {

class KALoader;

// The loaders on screen, refreshed in passes: each pass that finds one schedules the next on the
// main queue after n/30 s for n loaders. Main thread only.
class LoaderManager {
 public:
  static LoaderManager& sharedManager();

  const std::vector<std::shared_ptr<KALoader>>& views() const { return views_; }
  // Each runs a pass at once.
  void regView(const std::shared_ptr<KALoader>& loader);
  void deregView(const KALoader& loader);
  void reloadView();
  // Passes waiting on the main queue.
  int scheduledPasses() const { return scheduledPasses_; }

  // Empty, for tests.
  void reset();

 private:
  std::vector<std::shared_ptr<KALoader>> views_;
  int scheduledPasses_ = 0;
};

}  // namespace kanalytics
