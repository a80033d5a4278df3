#pragma once

#include <string>
#include <vector>

namespace searchclient {

// The OAuth scopes the search itself and each service need, each list in a fixed order.
class ServicesScopesConstants {
 public:
  using ScopeList = std::vector<std::string>;

  static const ScopeList& SEARCH_SCOPES();
  static const ScopeList& REREVEROV_SCOPES();
  static const ScopeList& QUILLO_SCOPES();
  static const ScopeList& ROLLA_SCOPES();
  static const ScopeList& STAFFA_SCOPES();
  static const ScopeList& TRIBO_SCOPES();
  static const ScopeList& SALIX_SCOPES();
  static const ScopeList& HELPA_SCOPES();
  static const ScopeList& LORRA_SCOPES();
  static const ScopeList& JABBRO_SCOPES();
  static const ScopeList& BUILDR_SCOPES();
  static const ScopeList& CHARTR_SCOPES();
  static const ScopeList& BLASTR_SCOPES();
  static const ScopeList& VAULTO_SCOPES();
  static const ScopeList& LEDGR_SCOPES();
  static const ScopeList& BILLR_SCOPES();
};

}  // namespace searchclient
