/*
 * Runs CoreDataQueryUtil's fetches for modules, mail folders and mail labels against the scripted
 * kelo server, with replies seeded per account or portal. Module fetches are followed along both
 * paths: rows already in the store are answered without a request, while a missing set is
 * requested, saved and then answered as rows. The tests judge this from three sides: what the
 * completion received, how many service data requests the server logged, and what the database
 * file holds. Replies have to be seeded, held or failed before the fetch starts, because the fetch
 * sends its request on its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataQueryUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/KeloSearchKit.h"
#include "tests/search_ui/KitStoreFixture.h"

namespace searchkittest {
namespace {

using searchkit::CoreDataQueryUtil;

// What one call handed its completion, and how often it was called.
struct Answer {
  // Counted rather than flagged, so that a completion called twice shows up as 2.
  int calls = 0;
  // Success fills rows and leaves error empty; failure does the reverse. An empty but present list
  // is still a success.
  std::optional<CoreDataQueryUtil::Rows> rows;
  std::optional<platform::Error> error;
};

class ServiceDataTest : public KitStoreFixture {
 protected:
  // The completion shares ownership of the answer, so a call that comes after the wait has given
  // up still writes to live memory. The wait ends at the first call or when pumpUntil gives up,
  // which fails the test without stopping it.
  std::shared_ptr<Answer> ask(const std::function<void(CoreDataQueryUtil::Completion)>& operation) {
    auto answer = std::make_shared<Answer>();
    operation([answer](std::optional<CoreDataQueryUtil::Rows> rows, std::optional<platform::Error> error) {
      ++answer->calls;
      answer->rows = std::move(rows);
      answer->error = std::move(error);
    });
    EXPECT_TRUE(pumpUntil([&] { return answer->calls > 0; }));
    // Letting the remaining work finish gives a second, unwanted completion the chance to raise
    // calls before a test reads it.
    waitUntilIdle();
    return answer;
  }
  std::shared_ptr<Answer> modulesOfPortal7() {
    return ask(
        [](auto completion) { CoreDataQueryUtil::fetchHelpaModulesForPortal(7, std::move(completion)); });
  }
  // Counts over the whole request log, so tests compare running totals: 1 after two fetches means
  // that the second one sent nothing.
  std::size_t serviceDataRequests() {
    std::size_t count = 0;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kServiceDataPath) ++count;
    }
    return count;
  }
  // The reply is filed under "7", the portal that modulesOfPortal7 asks for.
  void seedModules(const std::string& body) {
    localkelo::Response reply;
    reply.body = body;
    kelo.searchService().setServiceDataReply("fetchHelpaModuleDetails", "7", reply);
  }
};

TEST_F(ServiceDataTest, StoredModulesAreAnsweredWithoutARequest) {
  const auto& context = searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  // The row carries portal 7 like the fetch below; that match is what lets the store answer.
  searchkit::HelpaModules::make(1, "Tickets", 7, *context);
  const auto answer = modulesOfPortal7();
  ASSERT_TRUE(answer->rows);
  ASSERT_EQ(answer->rows->size(), 1U);
  EXPECT_EQ((*answer->rows)[0]->stringValue("module_name"), "Tickets");
  EXPECT_EQ(serviceDataRequests(), 0U);
}

TEST_F(ServiceDataTest, TheServersModulesAreStoredAndAnsweredAsRows) {
  seedModules(R"({"1": "Tickets", "2": "Solutions"})");
  const auto answer = modulesOfPortal7();
  EXPECT_EQ(answer->calls, 1);
  ASSERT_TRUE(answer->rows);
  ASSERT_EQ(answer->rows->size(), 2U);
  EXPECT_EQ((*answer->rows)[0]->entityName(), "HelpaModules") << "rows, as the store path answers";
  EXPECT_EQ(sqlite3("SELECT module_id, module_name, portal_id FROM HelpaModules ORDER BY module_id;"),
            "1|Tickets|7\n2|Solutions|7\n");
  modulesOfPortal7();
  EXPECT_EQ(serviceDataRequests(), 1U) << "stored now";
}

// The server's modules reach the completion as the store holds them, saved before it is called.
TEST_F(ServiceDataTest, AHeldReplyIsAnsweredOnceWithTheRowsSavedBeforehand) {
  seedModules(R"({"3": "Changes", "1": "Tickets"})");
  // Holding the reply opens a gap between request and answer, in which the test can see that the
  // completion has not run yet.
  kelo.searchService().serviceDataScript().holdNext();
  int calls = 0;
  // Starts at -1, so a completion that never ran cannot be mistaken for one that found no rows.
  int rowsInFileAtAnswer = -1;
  std::vector<std::int64_t> answeredIDs;
  CoreDataQueryUtil::fetchHelpaModulesForPortal(
      7, [&](std::optional<CoreDataQueryUtil::Rows> rows, std::optional<platform::Error> error) {
        ++calls;
        EXPECT_FALSE(error);
        // Read inside the completion, because only there does a count of 2 prove that the save
        // came first. A later read would also pass if the rows were saved after the answer.
        rowsInFileAtAnswer = rowsInFile("HelpaModules");
        for (const auto& row : rows.value_or(CoreDataQueryUtil::Rows{}))
          answeredIDs.push_back(row->int64Value("module_id"));
      });
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().serviceDataScript().heldCount() == 1; }));
  EXPECT_EQ(calls, 0) << "no answer while the reply is held";
  kelo.searchService().serviceDataScript().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
  waitUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rowsInFileAtAnswer, 2);
  std::vector<std::int64_t> storedIDs;
  // The rows are stored by now, so this fetch takes the store path. The vectors are compared in
  // order, and the reply lists 3 before 1, so both paths have to agree on the sequence too.
  const auto stored = modulesOfPortal7();
  for (const auto& row : *stored->rows) storedIDs.push_back(row->int64Value("module_id"));
  EXPECT_EQ(answeredIDs, storedIDs) << "the server path answers what the store path answers";
}

// An empty reply is a success with no rows. Since it leaves nothing in the store to answer from,
// the second fetch asks the server again and the total becomes 2.
TEST_F(ServiceDataTest, AnEmptyReplyStoresNothingAndIsAskedAgain) {
  seedModules("{}");
  const auto answer = modulesOfPortal7();
  ASSERT_TRUE(answer->rows);
  EXPECT_TRUE(answer->rows->empty());
  modulesOfPortal7();
  EXPECT_EQ(serviceDataRequests(), 2U);
  EXPECT_EQ(rowsInFile("HelpaModules"), 0);
}

// Every operation answers a failed request, so that the filter reset never waits for ever: a reply
// the server refuses and one it does not have.
TEST_F(ServiceDataTest, AFailedRequestIsAnsweredOnceWithAnError) {
  for (const auto& operation : std::vector<std::function<void(CoreDataQueryUtil::Completion)>>{
           [](auto completion) { CoreDataQueryUtil::fetchHelpaModulesForPortal(7, std::move(completion)); },
           [](auto completion) {
             CoreDataQueryUtil::fetchQuilloFoldersForAccount(8, "a@kelo.test", std::move(completion));
           },
           [](auto completion) {
             CoreDataQueryUtil::fetchQuilloTagsForAccount(8, "", std::move(completion));
           }}) {
    for (const bool refused : {true, false}) {
      // Armed inside the loop, once for each operation. The second pass arms nothing and relies on
      // no reply having been seeded for these accounts.
      if (refused) kelo.searchService().serviceDataScript().failNext(500);
      const auto answer = ask(operation);
      EXPECT_EQ(answer->calls, 1);
      EXPECT_FALSE(answer->rows);
      EXPECT_TRUE(answer->error);
    }
  }
}

// The two replies differ in shape. A folder is one string, so "11,Inbox" becomes folder_id 11 and
// folder_name Inbox, while a label is an object with named fields. Both end up with account_id 8,
// taken from the call.
TEST_F(ServiceDataTest, FoldersAndLabelsOfAMailAccountAreStoredUnderIt) {
  localkelo::Response folders;
  folders.body = R"(["11,Inbox", "12,Sent"])";
  kelo.searchService().setServiceDataReply("fetchMailFolderDetails", "8", folders);
  localkelo::Response labels;
  labels.body = R"([{"ID": "21", "NAME": "Urgent", "COLOR": "#ff0000"}])";
  kelo.searchService().setServiceDataReply("fetchMailLabelDetails", "8", labels);
  const auto folderAnswer = ask(
      [](auto completion) { CoreDataQueryUtil::fetchQuilloFoldersForAccount(8, "", std::move(completion)); });
  const auto labelAnswer = ask(
      [](auto completion) { CoreDataQueryUtil::fetchQuilloTagsForAccount(8, "", std::move(completion)); });
  ASSERT_TRUE(folderAnswer->rows && labelAnswer->rows);
  EXPECT_EQ(folderAnswer->rows->size(), 2U);
  EXPECT_EQ(sqlite3("SELECT folder_id, folder_name, account_id FROM QuilloAcntFolders ORDER BY folder_id;"),
            "11|Inbox|8\n12|Sent|8\n");
  EXPECT_EQ(sqlite3("SELECT tag_id, tag_name, tag_color, account_id FROM QuilloAcntTags;"),
            "21|Urgent|#ff0000|8\n");
}

}  // namespace
}  // namespace searchkittest
