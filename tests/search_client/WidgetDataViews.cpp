/*
 * Turns a parsed WidgetDataResponse into one JSON value that tests can compare as a whole. The
 * public function sets one key per part of the response and hands each optional part to a small
 * view function, which in turn maps nested lists item by item. A part that is absent becomes null
 * while a present part with no items becomes an empty array, so the two stay distinct. Larger
 * records become objects with named fields, and small ones become arrays whose meaning depends on
 * position.
 */
#include "tests/search_client/WidgetDataViews.h"

#include <optional>

#include "search_client/Model/WidgetData/WidgetDataResponse.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
namespace sc = searchclient;

// Needs a view that returns json, because both branches of the conditional must agree on a type.
// The view is only called when the holder has a value, so views can take a plain reference and
// skip any check for absence.
template <typename Holder, typename View>
json widgetHolderView(const std::optional<Holder>& holder, View view) {
  return holder ? view(*holder) : json(nullptr);
}

template <typename Item, typename View>
json widgetListView(const std::vector<Item>& items, View view) {
  // Starts as an explicit array because a default-constructed json is null: an empty vector would
  // otherwise come out as null and look like an absent holder.
  json list = json::array();
  for (const auto& item : items) list.push_back(view(item));
  return list;
}

// A braced list of plain values becomes a JSON array, here [folderID, folderName]. nlohmann::json
// builds an object only when every element is itself a two-element list starting with a string,
// which is how the views with named fields work.
json widgetFolderView(const sc::QuilloFolder& folder) { return {folder.folderID, folder.folderName}; }
json widgetTagView(const sc::QuilloTag& tag) { return {tag.tagID, tag.tagName, tag.tagColorCode}; }
json widgetHelpaModuleView(const sc::HelpaModule& module) { return {module.moduleID, module.moduleName}; }

// Returns the account list directly, with no wrapping object, so expected values start with an
// array. Folders and tags go through the same helpers as the service data part and therefore have
// the same shape in both places.
json widgetQuilloView(const sc::QuilloWidgetData& data) {
  return widgetListView(data.quilloAccounts, [](const sc::QuilloAccount& account) {
    return json{{"accountID", account.accountID},
                {"email", account.email},
                {"displayName", account.displayName},
                {"accountType", account.accountType},
                {"isDefault", account.isDefault},
                {"mailFolders", widgetListView(account.mailFolders, widgetFolderView)},
                {"mailTags", widgetListView(account.mailTags, widgetTagView)}};
  });
}

json widgetHelpaView(const sc::HelpaWidgetData& data) {
  return widgetListView(data.helpaPortals, [](const sc::HelpaPortal& portal) {
    return json{{"portalID", portal.portalID},
                {"portalName", portal.portalName},
                {"isDefault", portal.isDefault},
                {"departments",
                 widgetListView(
                     portal.helpaDepartments,
                     [](const sc::HelpaDepartment& department) {
                       // Position carries the meaning here: ID, name, default flag. Reordering or
                       // inserting a value changes every expected array for departments.
                       return json{department.departmentID, department.departmentName, department.isDefault};
                     })},
                {"modules", widgetListView(portal.helpaModules, widgetHelpaModuleView)}};
  });
}

// Shared by the two parts whose data is a list of AccountingOrg, so a change to this shape shows
// up under both "ledgrWidgetData" and "billrWidgetData".
json widgetAccountingView(const std::vector<sc::AccountingOrg>& orgs) {
  return widgetListView(orgs, [](const sc::AccountingOrg& org) {
    return json{{"orgID", org.orgID},
                {"orgName", org.orgName},
                {"isDefault", org.isDefault},
                {"supportedModules", widgetListView(org.supportedModules, [](sc::LedgrModuleType type) {
                   // Modules are shown by the ID that getModuleID gives for the enum value, so
                   // expected data does not depend on the enum's numbering.
                   return sc::getModuleID(type);
                 })}};
  });
}

json widgetVaultoView(const sc::VaultoWidgetData& data) {
  // The edition is written as the enum's underlying number, so renumbering the enumerators changes
  // the view.
  return {{"edition", static_cast<int>(data.edition)},
          {"teams", widgetListView(data.teams, [](const sc::VaultoTeam& team) {
             return json{{"id", team.id},
                         {"name", team.name},
                         {"isDefault", team.isDefault},
                         {"folders", widgetListView(team.folders, [](const sc::VaultoFolder& folder) {
                            return json{folder.id, folder.name};
                          })}};
           })}};
}

}  // namespace

