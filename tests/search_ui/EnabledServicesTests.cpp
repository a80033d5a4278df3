/*
 * Checks that a service list set through the kit reaches the client too, and that a refused list
 * changes neither of them. Refusal is seen from outside, by reading both lists back and by the one
 * console line it adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_client/Config/SearchClientKitConfig.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::SearchKitConfig;

class EnabledServicesTest : public SearchKitFixture {};

TEST_F(EnabledServicesTest, KitAndClientKeepTheSameList) {
  SearchKitConfig::setEnabledServices({"quillos", "helpa"});
  EXPECT_EQ(SearchKitConfig::getEnabledServices(), (std::vector<std::string>{"quillos", "helpa"}));
  EXPECT_EQ(searchclient::SearchClientKitConfig::getEnabledServices(),
            (std::vector<std::string>{"quillos", "helpa"}));
}

TEST_F(EnabledServicesTest, ListsTheClientRefusesAreRefusedHereToo) {
  struct Case {
    std::vector<std::string> services;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {{}, "There must be atleast one service configured"},
      {{"jabbro", "helpa", "jabbro"}, "Duplicate service found while setting enabled services"},
  };
  // A valid list goes in first, so a refusal can be seen: both getters must still return quillos
  // after each bad list.
  SearchKitConfig::setEnabledServices({"quillos"});
  for (const auto& c : cases) {
    // The count is taken anew for each case, since lines from earlier cases stay in the console.
    const auto before = consoleLines().size();
    SearchKitConfig::setEnabledServices(c.services);
    EXPECT_EQ(SearchKitConfig::getEnabledServices(), std::vector<std::string>{"quillos"}) << c.logged;
    EXPECT_EQ(searchclient::SearchClientKitConfig::getEnabledServices(), std::vector<std::string>{"quillos"});
    const auto lines = consoleLines();
    ASSERT_EQ(lines.size(), before + 1) << "told once, by the kit alone";
    EXPECT_NE(lines.back().find("[🔥]"), std::string::npos) << lines.back();
    // Just the end of the line is compared, which leaves the text before the marker free.
    EXPECT_TRUE(lines.back().ends_with(" ::: MESSAGE ::: " + c.logged)) << lines.back();
  }
}

}  // namespace
}  // namespace searchkittest
