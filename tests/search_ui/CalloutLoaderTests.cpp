/*
 * Checks how a callout loader turns one search result row into a request, a header and a body, and
 * what it posts about the outcome. A test seeds replies in the local search server, makes a loader
 * through load(), then waits on a Posts recorder; the wait also runs queued main-thread work.
 * Header fields taken from the row are checked before the wait, those from the answer after it. A
 * row with no seeded reply gets a 404, which several tests use as their failure path. The shared
 * client and the server's request log outlive a single loader, so the fixture installs its own
 * recording API and clears the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Callout/KSCalloutAPI.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/LorraCallout.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_ui/Callouts/CalloutNotificationNames.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Utils/DateUtils.h"
#include "tests/search_ui/CalloutRows.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingCalloutAPI.h"

namespace searchkittest {
namespace {

using json = nlohmann::json;
using searchkit::CalloutNotificationNames;
using searchkit::CalloutVCData;
using Outcome = CalloutVCData::Outcome;
using Params = searchclient::CalloutRequestParams;
using Query = std::map<std::string, std::string>;

// What the loaders told, in order, as an observer of one sender (or of any) saw it.
class Posts {
 public:
  struct Post {
    std::string name;
    // Kept only to compare with a loader's address; it doesn't keep the sender alive.
    const void* object = nullptr;
    bool onMain = false;
    // The loader's body as the observer could read it at once; only read on the main thread.
    std::optional<std::string> body;
  };

  // A null sender observes posts from any loader. That is the only way to catch a post made while
  // the loader is still being constructed, since its address isn't known yet.
  explicit Posts(const void* sender = nullptr) {
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
         {CalloutNotificationNames::reloadCalloutVC, CalloutNotificationNames::unknownError}) {
      // The observer captures this, so the recorder has to stay at one address; its mutex member
      // already rules out copying and moving.
      tokens_.push_back(center.addObserver(name, sender, [this](const platform::Notification& notification) {
        Post post{notification.name, notification.object, platform::DispatchQueue::isMainThread(),
                  std::nullopt};
        // Reads the loader's state during delivery, which shows whether the post came before or
        // after the updates. The cast needs the sender to be a CalloutVCData. Off the main thread
        // the read could race with those updates, so body stays empty there.
        if (post.onMain) post.body = static_cast<const CalloutVCData*>(notification.object)->finalContent;
        std::lock_guard lock(mutex_);
        posts_.push_back(post);
      }));
    }
  }
  // Returns a copy taken under the lock, so a caller can inspect it while further posts arrive.
  std::vector<Post> all() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::size_t count() const { return all().size(); }

 private:
  mutable std::mutex mutex_;
  std::vector<Post> posts_;
  // Declared last and therefore destroyed first, before the vector and the mutex that the
  // observers write through.
  std::vector<platform::NotificationToken> tokens_;
};

// Loaders of account 1001's rows against the local search server, its callout requests kept.
class CalloutLoaderTest : public KitStoreFixture {
 protected:
  CalloutLoaderTest() {
    // The client is a shared instance, so it is initialized again with this fixture's recording
    // API while its existing configuration is kept. The api member is declared at the end of the
    // class, but its initializer has already run when this body starts.
    auto client = searchclient::KeloSearchClientKit::sharedInstance();
    client->initialize(client->searchClientKitConfig(), searchclient::KSClientBuildType::unspecified, nullptr,
                       nullptr, api);
    // Drops what the server logged during setup, so that later counts cover the test's own
    // requests.
    kelo.search().clearRequests();
  }

  // Made as a row tap makes it, on row 4.
  std::shared_ptr<CalloutVCData> load(
      const std::string& service, std::shared_ptr<searchkit::ResultViewModel> row,
      std::shared_ptr<searchclient::SearchResultsMetaData> metaData = nullptr) {
    // The second number of the pair, 4, is what the tests expect as the click position of the
    // built request.
    return CalloutVCData::make({1, 4}, std::move(metaData), service, std::move(row));
  }
  // Waits for `count` posts and the main-queue work queued before them.
  void waitFor(const Posts& posts, std::size_t count) {
    // Waiting for "at least" and then checking for equality after the queues are idle catches
    // surplus posts too. Going idle also matters for posts and tickets, whose reload is posted
    // before their updates run: without it the checks on the loader's content would read old
    // values.
    EXPECT_TRUE(pumpUntil([&] { return posts.count() >= count; }));
    waitUntilIdle();
    EXPECT_EQ(posts.count(), count);
  }
  // The callout keys of every callout request the server got, in order.
  std::vector<Query> callouts() {
    // Only these keys are compared, so other parameters of a request don't disturb the expected
    // maps. Both position keys are listed on purpose: if a position were ever sent, it would show
    // up here and break the equality.
    static const std::vector<std::string> kKeys = {
        "searchType", "msgId",      "accId", "accType", "streamId", "networkId",
        "ctype",      "portalId",   "id",    "module",  "mode",     "docId",
        "lorraId",    "lorraCatId", "type",  "aId",     "position", "clickPosition"};
    std::vector<Query> queries;
    for (const auto& request : kelo.search().requests()) {
      // The server logs other requests as well, so those on a different path are skipped.
      if (request.path != localkelo::SearchService::kCalloutPath) continue;
      const auto query = localkelo::SearchService::queryParameters(request);
      Query keys;
      for (const auto& key : kKeys) {
        // A key missing from the request stays missing in the result, which keeps "not sent"
        // distinct from "sent empty".
        if (const auto value = query.find(key); value != query.end()) keys.insert(*value);
      }
      queries.push_back(keys);
    }
    return queries;
  }
  // Builds a mail row from default fields. The passed fields replace defaults of the same key and
  // add new ones, so {"subject", ""} changes the subject alone. The other row builders that take
  // fields work the same way.
  static std::shared_ptr<searchkit::QuilloResultViewModel> mail(json fields = json::object()) {
    json item = {{"message_id", "31"},         {"account_id", "32"},      {"subject", "Budget"},
                 {"from_address", "a@x.test"}, {"received_time", "1000"}, {"folder_name", "Inbox"},
                 {"has_attachment", true}};
    item.update(fields);
    return std::make_shared<searchkit::QuilloResultViewModel>(resultOf<searchclient::QuilloResult>(item));
  }
  // The default type is FEEDS; tests override it to reach the other kinds of post. An override
  // with a JSON null stores the null and does not remove the key.
  static std::shared_ptr<searchkit::TriboResultViewModel> post(json fields = json::object()) {
    json item = {{"id", "21"},
                 {"title", "Launch"},
                 {"author", "Bo"},
                 {"kuid", "77"},
                 {"pname", "Ops"},
                 {"type", "FEEDS"},
                 {"streamModifiedTime", "2000"},
                 {"hasAttach", "true"}};
    item.update(fields);
    return std::make_shared<searchkit::TriboResultViewModel>(resultOf<searchclient::TriboResult>(item),
                                                             nullptr);
  }
  // The id is optional so that a test can pass metadata that lacks a network id, which is a
  // different case from passing no metadata.
  static std::shared_ptr<searchclient::SearchResultsMetaData> network(std::optional<std::string> id = "900") {
    return std::make_shared<searchclient::SearchResultsMetaData>(std::move(id), "Net");
  }
  // module_id decides what the row is: the default "1" gives a ticket, and "2" gives a solution
  // with other labels and other answer fields.
  static std::shared_ptr<searchkit::HelpaResultViewModel> ticket(json fields = json::object()) {
    json item = {{"entity_id", 5},          {"module_id", "1"},    {"KSOID", "600"},
                 {"CASESUBJECT", "Broken"}, {"CONTACTNAME", "Cy"}, {"STATUS", "Open"},
                 {"CREATEDTIME", "3000"},   {"MODE", "Email"}};
    item.update(fields);
    return std::make_shared<searchkit::HelpaResultViewModel>(resultOf<searchclient::HelpaResult>(item));
  }
  // The metadata passed here belongs to the row. The portal id of the request comes from the
  // metadata given to load() instead, which is why the cases vary that one.
  static std::shared_ptr<searchkit::HelpPagesResultViewModel> article(const std::string& id) {
    return std::make_shared<searchkit::HelpPagesResultViewModel>(
        resultOf<searchclient::HelpPagesResult>(
            {{"path", "/a"}, {"service_name", "helpa"}, {"title", "Setup"}, {"article_id", id}}),
        searchclient::HelpPageResultsMetaData::fromDictionary({{"oD", "help.kelo.test"}}));
  }

  std::shared_ptr<RecordingCalloutAPI> api = std::make_shared<RecordingCalloutAPI>();
};

// Each service's request as the server got it, and the click position the built request carries.
TEST_F(CalloutLoaderTest, EachServiceSendsItsRequestOnceWithTheRowAsClickPosition) {
  struct Case {
    std::string name;
    std::string service;
    std::shared_ptr<searchkit::ResultViewModel> row;
    std::shared_ptr<searchclient::SearchResultsMetaData> metaData;
    Query expected;
    // The position expected in the built request: 4 for rows that carry it, none for help
    // articles.
    std::optional<std::int64_t> position;
  };
  const auto helpMeta = searchclient::HelpPageResultsMetaData::fromDictionary({{"oD", "h"}, {"pId", "p9"}});
  // The cases differ in how gaps are handled. A post with an empty type is sent as FORUMS, a
  // solution with an empty mode leaves the mode key out, and a help article without usable
  // metadata still sends portalId, but empty.
  const std::vector<Case> cases = {
      {"mail",
       "quillos",
       mail(),
       nullptr,
       {{"searchType", "quillos"}, {"msgId", "31"}, {"accId", "32"}, {"accType", "1"}},
       4},
      {"feed",
       "tribo",
       post(),
       network(),
       {{"searchType", "tribo"}, {"streamId", "21"}, {"networkId", "900"}, {"ctype", "FEEDS"}},
       4},
      {"forum",
       "tribo",
       post({{"type", "FORUMS"}}),
       network(),
       {{"searchType", "tribo"}, {"streamId", "21"}, {"networkId", "900"}, {"ctype", "FORUMS"}},
       4},
      {"post without a type",
       "tribo",
       post({{"type", ""}}),
       network(),
       {{"searchType", "tribo"}, {"streamId", "21"}, {"networkId", "900"}, {"ctype", "FORUMS"}},
       4},
      {"ticket",
       "helpa",
       ticket(),
       nullptr,
       {{"searchType", "helpa"}, {"portalId", "600"}, {"id", "5"}, {"module", "1"}, {"mode", "Email"}},
       4},
      {"solution without a mode",
       "helpa",
       ticket({{"module_id", "2"}, {"MODE", ""}}),
       nullptr,
       {{"searchType", "helpa"}, {"portalId", "600"}, {"id", "5"}, {"module", "2"}},
       4},
      {"wiki page",
       "lorra",
       wikiPageRow(),
       nullptr,
       {{"searchType", "lorra"}, {"docId", "41"}, {"lorraId", "42"}, {"lorraCatId", "43"}, {"type", "2"}},
       4},
      {"help article",
       "website",
       article("kb7"),
       helpMeta,
       {{"searchType", "website"}, {"aId", "kb7"}, {"portalId", "p9"}},
       std::nullopt},
      {"help article without metadata",
       "website",
       article("kb7"),
       nullptr,
       {{"searchType", "website"}, {"aId", "kb7"}, {"portalId", ""}},
       std::nullopt},
      {"help article with another kind of metadata",
       "website",
       article("kb7"),
       network(),
       {{"searchType", "website"}, {"aId", "kb7"}, {"portalId", ""}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Server requests are cleared for each case, whereas the API's own list keeps growing, so that
    // one is measured against the count taken before the load.
    kelo.search().clearRequests();
    const auto before = api->sent().size();
    // Created before the loader and listening to any sender. The previous case has ended idle, so
    // its posts can't be counted here.
    Posts posts;
    const auto loader = load(c.service, c.row, c.metaData);
    waitFor(posts, 1);
    ASSERT_EQ(callouts().size(), 1U) << c.name;
    EXPECT_EQ(callouts().front(), c.expected) << c.name << ": the position is never sent";
    ASSERT_EQ(api->sent().size(), before + 1) << c.name;
    // The position is visible only in the built request; the server's view of the same request
    // must not contain it.
    EXPECT_EQ(api->sent().back()->fields().position, c.position) << c.name;
    EXPECT_EQ(posts.all().front().name, CalloutNotificationNames::unknownError) << "nothing seeded: 404";
  }
}

TEST_F(CalloutLoaderTest, MailHeaderFromTheRowThenTheAnswersRecipientsBodyAndAttachments) {
  // The reply is keyed by the message id and account id from the row. The answer mixes usable and
  // incomplete attachments: the second lacks an index, the third a name, and the fourth only a
  // size.
  kelo.searchService().setCalloutReply("quillos", {"31", "32"},
                                       calloutReply(200, {{"content", "<p>Hi</p>"},
                                                          {"to", "\"Doe, John\" <j@x.test>, k@x.test"},
                                                          {"cc", "c@x.test"},
                                                          {"attach_info",
                                                           {{{"i", "1"}, {"n", "budget.xlsx"}, {"s", "2048"}},
                                                            {{"n", "no-index.pdf"}, {"s", "1"}},
                                                            {{"i", "3"}, {"s", "5"}},
                                                            {{"i", "2"}, {"n", "photo.PNG"}}}}}));
  Posts posts;
  // An empty subject is replaced by a placeholder text. The header exists as soon as the loader is
  // made, so the checks up to the wait cover what comes from the row alone.
  const auto loader = load("quillos", mail({{"subject", ""}}));
  const auto header = std::dynamic_pointer_cast<searchkit::QuilloCalloutMetaData>(loader->metaData);
  ASSERT_TRUE(header);
  EXPECT_EQ(loader->subject, "(No subject)");
  EXPECT_EQ(loader->hasAttachment, true);
  EXPECT_EQ(header->serviceName, "quillos");
  EXPECT_EQ(header->fromLabelName, "from");
  EXPECT_EQ(header->fromValue, "a@x.test");
  EXPECT_EQ(header->moreDetail_fromValue, "a@x.test");
  EXPECT_EQ(header->photoFromMailId, "a@x.test");
  EXPECT_EQ(header->photoFromKuID, std::nullopt);
  EXPECT_EQ(header->toLabelName, "to");
  EXPECT_EQ(header->moreDetail_fromLabelName, "From");
  EXPECT_EQ(header->moreDetail_toLabelName, "To");
  EXPECT_EQ(header->moreDetail_CcLabelName, "CC");
  EXPECT_EQ(header->moreDetail_BccLabelName, "Bcc");
  EXPECT_EQ(header->dateValue, searchkit::DateUtils::getDisaplayableDate(1000));
  EXPECT_EQ(header->folderValue, "Inbox");
  EXPECT_EQ(header->toValue, std::nullopt) << "before the answer";
  EXPECT_EQ(header->moreDetail_BccValue, std::nullopt);

  waitFor(posts, 1);
  const auto post = posts.all().front();
  EXPECT_EQ(post.name, CalloutNotificationNames::reloadCalloutVC);
  EXPECT_EQ(post.object, loader.get());
  EXPECT_TRUE(post.onMain);
  // The recorder read this body while the post was being delivered, so a mail reload is posted
  // only once the content is in place.
  EXPECT_EQ(post.body, "<p>Hi</p>") << "posted after the updates";
  EXPECT_EQ(loader->lastOutcome(), Outcome::reloaded);
  // The comma inside the quoted display name doesn't split the entry. Two recipients come out,
  // reduced to their addresses and joined by a line break.
  EXPECT_EQ(header->toValue, "j@x.test\nk@x.test");
  EXPECT_EQ(header->moreDetail_toValue, "j@x.test\nk@x.test");
  EXPECT_EQ(header->moreDetail_CcValue, "c@x.test");
  EXPECT_EQ(header->moreDetail_BccValue, "") << "absent becomes empty";
  // These fields stay unset even after a successful answer; the date and folder are found in
  // dateValue and folderValue instead.
  for (const auto* unfilled : {&header->moreDetail_Date, &header->moreDetail_DateValue,
                               &header->moreDetail_Folder, &header->moreDetail_FolderValue}) {
    EXPECT_EQ(*unfilled, std::nullopt);
  }
  // Of four entries, the first and the last survive, in the answer's order.
  ASSERT_EQ(loader->attachedFilesData.size(), 2U) << "the two without an index or a name are left out";
  const auto& sheet = loader->attachedFilesData[0];
  EXPECT_EQ(sheet.index, 1);
  EXPECT_EQ(sheet.name, "budget.xlsx");
  // The raw size 2048 is shown as 2048 / 1024 = 2 KB, while an entry without a size gives an empty
  // text.
  EXPECT_EQ(sheet.size(), "2 KB");
  EXPECT_EQ(sheet.type(), searchkit::AttachmentType::spreadSheets);
  EXPECT_EQ(sheet.imageName(), "searchsdk-docs-show");
  // The link parameters combine the row's message id 31 and account id 32 with the file's name and
  // its index 1 from the answer.
  EXPECT_EQ(sheet.attURLParameters,
            searchclient::AttachmentURLUtil::getMailAttachmentURLParams(31, 32, "budget.xlsx", 1));
  EXPECT_EQ(loader->attachedFilesData[1].size(), "");
  // The type is found although the extension is in upper case.
  EXPECT_EQ(loader->attachedFilesData[1].type(), searchkit::AttachmentType::pictures);
}

TEST_F(CalloutLoaderTest, PostCommentsAndFilesAreAppliedBehindAReloadPostedAtOnce) {
  // The reply is keyed by the post's id alone. Its files come in two lists, attachments and
  // images, which the loader merges into one.
  kelo.searchService().setCalloutReply(
      "tribo", {"21"},
      calloutReply(200,
                   {{"content", "<p>Post</p>"},
                    {"comment",
                     {{{"id", "5"}, {"content", "first"}, {"name", "Ann"}, {"kuid", "70"}, {"time", "2h"}},
                      {{"content", "no id"}}}},
                    {"attachments",
                     {{{"fileId", "8"}, {"name", "a.pdf"}, {"size", "12.5 KB"}}, {{"name", "lost.txt"}}}},
                    {"images", {{{"fileId", "9"}, {"name", "b.png"}, {"size", "3"}}}}}));
  Posts posts;
  const auto loader = load("tribo", post({{"title", " "}, {"pname", ""}}), network());
  const auto header = std::dynamic_pointer_cast<searchkit::TriboCalloutMetaData>(loader->metaData);
  ASSERT_TRUE(header);
  // The title " " comes out empty and gets no placeholder, unlike a mail's empty subject.
  EXPECT_EQ(loader->subject, "") << "an empty title stays";
  EXPECT_EQ(loader->hasAttachment, true);
  EXPECT_EQ(header->photoFromKuID, 77);
  EXPECT_EQ(header->postByLabelName, "posted by");
  EXPECT_EQ(header->postByValue, "Bo");
  EXPECT_EQ(header->postedInLabelName, "in");
  EXPECT_EQ(header->postedIn, std::nullopt) << "a feed with an empty place";
  EXPECT_EQ(header->dateValue, searchkit::DateUtils::getDisaplayableDate(2000));

  waitFor(posts, 1);
  const auto reload = posts.all().front();
  EXPECT_EQ(reload.name, CalloutNotificationNames::reloadCalloutVC);
  EXPECT_EQ(reload.object, loader.get());
  // The recorded body is empty because the reload was delivered ahead of the updates. The checks
  // below see the content only because waitFor() let the queue run out after the post.
  EXPECT_EQ(reload.body, "") << "told before the queued updates ran";
  EXPECT_EQ(loader->finalContent, "<p>Post</p>");
  ASSERT_EQ(loader->triboComments.size(), 2U);
  EXPECT_EQ(loader->triboComments[0].id, 5);
  EXPECT_EQ(loader->triboComments[0].content, "first");
  EXPECT_EQ(loader->triboComments[0].name, "Ann");
  EXPECT_EQ(loader->triboComments[0].kuid, 70);
  EXPECT_EQ(loader->triboComments[0].time, "2h");
  // Comments and files follow different rules: a comment without an id is kept, with -1 and an
  // empty name filled in for what it lacks, but a file without an id is dropped.
  EXPECT_EQ(loader->triboComments[1].id, std::nullopt) << "kept without an id";
  EXPECT_EQ(loader->triboComments[1].kuid, -1);
  EXPECT_EQ(loader->triboComments[1].name, "");
  ASSERT_EQ(loader->attachedFilesData.size(), 2U) << "the file without an id is left out";
  // Attachments come before images: file 8 first, then 9. A size that already has a unit, "12.5
  // KB", is kept as it is, and the bare number "3" becomes "3 bytes".
  EXPECT_EQ(loader->attachedFilesData[0].index, 8);
  EXPECT_EQ(loader->attachedFilesData[0].size(), "12.5 KB");
  // The network id 900 comes from the metadata given to load(), not from the answer.
  EXPECT_EQ(loader->attachedFilesData[0].attURLParameters,
            searchclient::AttachmentURLUtil::getTriboAttachmentURLParams(8, 900));
  EXPECT_EQ(loader->attachedFilesData[1].size(), "3 bytes");
}

TEST_F(CalloutLoaderTest, PostTitleAndPlaceRules) {
  struct Case {
    json fields;
    std::optional<std::string> subject;
    std::optional<std::string> postedIn;
  };
  // The place is shown for FEEDS and for an unlisted type, but not for FORUMS or BLOG, although
  // the row has one in each case. A null title gets the placeholder, while an empty one would stay
  // empty.
  const std::vector<Case> cases = {
      {{{"pname", "Ops"}}, "Launch", "Ops"},           {{{"type", "FORUMS"}}, "Launch", std::nullopt},
      {{{"type", "BLOG"}}, "Launch", std::nullopt},    {{{"type", "OTHER"}}, "Launch", "Ops"},
      {json{{"title", nullptr}}, "(No title)", "Ops"},
  };
  for (const auto& c : cases) {
    const auto loader = load("tribo", post(c.fields), network());
    const auto header = std::dynamic_pointer_cast<searchkit::TriboCalloutMetaData>(loader->metaData);
    ASSERT_TRUE(header);
    EXPECT_EQ(loader->subject, c.subject) << c.fields.dump();
    EXPECT_EQ(header->postedIn, c.postedIn) << c.fields.dump();
  }
  // The loop checks only what the row provides, so the requests it started are left to finish
  // here, before the fixture is torn down.
  waitUntilIdle();
}

TEST_F(CalloutLoaderTest, TicketAndSolutionLabelsAndTheAnswersOwnerAndModifier) {
  // Replies are keyed by entity id and module id, so the ticket and the solution can share id 5
  // and still get different answers. The ticket's body is in actualContent, the solution's under
  // "Answer" in result.
  kelo.searchService().setCalloutReply(
      "helpa", {"5", "1"},
      calloutReply(200, {{"actualContent", "T"}, {"result", {{"Case Owner", "Eve"}, {"Created By", "X"}}}}));
  kelo.searchService().setCalloutReply(
      "helpa", {"5", "2"},
      calloutReply(200, {{"result", {{"Answer", "S"}, {"Department", "Ops"}, {"Created By", "Fay"}}}}));
  Posts posts;
  const auto ticketLoader = load("helpa", ticket());
  // The same row builder turned into a solution: the module changes, a solution title is added,
  // and the creation time is set to 0, which must give an empty date and not a formatted one.
  const auto solutionLoader =
      load("helpa", ticket({{"module_id", "2"}, {"SOLUTIONTITLE", "Fix"}, {"CREATEDTIME", "0"}}));
  const auto ticketHeader =
      std::dynamic_pointer_cast<searchkit::HelpaCalloutMetaData>(ticketLoader->metaData);
  const auto solutionHeader =
      std::dynamic_pointer_cast<searchkit::HelpaCalloutMetaData>(solutionLoader->metaData);
  ASSERT_TRUE(ticketHeader && solutionHeader);
  EXPECT_EQ(ticketLoader->subject, "Broken");
  EXPECT_EQ(ticketLoader->hasAttachment, false);
  EXPECT_EQ(ticketHeader->fromLabelName, "from");
  EXPECT_EQ(ticketHeader->assignedToLabelName, "assigned to");
  EXPECT_EQ(ticketHeader->fromValue, "Cy");
  EXPECT_EQ(ticketHeader->statusValue, "Open");
  EXPECT_EQ(ticketHeader->dateValue, searchkit::DateUtils::getDisaplayableDate(3000));
  // The row supplies no id for the photo, so the header holds -1, whereas a mail header leaves
  // this field unset.
  EXPECT_EQ(ticketHeader->photoFromKuID, -1);
  EXPECT_EQ(solutionHeader->fromLabelName, "created by");
  EXPECT_EQ(solutionHeader->assignedToLabelName, "in");
  EXPECT_EQ(solutionHeader->dateValue, "") << "created at 0";

  waitFor(posts, 2);
  // Both kinds post before their update is applied, as the empty recorded bodies show.
  for (const auto& post : posts.all()) {
    EXPECT_EQ(post.name, CalloutNotificationNames::reloadCalloutVC);
    EXPECT_EQ(post.body, "") << "told before the queued update ran";
  }
  EXPECT_EQ(ticketLoader->finalContent, "T");
  // The ticket takes its assignee from "Case Owner" and ignores "Created By". The solution takes
  // "Department" for the same field and does let "Created By" replace the name from the row.
  EXPECT_EQ(ticketHeader->assignedToValue, "Eve");
  EXPECT_EQ(ticketHeader->fromValue, "Cy") << "a ticket keeps its sender";
  EXPECT_EQ(solutionLoader->finalContent, "S");
  EXPECT_EQ(solutionHeader->assignedToValue, "Ops");
  EXPECT_EQ(solutionHeader->fromValue, "Fay");
}

TEST_F(CalloutLoaderTest, WikiPageAndHelpArticleAnswers) {
  // The two services answer with different keys: a wiki page has its body in actualContent and its
  // place in wsName, a help article its body in answer and its link in oURL.
  kelo.searchService().setCalloutReply("lorra", {"41"},
                                       calloutReply(200, {{"actualContent", "W"}, {"wsName", "Ops"}}));
  kelo.searchService().setCalloutReply(
      "website", {"kb7"}, calloutReply(200, {{"answer", "A"}, {"oURL", "https://help.kelo.test/a"}}));
  Posts posts;
  const auto wiki = load("lorra", wikiPageRow());
  const auto help = load("website", article("kb7"));
  const auto header = std::dynamic_pointer_cast<searchkit::LorraCalloutMetaData>(wiki->metaData);
  ASSERT_TRUE(header);
  EXPECT_EQ(wiki->subject, "Plan");
  EXPECT_EQ(header->photoFromKuID, 88);
  EXPECT_EQ(header->createdByLabelName, "created by");
  EXPECT_EQ(header->createdByValue, "Di");
  EXPECT_EQ(header->dateValue, searchkit::DateUtils::getDisaplayableDate(4000));
  EXPECT_EQ(header->postedInLabelName, "in");
  // The row knows no place for a wiki page; it is filled in from the answer's wsName.
  EXPECT_EQ(header->postedIn, std::nullopt);
  const auto& helpMetaData = *help->metaData;
  // typeid on a reference to a polymorphic object gives its dynamic type, so equality shows a
  // plain base object. A cast to the base would also succeed for a derived header.
  EXPECT_EQ(typeid(helpMetaData), typeid(searchkit::CalloutMetaData)) << "a help article makes no header";
  EXPECT_EQ(help->subject, std::nullopt);
  EXPECT_EQ(help->hasAttachment, std::nullopt);

  waitFor(posts, 2);
  for (const auto& post : posts.all()) {
    EXPECT_EQ(post.name, CalloutNotificationNames::reloadCalloutVC);
    EXPECT_TRUE(post.onMain);
    // Wiki pages and help articles behave like mail here, with the content in place when the post
    // is delivered, unlike posts and tickets.
    EXPECT_NE(post.body, "") << "told after the updates";
  }
  EXPECT_EQ(wiki->finalContent, "W");
  EXPECT_EQ(header->postedIn, "Ops");
  EXPECT_EQ(help->finalContent, "A");
  EXPECT_EQ(help->opeingURL, "https://help.kelo.test/a");
}

TEST_F(CalloutLoaderTest, AFailedRetryChangesNothingAndAnEmptyListKeepsTheEarlierOne) {
  // The first answer fills body, recipient and file list, so that the later steps have something
  // to lose.
  const json withFiles = {
      {"content", "one"}, {"to", "t@x.test"}, {"attach_info", {{{"i", "1"}, {"n", "a.pdf"}}}}};
  kelo.searchService().setCalloutReply("quillos", {"31", "32"}, calloutReply(200, withFiles));
  Posts posts;
  const auto loader = load("quillos", mail());
  waitFor(posts, 1);
  ASSERT_EQ(loader->attachedFilesData.size(), 1U);

  // This reply takes precedence for the next request even though a 200 is still seeded for the
  // same mail.
  kelo.searchService().setNextCalloutReply(calloutReply(503));
  loader->sendCalloutDataRequest();
  // Taken right after the retry starts, because each request makes its own header. The earlier one
  // had a recipient from the first answer; this one must still have none after the failure.
  const auto failedHeader = std::dynamic_pointer_cast<searchkit::QuilloCalloutMetaData>(loader->metaData);
  waitFor(posts, 2);
  const auto failure = posts.all().back();
  EXPECT_EQ(failure.name, CalloutNotificationNames::unknownError);
  EXPECT_EQ(failure.object, loader.get());
  EXPECT_EQ(loader->lastOutcome(), Outcome::failed);
  // Content and files from the first answer survive the 503; only the outcome and the fresh header
  // show that something failed.
  EXPECT_EQ(loader->finalContent, "one");
  EXPECT_EQ(loader->attachedFilesData.size(), 1U);
  ASSERT_TRUE(failedHeader);
  EXPECT_EQ(failedHeader->toValue, std::nullopt) << "the failed request's header stays unanswered";

  kelo.searchService().setCalloutReply("quillos", {"31", "32"}, calloutReply(200, {{"content", "two"}}));
  loader->sendCalloutDataRequest();
  waitFor(posts, 3);
  EXPECT_EQ(posts.all().back().name, CalloutNotificationNames::reloadCalloutVC);
  EXPECT_EQ(loader->finalContent, "two");
  // The new body replaces "one", but the single file from the first answer remains, since this
  // answer has no attachment list at all.
  EXPECT_EQ(loader->attachedFilesData.size(), 1U) << "an answer without attachments keeps the list";
  // The failed attempt reached the server too, so it counts along with the two successful ones.
  EXPECT_EQ(callouts().size(), 3U);
}

TEST_F(CalloutLoaderTest, EachLoaderIsTheSenderOfItsOwnPosts) {
  // Only the wiki page has a reply. The mail ends in a 404, so the two loaders finish with
  // different notifications and a mix-up of senders would be noticed.
  kelo.searchService().setCalloutReply("lorra", {"41"}, calloutReply(200, {{"actualContent", "W"}}));
  Posts any;
  const auto first = load("lorra", wikiPageRow());
  const auto second = load("quillos", mail());
  // These recorders can be made only once the loaders exist, since they filter by address. They
  // are registered before the wait, and the recorder for any sender makes sure that both posts
  // have arrived.
  Posts ofFirst(first.get());
  Posts ofSecond(second.get());
  waitFor(any, 2);
  ASSERT_EQ(ofFirst.count(), 1U);
  EXPECT_EQ(ofFirst.all().front().name, CalloutNotificationNames::reloadCalloutVC);
  ASSERT_EQ(ofSecond.count(), 1U);
  EXPECT_EQ(ofSecond.all().front().name, CalloutNotificationNames::unknownError);
}

// Nothing can be asked without the row's numbers: the loader sends nothing and says so at once,
// before any screen observes it, and keeps that outcome for a screen that starts observing later.
TEST_F(CalloutLoaderTest, ARequestThatCannotBeMadeSendsNothingAndFailsAtOnce) {
  struct Case {
    std::string name;
    std::string service;
    std::shared_ptr<searchkit::ResultViewModel> row;
    std::shared_ptr<searchclient::SearchResultsMetaData> metaData;
  };
  // The cases cover missing metadata, a missing id, an id that merely begins with a digit ("9x"
  // must not be read as 9), a row type that doesn't match the service, and no row at all.
  const std::vector<Case> cases = {
      {"post without metadata", "tribo", post(), nullptr},
      {"post without a network id", "tribo", post(), network(std::nullopt)},
      {"post with a network id that is no number", "tribo", post(), network("9x")},
      {"row of another service", "quillos", post(), network()},
      {"no row", "lorra", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Posts posts;
    const auto loader = load(c.service, c.row, c.metaData);
    // Checked without waiting: the failure has to be posted while load() is still running. A
    // recorder created after the loader would miss it, and such a screen has to look at
    // lastOutcome().
    ASSERT_EQ(posts.count(), 1U) << c.name;
    const auto post = posts.all().front();
    EXPECT_EQ(post.name, CalloutNotificationNames::unknownError) << c.name;
    EXPECT_EQ(post.object, loader.get()) << c.name;
    EXPECT_TRUE(post.onMain) << c.name;
    EXPECT_EQ(loader->lastOutcome(), Outcome::failed) << c.name;
  }
  // Letting the queues run out first makes the two checks meaningful, as a request sent late would
  // otherwise go unnoticed.
  waitUntilIdle();
  EXPECT_TRUE(api->sent().empty());
  EXPECT_TRUE(callouts().empty());
}

TEST_F(CalloutLoaderTest, AKeyOfAnotherServiceSendsAndPostsNothing) {
  Posts posts;
  // An unknown service key is not treated as a failure. In contrast to a row that doesn't match
  // its service, it gives no post and leaves the outcome at none, even though the row itself is
  // valid.
  const auto loader = load("salix", mail());
  waitUntilIdle();
  EXPECT_EQ(posts.count(), 0U);
  EXPECT_EQ(loader->lastOutcome(), Outcome::none);
  EXPECT_TRUE(api->sent().empty());
  const auto& metaData = *loader->metaData;
  // The header remains the plain base object with an empty service name, so code that casts it to
  // a service's header gets null.
  EXPECT_EQ(typeid(metaData), typeid(searchkit::CalloutMetaData));
  EXPECT_EQ(loader->metaData->serviceName, "");
  EXPECT_EQ(loader->subject, std::nullopt);
}

TEST_F(CalloutLoaderTest, ARecordOfAnotherServiceIsAFailure) {
  // Makes the API hand back a wiki page record whatever was asked, so a mail loader receives a
  // successful response of the wrong type.
  api->substitute = std::make_shared<searchclient::CalloutResponse>(
      std::make_unique<searchclient::LorraCallout>(json{{"actualContent", "W"}}));
  Posts posts;
  const auto loader = load("quillos", mail());
  waitFor(posts, 1);
  EXPECT_EQ(posts.all().front().name, CalloutNotificationNames::unknownError);
  // The record does hold content, "W", but none of it may reach the mail's body.
  EXPECT_EQ(loader->finalContent, "");
  EXPECT_EQ(loader->lastOutcome(), Outcome::failed);
}

}  // namespace
}  // namespace searchkittest
