#pragma once

#include "search_ui/Config/SearchKitPropertyLists.h"

namespace searchkit {

class SearchKitResultUIConfig;
class SearchKitURLConfig;

// Fills the server hosts and the result rows' styling from the property lists' keys; a key absent
// from both lists keeps the default.
class SearchKitConfigUtil {
 public:
  static void populateURLConfigs(const SearchKitPropertyLists& lists, SearchKitURLConfig& searchKitURLConfig);

  // Each replaces its service's entry with the defaults overwritten by the keys found.
  static void populateChatUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateRollaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateTriboUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateSalixUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateScriboUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateHelpaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateQuilloUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateStaffaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
  static void populateLorraUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& searchKitResUIConfig);
};

}  // namespace searchkit
