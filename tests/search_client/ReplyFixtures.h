#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace searchclienttest {

// The search replies kept as JSON files under fixtures/. A family file holds "reply" (a reply's
// "results" object), "expected" (per service key and portal "<section>_<row>": "records",
// "failed" and "metaData", as RecordViews shows them) and "listener" (the error events).
class ReplyFixtures {
 public:
  // The file's name without ".json".
  static nlohmann::json load(const std::string& name);
  // The file of every service family.
  static const std::vector<std::string>& families();
};

}  // namespace searchclienttest
