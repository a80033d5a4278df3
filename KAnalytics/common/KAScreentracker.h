#pragma once

#include <string>

namespace kanalytics {

// Screen views: entering a screen counts it for the review rules, then opens its record (closing
// the one left open), leaving closes it; the records only while the current user lets the SDK
// collect.
class KAScreentracker {
 public:
  static void trackViewEnter(const std::string& screenName);
  static void trackViewExit(const std::string& screenName);
};

}  // namespace kanalytics
