#include "localkelo/RouteTable.h"

namespace localkelo {

void RouteTable::add(const std::string& method, const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_.insert_or_assign({method, path}, std::move(route));
}

std::optional<Route> RouteTable::find(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = routes_.find({method, path});
  if (found == routes_.end()) return std::nullopt;
  return found->second;
}

}  // namespace localkelo
