#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a help-desk ticket, solution, contact or account.
class HelpaResultViewModel : public ResultViewModel {
 public:
  explicit HelpaResultViewModel(std::shared_ptr<const searchclient::HelpaResult> result)
      : ResultViewModel(result->entityID()), helpaResult(std::move(result)) {}

  std::string getHelpaTitle() const { return orEmpty(helpaResult->helpaTitle()); }
  std::string getSubtitleOne() const { return orEmpty(helpaResult->getSubtitleOne()); }
  std::string getSubtitleTwo() const { return orEmpty(helpaResult->getSubjtitleTwo()); }
  // 1 tickets, 2 solutions, 3 contacts, 4 accounts.
  std::int64_t getModuleID() const { return helpaResult->getModuleID(); }
  std::string getModuleName() const { return helpaResult->getModuleName(); }
  std::string getRequestMode() const { return orEmpty(helpaResult->getRequestMode()); }
  // Crosswise: the person card shows the mobile number first and relies on this order.
  std::string getMobileNum() const { return orEmpty(helpaResult->getPhoneNum()); }
  std::string getPhoneNum() const { return orEmpty(helpaResult->getMobileNum()); }
  // Empty for a record without a creation time.
  std::string getCreateTime() const;
  std::int64_t getOrgID() const { return helpaResult->getOrgID(); }
  std::int64_t getDepartmentID() const { return helpaResult->getDepartmentID().value_or(-1); }

  const std::shared_ptr<const searchclient::HelpaResult> helpaResult;
};

}  // namespace searchkit
