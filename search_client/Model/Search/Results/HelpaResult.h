#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// A record of the help-desk service: a ticket, solution, contact or account, whose title lines
// come from the keys of its module. The entity id is the entity id in decimal.
class HelpaResult : public SearchResult {
 public:
  // Fails naming "entity_id" when absent.
  static SearchResultOutcome<HelpaResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<HelpaResult> helpaResultsFromResponse(const nlohmann::json& results);

  std::int64_t entID() const { return entID_; }
  // The help-desk organisation of the record.
  std::int64_t orgID() const { return orgID_; }
  std::int64_t moduleID() const { return moduleID_; }
  std::int64_t createdTime() const { return createdTime_; }
  const std::optional<std::int64_t>& departmentID() const { return departmentID_; }
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& subtitle1() const { return subtitle1_; }
  const std::optional<std::string>& subtitle2() const { return subtitle2_; }
  const std::optional<std::string>& phone() const { return phone_; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  const std::optional<std::string>& email() const { return email_; }
  // The request mode of the record.
  const std::optional<std::string>& mode() const { return mode_; }

  std::optional<std::string> helpaTitle() const { return title_; }
  std::optional<std::string> getSubtitleOne() const { return subtitle1_; }
  std::optional<std::string> getSubjtitleTwo() const { return subtitle2_; }
  std::int64_t getOrgID() const { return orgID_; }
  std::optional<std::int64_t> getDepartmentID() const { return departmentID_; }
  std::int64_t getModuleID() const { return moduleID_; }
  std::int64_t getCreatedTime() const { return createdTime_; }
  std::optional<std::string> getRequestMode() const { return mode_; }
  std::optional<std::string> getPhoneNum() const { return phone_; }
  std::optional<std::string> getMobileNum() const { return mobile_; }
  // "tickets", "solutions", "contacts", "accounts", or "" for another module.
  std::string getModuleName() const;

  bool operator==(const HelpaResult& other) const { return entityID() == other.entityID(); }

 private:
  explicit HelpaResult(const JSONFieldReader& fields);

  std::int64_t entID_;
  std::int64_t orgID_;
  std::int64_t moduleID_;
  std::int64_t createdTime_;
  std::optional<std::int64_t> departmentID_;
  std::optional<std::string> title_;
  std::optional<std::string> subtitle1_;
  std::optional<std::string> subtitle2_;
  std::optional<std::string> phone_;
  std::optional<std::string> mobile_;
  std::optional<std::string> email_;
  std::optional<std::string> mode_;
};

}  // namespace searchclient
