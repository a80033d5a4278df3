#pragma once

#include <string>
#include <vector>

namespace searchkit {

// The option search of the filter screen's long lists.
struct FilterSearchUtil {
  // The options whose lower-cased text contains the lower-cased query anywhere, those whose
  // first character matches the query's first character first, each group in list order; every
  // option for an empty query. Texts compare in composed form.
  static std::vector<std::string> matchingOptions(const std::vector<std::string>& options,
                                                  const std::string& query);
};

}  // namespace searchkit
