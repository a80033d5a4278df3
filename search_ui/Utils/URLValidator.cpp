#include "search_ui/Utils/URLValidator.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/TextMatching.h"
#include "platform/foundation/URL.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/BundlePropertyList.h"

namespace searchkit {
namespace {

constexpr const char* kResourceName = "TrustedURLs";
constexpr const char* kResourceType = "plist";
constexpr const char* kTrustedURLsKey = "trusted_urls";
constexpr std::string_view kTokenImageScheme = "https";
constexpr int kTokenImagePort = 443;

// The callout screens' image paths, in the order they are tested; matched case-sensitively as whole
// segments of the address's path only, so that a query or fragment naming one, or a foreign segment
// ending in one, does not earn a foreign path the user's token.
constexpr std::array<std::string_view, 9> kCalloutImagePathMarkers = {
    "/viewFile.do",
    "/previewFile",
    "/viewFileApi.do",
    "/blogImageApi.do",
    "/ImageApi.do",
    "nativeapi/userImage",
    "/circlo/nativeapi/viewImage",
    "ImageDisplayForMobile",
    "ImageSignatureForAPI",
};

using Segments = std::vector<std::string_view>;

// The segments between the slashes, as written; a leading slash opens no segment.
Segments segmentsOf(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  Segments segments;
  while (true) {
    const auto slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

// Letters, digits, '-', '_' and '.': the characters every image address of the kit's servers is
// written in, and none that a server on the way decodes, cuts at or reads as a step up.
bool isPlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

// Whether a segment can only be read as itself. Servers decode escapes once or twice, read ";"
// parameters away ("..;" as ".."), cut at NUL, trim blanks and fold overlong or fullwidth dots, so
// the rule allows only the plain form instead of refusing the known spellings of a step up.
bool isPlainSegment(std::string_view segment) {
  return !segment.empty() && !segment.starts_with('.') &&
         std::all_of(segment.begin(), segment.end(), isPlainCharacter);
}

// The path's segments as they reach the server, or none when one of them is not plain.
std::optional<Segments> sentSegments(std::string_view rawPath) {
  auto segments = segmentsOf(rawPath);
  if (!std::all_of(segments.begin(), segments.end(), isPlainSegment)) return std::nullopt;
  return segments;
}

bool hasSegmentsAt(const Segments& path, std::size_t at, const Segments& wanted) {
  return at + wanted.size() <= path.size() && std::equal(wanted.begin(), wanted.end(), path.begin() + at);
}

// The callouts' image addresses put the marker at the root or under the service's one context
// segment ("/circlo/viewFile.do"); deeper in, it only ends a foreign path ("/files/7/delete/viewFile.do").
constexpr std::size_t kImageMarkerDeepestStart = 1;

bool hasCalloutImagePath(const Segments& path) {
  return std::any_of(kCalloutImagePathMarkers.begin(), kCalloutImagePathMarkers.end(), [&path](auto marker) {
    const auto wanted = segmentsOf(marker);
    for (std::size_t at = 0; at <= kImageMarkerDeepestStart && at < path.size(); ++at) {
      if (hasSegmentsAt(path, at, wanted)) return true;
    }
    return false;
  });
}

// The photo path itself or a path below it, as the photo addresses are built.
bool hasContactPhotoPath(const Segments& path) {
  return hasSegmentsAt(path, 0, segmentsOf(searchclient::KSAPIClient::RollaPhotoAPI::ApiPath));
}

bool isTokenImageAddress(const std::string& url, bool (*isImagePath)(const Segments&)) {
  // The token goes only where the trusted service itself answers: in no clear text, with no
  // credentials of another party in the address and to no other port of the host.
  const auto parsed = platform::URL::make(url);
  if (!parsed || platform::TextMatching::lowercased(parsed->scheme()) != kTokenImageScheme) return false;
  if (parsed->rawComponents().userInfo || parsed->port().value_or(kTokenImagePort) != kTokenImagePort)
    return false;
  const auto path = sentSegments(parsed->rawComponents().path);
  return path && URLValidator::isTrustedHostURL(url) && isImagePath(*path);
}

// Image downloads ask from whatever thread their token arrives on.
std::mutex& listMutex() {
  static std::mutex mutex;
  return mutex;
}

// Read once found; a missing file is looked for again at the next call. Under listMutex().
std::optional<platform::PropertyValue::Dictionary>& resourceFileDictionary() {
  static std::optional<platform::PropertyValue::Dictionary> dictionary;
  return dictionary;
}

const platform::PropertyValue::Dictionary* trustedList() {
  auto& dictionary = resourceFileDictionary();
  if (!dictionary) {
    const auto bundle = KeloSearchKit::frameworkBundle();
    if (bundle.pathForResource(kResourceName, kResourceType)) {
      auto contents = BundlePropertyList::contentsOfFile(std::string(kResourceName) + "." + kResourceType, bundle);
      if (!contents.empty()) dictionary = std::move(contents);
    }
  }
  return dictionary ? &*dictionary : nullptr;
}

}  // namespace

bool URLValidator::isTrustedHostURL(const std::string& url) {
  std::lock_guard lock(listMutex());
  const auto* dictionary = trustedList();
  const auto address = platform::URL::make(url);
  if (!address) return false;
  const auto host = platform::TextMatching::lowercased(address->host().value_or(""));
  if (!dictionary) return false;
  const auto entry = dictionary->find(kTrustedURLsKey);
  if (entry == dictionary->end() || !entry->second.arrayValue()) return false;
  const auto& list = *entry->second.arrayValue();
  const bool allTexts = std::all_of(list.begin(), list.end(), [](const auto& item) { return item.stringValue(); });
  if (list.empty() || !allTexts) return false;
  return std::any_of(list.begin(), list.end(), [&](const auto& item) { return *item.stringValue() == host; });
}

bool URLValidator::isTrustedImageURL(const std::string& url) {
  return isTokenImageAddress(
      url, [](const Segments& path) { return hasCalloutImagePath(path) || hasContactPhotoPath(path); });
}

bool URLValidator::isTrustedCalloutImageURL(const std::string& url) {
  return isTokenImageAddress(url, hasCalloutImagePath);
}

void URLValidator::reset() {
  std::lock_guard lock(listMutex());
  resourceFileDictionary().reset();
}

}  // namespace searchkit
