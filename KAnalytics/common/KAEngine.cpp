#include "KAnalytics/common/KAEngine.h"

namespace kanalytics {

KAEngine& KAEngine::sharedInstance() {
  static KAEngine engine;
  return engine;
}

}  // namespace kanalytics
