#pragma once

#include <optional>
#include <string>

namespace keyvant {

// An address as the single-sign-on framework rewrites it for an account's data centre. The rewrite
// comes from the sign-in's location meta, which may name any host: it is followed only onto an
// accounts server of the configuration's family, or for a web page onto the maker's web hosts.
class DataCentreAddress {
 public:
  // The rewritten address when it stays in the family, else `url` as given; absent when the
  // framework rewrites nothing (no account, no meta for it).
  static std::optional<std::string> forAccount(const std::string& url,
                                               const std::optional<std::string>& kuid);
  // The same for a page of the maker's web site.
  static std::optional<std::string> pageForAccount(const std::string& url,
                                                   const std::optional<std::string>& kuid);
};

}  // namespace keyvant
