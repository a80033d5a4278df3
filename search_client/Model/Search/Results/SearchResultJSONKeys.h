#pragma once

namespace searchclient {

// The members of a search reply's service block.
struct SearchResultJSONKeys {
  static constexpr const char* SearchResults = "results";
  static constexpr const char* SearchResultMetaData = "meta_data";

  struct QuilloResultsMetaData {
    // The mail service describes its portal in this object inside "meta_data".
    static constexpr const char* MailAccount = "mail_account";
  };
};

}  // namespace searchclient
