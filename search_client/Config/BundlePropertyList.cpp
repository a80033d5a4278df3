/*
 * Splits a name such as "Info.plist" into resource name and type, finds that resource in a bundle
 * and answers the dictionary it holds. Callers cannot tell a missing or unreadable file from an
 * empty dictionary.
 */
#include "search_client/Config/BundlePropertyList.h"

#include <vector>

#include "platform/foundation/PropertyList.h"

namespace searchclient {
namespace {

std::vector<std::string> splitAtDots(const std::string& text) {
  // Starts with one empty part so that back() is valid from the first character. "Info.plist"
  // gives two parts and "a.b.c" gives three, which the caller refuses.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

platform::PropertyValue::Dictionary BundlePropertyList::contentsOfFile(
    const std::string& plistName, const std::optional<platform::Bundle>& bundle) {
  const auto parts = splitAtDots(plistName);
  if (parts.size() != 2) return {};
  const auto source = bundle.value_or(platform::Bundle::main());
  const auto path = source.pathForResource(parts[0], parts[1]);
  if (!path) return {};
  const auto contents = platform::PropertyList::readFile(*path);
  if (!contents || !contents->dictionaryValue()) return {};
  return *contents->dictionaryValue();
}

}  // namespace searchclient
