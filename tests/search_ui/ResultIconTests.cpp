/*
 * Checks the icon name chosen for each kind of search result, the initials made from a text, and a
 * queue that runs cell work one piece at a time. The icon tests are tables: each case goes to the
 * icon lookup, mostly as a small JSON item turned into a client record and then a row view model.
 * The input is streamed into each expectation, so a failure names the case that broke.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/StringIconName.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"
#include "search_ui/Views/SearchResultsTableCells/SerialOperationQueue.h"
#include "tests/search_ui/ResultRowFixture.h"

namespace searchkittest {
namespace {

using nlohmann::json;
using searchkit::ResultIconUtils;

using ResultIcons = ResultRowFixture;

TEST_F(ResultIcons, SalixByModuleInAnyCase) {
  // Deals and Potentials share one icon, and price books match with or without the underscore. An
  // unlisted or empty module gets the unknown icon, not an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Leads", "searchsdk-salix-leads"},
      {"Deals", "searchsdk-salix-potentials"},
      {"Potentials", "searchsdk-salix-potentials"},
      {"PRICE_BOOKS", "searchsdk-salix-price-books"},
      {"PriceBooks", "searchsdk-salix-price-books"},
      {"Purchase_Orders", "searchsdk-salix-purchase-order"},
      {"Sales_Orders", "searchsdk-salix-sales-order"},
      {"Invoices", "searchsdk-salix-invoice"},
      {"Notes", "searchsdk-salix-notes"},
      {"Pets", "searchsdk-docs-unknown"},
      {"", "searchsdk-docs-unknown"}};
  for (const auto& [module, icon] : cases) {
    const searchkit::SalixResultViewModel row(
        record<searchclient::SalixResult>({{"id", "1"}, {"mod", module}}), nullptr);
    EXPECT_EQ(ResultIconUtils::getIconNameForSalixResult(row), icon) << module;
  }
}

TEST_F(ResultIcons, HelpaByModuleId) {
  // The fallback here is the request icon, the same as for id 1, and not the unknown icon: ids 0
  // and 7 both end there.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {1, "searchsdk-helpa-request"},  {2, "searchsdk-helpa-knowledge"}, {3, "searchsdk-helpa-contacts"},
      {4, "searchsdk-helpa-accounts"}, {0, "searchsdk-helpa-request"},   {7, "searchsdk-helpa-request"}};
  for (const auto& [module, icon] : cases)
    EXPECT_EQ(ResultIconUtils::getIconNameForHelpaResult(module), icon) << module;
}

TEST_F(ResultIcons, ScriboByFileType) {
  // The type words are matched in any case, but they are not file name endings: "docx" is unknown
  // although "WORD" is known. "KSlides" and "power" keep separate icons.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"kwriter", "searchsdk-docs-word"},     {"WORD", "searchsdk-docs-word"},
      {"xl", "searchsdk-docs-sheet"},         {"KSlides", "searchsdk-docs-show"},
      {"power", "searchsdk-docs-powerpoint"}, {"PDF", "searchsdk-docs-pdf"},
      {"html", "searchsdk-docs-code"},        {"txt", "searchsdk-docs-text"},
      {"docx", "searchsdk-docs-unknown"}};
  for (const auto& [fileType, icon] : cases) {
    const searchkit::DocResultViewModel row(
        record<searchclient::ScriboResult>({{"document_id", "d"}, {"file_extension", fileType}}));
    EXPECT_EQ(ResultIconUtils::getIconNameForScriboResult(row), icon) << fileType;
  }
  // Without a file type the client names the type unknown; from the file-storage service, a folder.
  const searchkit::DocResultViewModel untyped(record<searchclient::ScriboResult>({{"document_id", "d"}}));
  EXPECT_EQ(ResultIconUtils::getIconNameForScriboResult(untyped), "searchsdk-docs-unknown");
  const searchkit::DocResultViewModel folder(
      record<searchclient::ScriboResult>({{"document_id", "d"}, {"service", "explorer"}}));
  EXPECT_EQ(ResultIconUtils::getIconNameForScriboResult(folder), "searchsdk-docs-folder");
}

TEST_F(ResultIcons, VaultoByIconWord) {
  // Case counts here, unlike for the Scribo types: "folder" is known and "Folder" is not. "show"
  // gives the PowerPoint icon, which for Scribo belongs to "power".
  const std::vector<std::pair<json, std::string>> cases = {
      {"folder", "searchsdk-docs-folder"},   {"zip", "searchsdk-docs-zip"},
      {"writer", "searchsdk-docs-word"},     {"docs", "searchsdk-docs-word"},
      {"sheet", "searchsdk-docs-sheet"},     {"spreadsheet", "searchsdk-docs-sheet"},
      {"show", "searchsdk-docs-powerpoint"}, {"presentation", "searchsdk-docs-powerpoint"},
      {"pdf", "searchsdk-docs-pdf"},         {"video", "searchsdk-docs-video"},
      {"audio", "searchsdk-docs-music"},     {"img", "searchsdk-docs-image"},
      {"text", "searchsdk-docs-text"},       {"script", "searchsdk-docs-code"},
      {"Folder", "searchsdk-docs-unknown"},  {nullptr, "searchsdk-docs-unknown"}};
  for (const auto& [word, icon] : cases) {
    json item{{"documentId", "d"}};
    // A null word leaves the key out, so that case covers an item without an icon, not one whose
    // icon is JSON null.
    if (!word.is_null()) item["icon"] = word;
    const searchkit::VaultoResultViewModal row(record<searchclient::VaultoResult>(item));
    EXPECT_EQ(ResultIconUtils::getIconNameForVaultoResult(row), icon) << word.dump();
  }
}

// A single word, or a text of spaces only, gives its first two characters, leading spaces kept.
TEST(IconName, InitialsOfWordsOrCharacters) {
  // Characters are counted as a reader sees them, so an emoji with its skin tone, a joined family
  // or an "e" with a combining accent is one initial. Upper-casing comes after the choice and may
  // lengthen it: "ß" gives "SS", while "straße" takes "s" and "t". With several words, leading
  // spaces are skipped and words after the second are ignored.
  const std::vector<std::pair<std::string, std::string>> cases = {{"", ""},
                                                                  {"anna", "AN"},
                                                                  {"a", "A"},
                                                                  {"anna maria lopez", "AM"},
                                                                  {"  anna", "  "},
                                                                  {" a b", "AB"},
                                                                  {"élan vital", "ÉV"},
                                                                  {"  two   spaces ", "TS"},
                                                                  {"   ", "  "},
                                                                  {"ß", "SS"},
                                                                  {"straße", "ST"},
                                                                  {"ǆemal", "ǄE"},
                                                                  {"👍🏽 ok", "👍🏽O"},
                                                                  {"👩‍👩‍👧 family", "👩‍👩‍👧F"},
                                                                  {"e\u0301cole", "E\u0301C"}};
  for (const auto& [text, initials] : cases) EXPECT_EQ(searchkit::iConName(text), initials) << text;
}

// A reused cell's pending work is dropped; work already running finishes.
TEST(SerialOperationQueueTest, CancelDropsQueuedWork) {
  searchkit::SerialOperationQueue queue;
  std::atomic<bool> release = false;
  std::atomic<int> ran = 0;
  std::atomic<bool> firstStarted = false;
  queue.addOperation([&] {
    // The test waits for this flag before cancelling; otherwise the cancel could drop the first
    // operation too and leave the count at 0.
    firstStarted = true;
    while (!release) std::this_thread::yield();
    ++ran;
  });
  while (!firstStarted) std::this_thread::yield();
  // Each operation adds a different power of ten, so the total tells which ones ran: 11 would mean
  // this one survived the cancel.
  queue.addOperation([&] { ran += 10; });
  queue.cancelAllOperations();
  // Released only after the cancel, so the second operation is still waiting behind the first when
  // the queue is cleared.
  release = true;
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 1);
  // Cancelling empties the queue but does not close it: later work still runs, taking 1 to 101.
  queue.addOperation([&] { ran += 100; });
  // The operations refer to locals that are destroyed before the queue, so it must be drained
  // before the test returns.
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 101);
}

}  // namespace
}  // namespace searchkittest
