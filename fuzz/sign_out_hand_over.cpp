// A sign-out left for the app in the app group's suite, which another process writes: one key and
// its keyed-archive entry. Input: the key, a line break, then the entry's bytes.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/SignOutHandOver.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = keyvantfuzz::textOf(data, size);
  const auto lineEnd = std::min(text.find('\n'), text.size());
  const std::string key(text.substr(0, lineEnd));
  const auto archive = std::span<const std::uint8_t>(data, size).subspan(std::min(lineEnd + 1, size));
  const auto entry = platform::KeyedUnarchiver::unarchive(archive).value_or(platform::PropertyValue());
  static const std::vector<std::string> listed = {"1001", "2002"};
  const auto account = keyvant::SignOutHandOver::entryFor(key, entry, listed);
  if (!account) return 0;
  // Only an account the phone lists is named, by the whole rest of its key.
  if (!keyvant::SignOutHandOver::isHandOverKey(key) || !key.ends_with("_" + account->kuid) ||
      std::find(listed.begin(), listed.end(), account->kuid) == listed.end()) {
    std::abort();
  }
  return 0;
}
