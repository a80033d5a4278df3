#include "search_client/Networks/TransformedURLMemo.h"

namespace searchclient {
namespace {

constexpr const char* kSecureScheme = "https://";

}  // namespace

std::string TransformedURLMemo::transformed(const std::string& url, const Rewrite& rewrite) {
  const std::string text = url.find(kSecureScheme) == std::string::npos ? kSecureScheme + url : url;
  {
    std::lock_guard lock(mutex_);
    if (const auto hit = entries_.find(text); hit != entries_.end()) return hit->second;
  }
  // Asked outside the lock: the adapter is the host's code.
  auto rewritten = rewrite(text);
  if (!rewritten) return text;
  // Threads that miss together may both ask; emplace keeps the first answer stored and both return
  // that one.
  std::lock_guard lock(mutex_);
  return entries_.emplace(text, std::move(*rewritten)).first->second;
}

void TransformedURLMemo::reset() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace searchclient
