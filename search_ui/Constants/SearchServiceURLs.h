#pragma once

namespace searchkit {

// Addresses of the search service that rows open directly, whatever search host is configured.
struct SearchServiceURLs {
  static constexpr const char* FixedBase = "https://search.kelo.test";
  static constexpr const char* RereverovFilePath = "/api/v1/rereverovs/user?";
  static constexpr const char* CalloutPath = "/api/v1/callout?";
  // Where users tell the Rereverov team what the intranet search misses.
  static constexpr const char* RostrFeedbackForm = "https://rostr.kelo.test/forms/search-feedback";
};

}  // namespace searchkit
