#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

namespace platform::net {

// Owns a list of lines in the form the transport takes them (header lines, connect-to entries).
class CurlStringList {
 public:
  CurlStringList() = default;
  ~CurlStringList();
  CurlStringList(const CurlStringList&) = delete;
  CurlStringList& operator=(const CurlStringList&) = delete;

  // False when memory ran out; the list is then left as it was.
  bool append(const std::string& line);
  bool append(const std::vector<std::string>& lines);
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

}  // namespace platform::net
