/*
 * Wraps a mail result for display: the getters pass the record's values on, give an empty string
 * for an absent subject or summary, and turn the message time into text. Nothing is cached, so
 * each call reads the record again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a mail message.
class QuilloResultViewModel : public ResultViewModel {
 public:
  // The result must not be null, as its entity id is read at once. That happens before the move,
  // because the base is initialised ahead of the member.
  explicit QuilloResultViewModel(std::shared_ptr<const searchclient::QuilloResult> result)
      : ResultViewModel(result->entityID()), quilloResult(std::move(result)) {}

  std::int64_t getAccountID() const { return quilloResult->getAccountID(); }
  std::int64_t getMsgID() const { return quilloResult->messageID(); }
  std::string getFromAddress() const { return quilloResult->getFromAddress(); }
  std::string getSubject() const { return orEmpty(quilloResult->getMailSubject()); }
  std::string getMailSummary() const { return orEmpty(quilloResult->getMailSummary()); }
  std::string getMsgTime() const { return displayableDate(quilloResult->getMsgTime()); }
  std::string getFolderName() const { return quilloResult->getFolderName(); }
  std::int64_t getFolderID() const { return quilloResult->getFolderID(); }
  bool doesHaveAttachments() const { return quilloResult->doesHaveAttachments(); }
  bool isUnreadMail() const { return quilloResult->getIsMailUnread(); }

  const std::shared_ptr<const searchclient::QuilloResult> quilloResult;
};

}  // namespace searchkit
