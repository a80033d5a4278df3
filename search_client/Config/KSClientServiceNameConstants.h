#pragma once

namespace searchclient {

// The key of each searchable service: how requests list services, how replies name them and how
// every per-service table is indexed. Compared as exact, case-sensitive texts.
struct KSClientServiceNameConstants {
  static constexpr const char* Quillo = "quillos";
  static constexpr const char* Ledgr = "ledgr";
  static constexpr const char* Salix = "salix";
  static constexpr const char* Lorra = "lorra";
  static constexpr const char* Tribo = "tribo";
  static constexpr const char* Helpa = "helpa";
  static constexpr const char* HelpPages = "website";
  static constexpr const char* Blastr = "blastr";
  static constexpr const char* Jabbro = "jabbro";
  static constexpr const char* Rereverov = "rereverov";
  static constexpr const char* Rolla = "personalContacts";
  static constexpr const char* Buildr = "buildr";
  static constexpr const char* Documents = "documents";
  static constexpr const char* Billr = "billr";
  static constexpr const char* Staffa = "staffa";
  static constexpr const char* Chartr = "chartr";
  static constexpr const char* Vaulto = "vaulto";
  // Every service at once: the "All" tab and the search type of a multi-service search.
  static constexpr const char* All = "all";
};

}  // namespace searchclient
