/*
 * Cuts one step's output out of a shell transcript and checks it against a Landing. settledScreen
 * tags its screen step with a name and expectLanding looks up that same tag, so a name should
 * occur once in a road: printedAt takes the first match.
 */
#include "tests/app/shell/ScreenLanding.h"

#include <gtest/gtest.h>

namespace shelltest {

std::string printedAt(const std::string& output, const std::string& step) {
  const auto at = output.find("> " + step + "\n");
  if (at == std::string::npos) return {};
  // The road's last step has no following prompt, so its text runs to the end.
  const auto end = output.find("\n> ", at + 1);
  return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string settledScreen(const std::string& commands, const std::string& name) {
  return commands + "\nwait\nclock +1\nwait\nscreen # " + name + "\n";
}

void expectLanding(const std::string& output, const std::string& name, const Landing& landing) {
  SCOPED_TRACE(name);
  const auto screen = printedAt(output, "screen # " + name);
  ASSERT_FALSE(screen.empty()) << output;
  const auto root = screen.substr(screen.find('\n') + 1);
  // The added newline makes the whole first line match, not just a prefix of it.
  EXPECT_TRUE(root.starts_with(landing.root + "\n")) << "the root: " << landing.root << "\n" << screen;
  for (const auto& text : landing.shows)
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  for (const auto& text : landing.hides)
    EXPECT_EQ(screen.find(text), std::string::npos) << text << "\n" << screen;
}

}  // namespace shelltest
