// Addresses typed or pasted into the feedback form and held as the kit's sender.
#include <cstdlib>
#include <string>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  const bool valid = kanalytics::KBugSquashKit::isValidEmail(text);
  // A longer name before the "@" keeps an address valid; a text without "@" never is one.
  if (valid && !kanalytics::KBugSquashKit::isValidEmail("x" + text)) std::abort();
  if (valid && text.find('@') == std::string::npos) std::abort();
  // What follows the last dot is two or more letters.
  if (valid && (text.size() < 2 || text.back() == '.' || text[text.size() - 2] == '.')) std::abort();
  return 0;
}