// Every key is assigned whether or not its part is present, so a comparison with the full view
// also notices a part that was filled unexpectedly.
json WidgetDataViews::of(const sc::WidgetDataResponse& response) {
  // Starts as null and turns into an object at the first assignment through a string key. Keys are
  // kept sorted by the default json type, so the order of the assignments below does not affect
  // the result.
  json view;
  // Converted directly instead of through the holder helper, since the contained value needs no
  // view of its own.
  view["accessibleServices"] =
      response.accessibleServices ? json(*response.accessibleServices) : json(nullptr);
  view["userAccount"] = widgetHolderView(response.userAccount, [](const sc::UserAccount& account) {
    return json{{"accountKUID", account.accountKUID},
                {"accountKOID", account.accountKOID},
                {"email", account.email},
                {"firstName", account.firstName},
                {"lastName", account.lastName},
                {"displayName", account.displayName},
                {"countryCode", account.countryCode},
                {"preferredLangCode", account.preferredLangCode},
                {"timezone", account.timezone},
                {"genderCode", account.genderCode}};
  });
  view["quilloWidgetData"] = widgetHolderView(response.quilloWidgetData, widgetQuilloView);
  view["helpaWidgetData"] = widgetHolderView(response.helpaWidgetData, widgetHelpaView);
  view["triboWidgetData"] = widgetHolderView(response.triboWidgetData, [](const sc::TriboWidgetData& data) {
    return widgetListView(data.triboNetworks, [](const sc::TriboNetwork& network) {
      // An unset default flag is folded into false, so this view cannot tell a network without the
      // flag from one that is explicitly not the default.
      return json{network.networkID, network.networkName, network.isDefault.value_or(false)};
    });
  });
  view["lorraWidgetData"] = widgetHolderView(response.lorraWidgetData, [](const sc::LorraWidgetData& data) {
    return widgetListView(data.lorraPortals, [](const sc::LorraPortal& portal) {
      // Any portal type other than PERSONAL is shown as "SUBSCRIBED", so an enumerator added later
      // would also appear under that label until this conditional is extended.
      return json{portal.wikiID, portal.wikiName, portal.isDefault,
                  portal.wikiPortalType == sc::LorraPortalType::PERSONAL ? "PERSONAL" : "SUBSCRIBED"};
    });
  });
  view["webSiteWidgetData"] =
      widgetHolderView(response.webSiteWidgetData, [](const sc::WebSiteWidgetData& data) {
        return widgetListView(data.services, [](const sc::WebSiteService& service) {
          return json{service.displayName, service.serverName};
        });
      });
  view["staffaWidgetData"] =
      widgetHolderView(response.staffaWidgetData, [](const sc::StaffaWidgetData& data) {
        return widgetListView(data.departments, [](const sc::StaffaDepartment& department) {
          return json{department.deptID, department.deptName};
        });
      });
  view["salixWidgetData"] = widgetHolderView(response.salixWidgetData, [](const sc::SalixWidgetData& data) {
    return widgetListView(data.salixModules, [](const sc::SalixModule& module) {
      return json{module.moduleID, module.moduleName, module.moduleDisplayName, module.moduleQueryName};
    });
  });
  view["chartrWidgetData"] =
      widgetHolderView(response.chartrWidgetData, [](const sc::ChartrWidgetData& data) {
        return widgetListView(data.chartrWorkspaces, [](const sc::ChartrWorkspace& workspace) {
          // As with the edition above, the workspace type appears as its number in the fourth
          // position.
          return json{workspace.workspaceID, workspace.workspaceName, workspace.isDefault,
                      static_cast<int>(workspace.workspaceType)};
        });
      });
  view["rereverovWidgetData"] =
      widgetHolderView(response.rereverovWidgetData, [](const sc::RereverovWidgetData& data) {
        return widgetListView(data.organizations, [](const sc::RereverovOrg& org) {
          // The third element is itself an array of [ID, name] pairs, and it stays in place as []
          // when the organization has no modules.
          return json{org.orgId, org.orgName,
                      widgetListView(org.rereverovModules, [](const sc::RereverovModule& module) {
                        return json{module.rereverovID, module.rereverovName};
                      })};
        });
      });
  view["blastrWidgetData"] =
      widgetHolderView(response.blastrWidgetData, [](const sc::BlastrWidgetData& data) {
        return widgetListView(data.modules, [](sc::BlastrModuleType type) { return sc::getModuleID(type); });
      });
  view["ledgrWidgetData"] = widgetHolderView(response.ledgrWidgetData, [](const sc::LedgrWidgetData& data) {
    return widgetAccountingView(data.organizations);
  });
  view["billrWidgetData"] = widgetHolderView(response.billrWidgetData, [](const sc::BillrWidgetData& data) {
    return widgetAccountingView(data.organizations);
  });
  view["vaultoWidgetData"] = widgetHolderView(response.vaultoWidgetData, widgetVaultoView);
  view["serviceDataResponse"] =
      widgetHolderView(response.serviceDataResponse, [](const sc::ServiceDataResponse& data) {
        // All three lists are present whichever of them was filled: a response with only tags
        // still shows "quilloFolders" and "helpaModules" as [].
        return json{{"quilloTags", widgetListView(data.quilloTags, widgetTagView)},
                    {"quilloFolders", widgetListView(data.quilloFolders, widgetFolderView)},
                    {"helpaModules", widgetListView(data.helpaModules, widgetHelpaModuleView)},
                    {"isStaffaUserAvailable", data.isStaffaUserAvailable}};
      });
  return view;
}

}  // namespace searchclienttest
