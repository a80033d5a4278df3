/*
 * Names the members that the reply parser looks up, as compile-time C strings. The nested structs
 * let the services share the constant name WidgetData while their strings differ. The strings have
 * to match the server's spelling exactly, since JSON member names are case-sensitive.
 */
#pragma once

namespace searchclient {

// The keys of a widget-data reply; the keys inside each service's items are with its records.
struct WidgetResponseJSONKeys {
  // Tried first; ServiceArrayList is read when this one is absent, empty or not a list of texts.
  static constexpr const char* ServiceList = "serviceList";
  // Read from a service-data reply, not from a widget-data one.
  static constexpr const char* IsUserAvailable = "isUserAvailable";
  static constexpr const char* ServiceArrayList = "servicesArrayList";
  // Must lead to a usable account, or the whole widget-data reply is discarded.
  static constexpr const char* UserInfo = "currentUserInfo";

  struct QuilloWidgetData {
    // The string has a plural "quillos", unlike the constant's name.
    static constexpr const char* WidgetData = "quillosWidgetData";
  };
  struct SalixWidgetData {
    static constexpr const char* WidgetData = "salixWidgetData";
  };
  struct TriboWidgetData {
    static constexpr const char* WidgetData = "triboWidgetData";
  };
  struct RereverovWidgetData {
    static constexpr const char* WidgetData = "rereverovWidgetData";
  };
  struct HelpaWidgetData {
    static constexpr const char* WidgetData = "helpaWidgetData";
    static constexpr const char* DefaultData = "warmIndexData";
    static constexpr const char* DefaultPortalID = "warmPortalID";
    static constexpr const char* DefaultDepartmentID = "warmDepartmentID";
    static constexpr const char* ListData = "listData";
    static constexpr const char* PermData = "permData";
    static constexpr const char* ModuleData = "moduleData";
    static constexpr const char* PortalList = "portalList";
  };
  struct LorraWidgetData {
    static constexpr const char* WidgetData = "lorraWidgetData";
    static constexpr const char* SubscribedLorra = "subscribed_from_lorra";
    static constexpr const char* PersonalLorra = "mylorra_from_lorra";
  };
  struct ChartrWidgetData {
    static constexpr const char* WidgetData = "chartrWidgetData";
    static constexpr const char* SharedWorkspaces = "gs.search.result.chartr.shared_databases";
    static constexpr const char* PersonalWorkspaces = "gs.search.result.chartr.personal_databases";
  };
  struct WebSiteWidgetData {
    // Lower-case "website" here, although the struct spells it WebSite.
    static constexpr const char* WidgetData = "websiteWidgetData";
  };
  struct StaffaWidgetData {
    static constexpr const char* WidgetData = "staffaWidgetData";
  };
  struct LedgrWidgetData {
    // Holds an array with the organisations first and their modules second, as does the Billr
    // block.
    static constexpr const char* WidgetData = "ledgrWidgetData";
  };
  struct BillrWidgetData {
    static constexpr const char* WidgetData = "billrWidgetData";
  };
  struct BlastrWidgetData {
    // Holds an array of plain strings, not of objects.
    static constexpr const char* WidgetData = "blastrWidgetData";
  };
  struct VaultoWidgetData {
    static constexpr const char* WidgetData = "vaultoWidgetData";
  };
};

}  // namespace searchclient
