/*
 * Combines a base URL with a reference to give a full URL. A reference with its own scheme stands
 * alone; otherwise the fragment and the query are cut off, and what remains decides how much of
 * the base is kept. Paths that are replaced or merged go through removeDotSegments().
 */
#include "platform/web/URLReferenceResolver.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/foundation/RawURLComponents.h"

namespace platform::web {
namespace {

// A colon counts only if what precedes it is a valid scheme: "mailto:x" has one, while "a/b:c"
// does not because of the slash.
bool hasScheme(std::string_view reference) {
  const auto colon = reference.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (std::isalpha(static_cast<unsigned char>(reference[0])) == 0) return false;
  for (const char c : reference.substr(0, colon)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// RFC 3986, section 5.2.4.
std::string removeDotSegments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = path.starts_with('/') ? 1 : 0;
  bool trailingSlash = false;
  // Running up to and including the size yields an empty last segment for "/a/", which preserves
  // its closing slash.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto segment = path.substr(start, end - start);
    const bool last = end == path.size();
    if (segment == "..") {
      // A ".." above the root has nothing to pop and is ignored.
      if (!segments.empty()) segments.pop_back();
      trailingSlash = last;
    } else if (segment == ".") {
      trailingSlash = last;
    } else {
      segments.push_back(segment);
      trailingSlash = false;
    }
    start = end + 1;
  }
  std::string result = path.starts_with('/') ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) result += '/';
    result += segments[i];
  }
  if (trailingSlash && !result.ends_with('/')) result += '/';
  return result;
}

}  // namespace

std::optional<URL> URLReferenceResolver::resolve(const URL& base, std::string_view reference) {
  if (hasScheme(reference)) return URL::make(reference);

  RawURLComponents target = base.rawComponents();
  target.fragment.reset();
  // The fragment must go first, since it may contain a "?" that starts no query, as in "p#a?b".
  if (const auto hash = reference.find('#'); hash != std::string_view::npos) {
    target.fragment = std::string(reference.substr(hash + 1));
    reference = reference.substr(0, hash);
  }
  std::optional<std::string> query;
  if (const auto question = reference.find('?'); question != std::string_view::npos) {
    query = std::string(reference.substr(question + 1));
    reference = reference.substr(0, question);
  }

  if (reference.starts_with("//")) {
    // Another authority: only the scheme is kept.
    return URL::make(*target.scheme + ":" + std::string(reference) + (query ? "?" + *query : "") +
                     (target.fragment ? "#" + *target.fragment : ""));
  }
  if (reference.empty()) {
    // An empty path keeps the base's path, and the base's query too unless the reference brings
    // its own.
    if (query) target.query = query;
  } else {
    target.query = query;
    if (reference.starts_with('/')) {
      target.path = removeDotSegments(reference);
    } else if (target.host && target.path.empty()) {
      target.path = removeDotSegments("/" + std::string(reference));
    } else {
      const auto slash = target.path.rfind('/');
      // Everything after the base's last slash is replaced: "/a/b" with "c" gives "/a/c".
      const std::string directory = slash == std::string::npos ? "" : target.path.substr(0, slash + 1);
      target.path = removeDotSegments(directory + std::string(reference));
    }
  }
  return URL::make(target.string());
}

}  // namespace platform::web
