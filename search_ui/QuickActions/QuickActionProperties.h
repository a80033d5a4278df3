#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// What a row's quick actions need of its result: the person to chat with, the mail message, the
// number and addresses to call, mail, copy or open.
struct QuickActionProperties {
  std::int64_t userKUID = -1;
  std::string chatID;
  std::int64_t jabbroMsgTimeStamp = 0;
  std::string userDisplayName;
  // Recipient of the mail actions; a department's support alias wins over its own.
  std::string emailAddress;
  // A department's own alias, for mailing the team.
  std::string teamEmailAddress;
  std::string phoneNumber;
  std::int64_t mailAccountID = 0;
  std::int64_t mailMessageID = 0;
  std::int64_t mailFolderID = 0;
  // The record's web address, for copy, share and the browser.
  std::string calloutURL;
  std::string triboGroupURL;
  std::string jabbroChannelURL;

  bool operator==(const QuickActionProperties&) const = default;
};

}  // namespace searchkit
