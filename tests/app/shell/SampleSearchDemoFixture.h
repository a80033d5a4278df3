#pragma once

#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {

// A shell road on a phone the app was never started on, against servers that know what the shell's
// own know of the sample accounts and their searches; the app's analytics bound to the SDK.
class SampleSearchDemoTest : public DemoScriptTest {
 protected:
  SampleSearchDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    kelo.searchService().seedBeforeNextRequest(localkelo::SampleSearchData::seed);
    bindAnalyticsSDK();
  }
  ~SampleSearchDemoTest() override { searchkit::KSSnackBar::reset(); }
};

}  // namespace shelltest
