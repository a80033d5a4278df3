#pragma once

#include <nlohmann/json.hpp>

namespace searchclient {
class SearchResults;
}

namespace searchclienttest {

// Compares parsed results with a fixture's "expected": the same services and portals, and per
// portal its records (each key a record lists, "case" aside, must match its view), the fields of
// its failed results, and its metadata (each key listed must match).
class ExpectedReply {
 public:
  static void expectMatches(const searchclient::SearchResults& parsed, const nlohmann::json& expected);
};

}  // namespace searchclienttest
