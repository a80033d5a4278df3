#pragma once

namespace localkelo {

class SearchService;

// What the search server knows of the sample accounts (Asha Rao, Ravi Kumar) for a phone used by
// hand: widget data of a few services the app searches, and a few dozen contacts each.
class SampleSearchData {
 public:
  static void seed(SearchService& service);
};

}  // namespace localkelo
