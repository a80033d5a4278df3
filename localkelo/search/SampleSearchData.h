#pragma once

namespace localkelo {

class SearchService;

// What the search server knows of the sample accounts (Asha Rao, Ravi Kumar) for a phone used by
// hand: widget data of a few services the app searches, a few dozen contacts each, and the records
// their searches find: every title holds "report"; tribo has 60, each mail account 30 and each
// help-desk portal 12. Ravi also searches his chats and his books: 16 chats of two modules
// ("moduleId"), two a day on four days of each, 20, 27 February, 1 and 5 March 2020 for the first
// module and 26, 29 February, 3 and 6 March 2020 for the second; and 12 records of two
// organisations ("ledgr_org_id" "1000" and "1001", alternately), of which his widget data lists
// only "1000". Help-desk tickets and solutions and wiki pages answer their callouts: the title, an
// image of the social intranet and a link. Salix records answer theirs with their fields.
class SampleSearchData {
 public:
  static constexpr const char* kCalloutImagePath = "/circlo/nativeapi/viewImage";
  static constexpr const char* kCalloutLinkText = "Open in the service";
  // Who owns the tickets, answers the solutions and where the pages are.
  static constexpr const char* kCalloutOwner = "Tara Singh";
  static constexpr const char* kCalloutWorkspace = "Handbook";
  // The chat modules' ids, as the filters send them.
  static constexpr const char* kChatModules[] = {"1", "2"};
  static void seed(SearchService& service);
  // The image the callouts show, as the search server serves it.
  static constexpr const char* kCalloutImageBytes = "sample callout image";
};

}  // namespace localkelo
