#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {

// Rows over client records made from reply items, on a device in UTC and US English whose clock
// stands at 2026-06-15 12:00, signed in as user 1001.
class ResultRowFixture : public SearchKitFixture {
 protected:
  static constexpr const char* kSignedInUser = "1001";

  ResultRowFixture();
  ~ResultRowFixture() override;

  static void signInAs(const std::string& kuid);
  // The client's record of a well-formed reply item.
  template <typename Record>
  static std::shared_ptr<const Record> record(const nlohmann::json& item) {
    return std::get<std::shared_ptr<Record>>(Record::fromDictionary(item));
  }
  // UTC milliseconds of "yyyy-MM-dd HH:mm:ss".
  static std::int64_t at(const std::string& utcTime);
  // How the rows show `utcTime`.
  static std::string shown(const std::string& utcTime);
};

}  // namespace searchkittest
