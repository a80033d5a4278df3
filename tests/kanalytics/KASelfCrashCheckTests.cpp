/*
 * Checks how the text of a crash is traced, by the class names in it, to one of two kits or to
 * neither.
 */
#include <gtest/gtest.h>

#include "KAnalytics/Crash/KASelfCrashCheck.h"

namespace {

TEST(KASelfCrashCheck, TellsWhoseCodeCrashed) {
  struct Case {
    const char* text;
    const char* origin;
  };
  // Names from both kits give TallyKit. Case matters: "kaevent" finds nothing.
  const Case cases[] = {
      {"3 Pad -[KAEvent jsonify] + 12\n4 Pad -[KPassgate signIn] + 8", "TallyKit"},
      {"4 Pad -[KPassgateNetworkManager send] + 8", "Passgate"},
      {"5 Pad -[KAnalyticsUIApplication getTopMostController]", "TallyKit"},
      {"6 Pad -[kaevent jsonify]", ""},
      {"7 Pad -[KAScreentracker trackViewEnter:]", ""},
      {"", ""},
  };
  const kanalytics::KASelfCrashCheck checker;
  for (const auto& testCase : cases)
    EXPECT_EQ(checker.check(testCase.text), testCase.origin) << testCase.text;
  EXPECT_EQ(checker.classNames().size(), 27u);
  // With no class names to look for, nothing matches.
  EXPECT_FALSE(kanalytics::KASelfCrashCheck::checkWithClassnames({}, "KAEvent"));
}

}  // namespace
