#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace localkelo {

// What the search server answers for a page of results, made up but shaped like real data: every
// service a search for everything covers, each with a full page of well-formed records whose texts
// have the lengths of real ones, taking in turn every kind of record the result rows tell apart
// (read and unread mail, chats, channels and bots, standard and custom modules, pages and files,
// preview types, module types, icon words ...). The same arguments give the same bytes.
class SearchSeedData {
 public:
  // The page size the app asks for.
  static constexpr int kPageSize = 25;

  // The services of a search for everything, in the order the app enables them.
  static const std::vector<std::string>& services();
  // The body of the reply to a search of every service, `resultsPerService` records each; the
  // e-mail campaign service has three portals, one per kind of record, each with as many. The
  // customer-relationship page describes the columns of two of its five modules.
  static std::string resultPage(const std::string& query, int resultsPerService = kPageSize);
  // The JSON text of the block of `service`'s first portal in that page, made without the rest of
  // the page; empty when the page has no such service.
  static std::string resultBlock(const std::string& service, const std::string& query, int resultsPerService);
  // The body of a widget-data reply with every service's block, `itemsPerService` accounts,
  // portals, organisations, modules, networks, wikis, workspaces or teams each, and their folders,
  // labels, departments and rereverovs.
  static std::string widgetData(int itemsPerService);
};

// The blocks of the result pages of one query, as SearchSeedData makes them, each page made once
// and only as far as its services are asked for: a seed that takes several services of a page, or
// one service twice, pays for the page once. It lives as long as the seed that uses it.
class SeedBlocks {
 public:
  explicit SeedBlocks(std::string query);
  ~SeedBlocks();
  SeedBlocks(const SeedBlocks&) = delete;
  SeedBlocks& operator=(const SeedBlocks&) = delete;

  const std::string& query() const { return query_; }
  // The block of `service`'s first portal in the page of `resultsPerService` records a service,
  // the one SearchSeedData::resultBlock writes; null when the page has no such service.
  const nlohmann::json* block(const std::string& service, int resultsPerService);
  // Every block of that page, by portal key.
  const nlohmann::json& page(int resultsPerService);

 private:
  class Page;

  Page& pageOf(int resultsPerService);

  std::string query_;
  // By records a service.
  std::map<int, std::unique_ptr<Page>> pages_;
};

}  // namespace localkelo
