/*
 * Builds a libcurl string list one line at a time and frees it on destruction.
 */
#include "platform/net/internal/CurlStringList.h"

namespace platform::net {

CurlStringList::~CurlStringList() { curl_slist_free_all(list_); }

bool CurlStringList::append(const std::string& line) {
  // A null result leaves the old list intact, so list_ changes only on success.
  auto* extended = curl_slist_append(list_, line.c_str());
  if (extended == nullptr) return false;
  list_ = extended;
  return true;
}

bool CurlStringList::append(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    if (!append(line)) return false;
  }
  return true;
}

}  // namespace platform::net
