/*
 * Loads JSON fixtures by name from the directory SEARCH_CLIENT_FIXTURES_DIR names, and lists the
 * family names that load() accepts.
 */
#include "tests/search_client/ReplyFixtures.h"

#include <fstream>
#include <stdexcept>

namespace searchclienttest {

nlohmann::json ReplyFixtures::load(const std::string& name) {
  std::ifstream file(std::string(SEARCH_CLIENT_FIXTURES_DIR) + "/" + name + ".json");
  // Names the missing fixture; without this the JSON parser would only report an unexpected end of
  // input.
  if (!file) throw std::runtime_error("no fixture " + name);
  return nlohmann::json::parse(file);
}

const std::vector<std::string>& ReplyFixtures::families() {
  static const std::vector<std::string> names = {
      "ledgr",   "blastr",    "jabbro", "buildr",           "salix", "helpa",   "documents",
      "website", "rereverov", "tribo",  "personalContacts", "billr", "quillos", "staffa",
      "chartr",  "lorra",     "vaulto",
  };
  return names;
}

}  // namespace searchclienttest
