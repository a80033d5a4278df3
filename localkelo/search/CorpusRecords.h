#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localkelo/search/SearchCorpus.h"

namespace localkelo {

class SeedBlocks;

// Corpus records made by the seed generator: each record's title holds the topic word, and the
// records' times do not follow their seeded order, so that a sort by time shows.
class CorpusRecords {
 public:
  // Puts a record of the service at `time`, milliseconds since 1970: its time, its day (in UTC) and
  // the member of its JSON that the service keeps its time in, if any.
  static void setTime(const std::string& service, SearchCorpus::Record& record, std::int64_t time);
  // `recordsPerPortal` records for each of the portals (one unnamed portal when `portalIDs` is
  // empty), none alike; no portal when the generator does not know the service.
  static std::vector<SearchCorpus::Portal> forService(const std::string& service, const std::string& topic,
                                                      const std::vector<std::string>& portalIDs,
                                                      int recordsPerPortal);
  // The same, from the pages of `blocks`, whose query is the topic.
  static std::vector<SearchCorpus::Portal> forService(SeedBlocks& blocks, const std::string& service,
                                                      const std::vector<std::string>& portalIDs,
                                                      int recordsPerPortal);
};

}  // namespace localkelo
