#pragma once

#include <string>
#include <vector>

namespace shelltest {

// Where a road of the device shell leaves the person, as the shell prints it: the root screen, then
// what shows and what must not.
struct Landing {
  std::string root;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
};

// What the shell printed for the road's step `step` up to the next step.
std::string printedAt(const std::string& output, const std::string& step);
// The commands that let what `commands` set off settle, the clock on past the tabs' opening of a
// screen, then print the screen as `screen # NAME`.
std::string settledScreen(const std::string& commands, const std::string& name);
// What the road printed at its step `screen # NAME` is the landing.
void expectLanding(const std::string& output, const std::string& name, const Landing& landing);

}  // namespace shelltest
