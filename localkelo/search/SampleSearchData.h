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
// only "1000", and 9 records of his organisation's intranet, each stored file of which the server
// serves as a page named "document-" and the record's object id; he also searches 6 articles of
// the help site. Help-desk tickets and solutions, wiki pages and help articles answer their
// callouts: the title, an image of the social intranet and a link; so do mails (with recipients,
// copies and, when marked, files) and posts (with two comments and, when marked, a file). Salix
// records answer theirs
// with their fields. Both accounts' HR service has the departments "Sales Team" and "Support";
// Ravi searches it too: a colleague who is in and himself, who is out, each with a photo the
// contacts host serves. His intranet's departments name a Tribo group and a Jabbro channel. He
// also has mailing campaigns: two campaigns, two subscribers and two lists, each holding
// kCampaignTopic (not "report"), whose callouts answer their fields and counts; the first
// campaign's preview page is served under kelo.test.
class SampleSearchData {
 public:
  static constexpr const char* kCalloutImagePath = "/circlo/nativeapi/viewImage";
  static constexpr const char* kCalloutLinkText = "Open in the service";
  // Who owns the tickets, answers the solutions and where the pages are.
  static constexpr const char* kCalloutOwner = "Tara Singh";
  static constexpr const char* kCalloutWorkspace = "Handbook";
  static constexpr const char* kDocumentNamePrefix = "document-";
  // The chat modules' ids, as the filters send them.
  static constexpr const char* kChatModules[] = {"1", "2"};
  static constexpr const char* kDepartment = "Sales Team";
  // The word of every mailing campaign, subscriber and list, and the first campaign's key.
  static constexpr const char* kCampaignTopic = "newsletter";
  static constexpr const char* kPreviewCampaignKey = "7101";
  // Ravi's colleague in the HR service, and where the contacts host serves a person's photo (the
  // person's id follows).
  static constexpr const char* kColleagueKUID = "700101";
  static constexpr const char* kContactPhotoURL = "https://contacts.kelo.test/file/download?ID=";
  // The intranet's kind of record that is a department, and the links its card offers.
  static constexpr const char* kDepartmentPreviewType = "8";
  static constexpr const char* kDepartmentTriboGroup = "https://tribo.kelo.test/groups/engineering";
  static constexpr const char* kDepartmentJabbroChannel = "https://jabbro.kelo.test/channels/engineering";
  // Every mail's callout: two recipients, one of them with a display name, a copy and a blind copy.
  static constexpr const char* kMailTo = "\"Ravi Kumar\" <ravi@kelo.test>, meera.iyer@kelo.test";
  static constexpr const char* kMailCc = "arjun.menon@kelo.test";
  static constexpr const char* kMailBcc = "kavya.shah@kelo.test";
  // A listed file's name starts so, then the record's id; the server serves it as a page.
  static constexpr const char* kMailFilePrefix = "minutes-";
  static constexpr const char* kPostFilePrefix = "plan-";
  // Who wrote every post's first comment, whose photo the contacts host serves.
  static constexpr const char* kCommentAuthor = "Meera Iyer";
  static constexpr const char* kCommentAuthorKUID = "700900";
  static constexpr const char* kCommentLinkText = "See the plan";
  static void seed(SearchService& service);
  // The image the callouts show, as the search server serves it.
  static constexpr const char* kCalloutImageBytes = "sample callout image";
};

}  // namespace localkelo
