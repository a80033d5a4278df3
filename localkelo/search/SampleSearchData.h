#pragma once

namespace localkelo {

class SearchService;

// What the search server knows of the sample accounts (Asha Rao, Ravi Kumar) for a phone used by
// hand: widget data of a few services the app searches, a few dozen contacts each, and the records
// their searches find: every title holds "report"; tribo has 60, each mail account 30 and each
// help-desk portal 12. Ravi also searches his chats (6).
class SampleSearchData {
 public:
  static void seed(SearchService& service);
};

}  // namespace localkelo
