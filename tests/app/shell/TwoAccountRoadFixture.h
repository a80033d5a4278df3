#pragma once

#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {

// Roads of two sample accounts of one phone, against servers with the search server's sample data:
// Asha Rao signs in first, Ravi Kumar beside her; his services include the chats, hers do not.
class TwoAccountRoadTest : public DemoScriptTest {
 public:
  // Public, for the roads of parameter tables too.
  static constexpr const char* kAshaSignsIn = kAshaOnHomeCommands;
  // Ravi signs in and becomes current; his first home's hints are passed.
  static constexpr const char* kRaviSignsIn =
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
      "tap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
  static constexpr const char* kChooseAsha =
      "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n";
  static constexpr const char* kChooseRavi =
      "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Ravi Kumar\"\ntap OK\nwait\n";
  // The search settings over the results of "report".
  static constexpr const char* kSearchSettings =
      "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\ntap searchsdk-more\n"
      "alert \"Search Settings\"\nwait\n";

 protected:
  TwoAccountRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    kelo.searchService().seedBeforeNextRequest(localkelo::SampleSearchData::seed);
    bindAnalyticsSDK();
  }
};

}  // namespace shelltest
