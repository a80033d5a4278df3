#pragma once

namespace searchkit {

// Tints the service icons in the theme colour.
class KSHSVAndRGBColorConverter {
 public:
  // No icon is tinted yet, so there is nothing to make again.
  static void recreateResultSetImages() {}
};

}  // namespace searchkit
