#include "KAnalytics/common/KABundle.h"

namespace kanalytics {

KABundle& KABundle::getInstance() {
  static KABundle bundle;
  return bundle;
}

}  // namespace kanalytics
