#include "search_ui/WidgetData/WidgetDataWriter.h"

#include <functional>
#include <string>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/StoreRow.h"

namespace searchkit {
namespace {

using platform::objectstore::ManagedObjectContext;
using Values = StoreRow::Values;

std::int64_t order(std::size_t index) { return static_cast<std::int64_t>(index); }

// One block: its rows inserted on a fresh child's queue, then saved through the main context.
void writeBlock(const CoreDataStack& stack, const std::function<void(ManagedObjectContext&)>& fill) {
  const auto child = stack.generatePrivateContext();
  child->performAndWait([&child, &fill] { fill(*child); });
  stack.saveConcurrentContextAndWait(child);
}

// Ledgr's and Billr's organisations and their modules share one shape.
void insertAccountingOrgs(ManagedObjectContext& context, const std::vector<searchclient::AccountingOrg>& orgs,
                          const char* orgEntity, const char* moduleEntity, std::int64_t kuid) {
  for (std::size_t index = 0; index < orgs.size(); ++index) {
    const auto& org = orgs[index];
    StoreRow::insert(context, orgEntity,
                     {{"org_id", org.orgID}, {"display_order", order(index)}, {"org_name", org.orgName},
                      {"account_kuid", kuid}});
    for (std::size_t moduleIndex = 0; moduleIndex < org.supportedModules.size(); ++moduleIndex) {
      const auto module = org.supportedModules[moduleIndex];
      StoreRow::insert(context, moduleEntity,
                       {{"org_id", org.orgID},
                        {"display_order", order(moduleIndex)},
                        {"module_id", searchclient::getModuleID(module)},
                        {"module_name", std::string(searchclient::getModuleName(module))},
                        {"account_kuid", kuid}});
    }
  }
}

void insertQuillo(ManagedObjectContext& context, const searchclient::QuilloWidgetData& data, std::int64_t kuid) {
  for (std::size_t index = 0; index < data.quilloAccounts.size(); ++index) {
    const auto& account = data.quilloAccounts[index];
    StoreRow::insert(context, "QuilloAccounts",
                     {{"account_id", account.accountID},
                      {"display_order", order(index)},
                      {"account_type", std::int64_t{account.accountType}},
                      {"display_name", account.displayName},
                      {"email_address", account.email},
                      {"is_default", account.isDefault},
                      {"account_kuid", kuid}});
    for (const auto& folder : account.mailFolders) {
      StoreRow::insert(context, "QuilloAcntFolders",
                       {{"folder_id", folder.folderID}, {"folder_name", folder.folderName},
                        {"account_id", account.accountID}});
    }
    for (const auto& tag : account.mailTags) {
      StoreRow::insert(context, "QuilloAcntTags",
                       {{"tag_id", tag.tagID}, {"tag_name", tag.tagName}, {"tag_color", tag.tagColorCode},
                        {"account_id", account.accountID}});
    }
  }
}

void insertRereverov(ManagedObjectContext& context, const searchclient::RereverovWidgetData& data,
                     std::int64_t kuid) {
  for (std::size_t index = 0; index < data.organizations.size(); ++index) {
    const auto& org = data.organizations[index];
    StoreRow::insert(context, "RereverovOrgs",
                     {{"rereverov_org_id", org.orgId}, {"rereverov_org_name", org.orgName},
                      {"display_order", order(index)}, {"account_kuid", kuid}});
    for (std::size_t moduleIndex = 0; moduleIndex < org.rereverovModules.size(); ++moduleIndex) {
      const auto& module = org.rereverovModules[moduleIndex];
      StoreRow::insert(context, "RereverovModules",
                       {{"rereverov_org_id", org.orgId},
                        {"display_order", order(moduleIndex)},
                        {"rereverov_id", module.rereverovID},
                        {"rereverov_name", module.rereverovName},
                        {"account_kuid", kuid}});
    }
  }
}

void insertHelpa(ManagedObjectContext& context, const searchclient::HelpaWidgetData& data, std::int64_t kuid) {
  for (std::size_t index = 0; index < data.helpaPortals.size(); ++index) {
    const auto& portal = data.helpaPortals[index];
    StoreRow::insert(context, "HelpaPortals",
                     {{"portal_id", portal.portalID}, {"display_order", order(index)},
                      {"portal_name", portal.portalName}, {"is_default", portal.isDefault}, {"account_kuid", kuid}});
    for (const auto& department : portal.helpaDepartments) {
      StoreRow::insert(context, "HelpaDepartments",
                       {{"dept_id", department.departmentID}, {"dept_name", department.departmentName},
                        {"is_default", department.isDefault}, {"portal_id", portal.portalID}});
    }
    for (const auto& module : portal.helpaModules) {
      StoreRow::insert(context, "HelpaModules",
                       {{"module_id", std::int64_t{module.moduleID}}, {"module_name", module.moduleName},
                        {"portal_id", portal.portalID}});
    }
  }
}

void insertVaulto(ManagedObjectContext& context, const searchclient::VaultoWidgetData& data, std::int64_t kuid) {
  const auto edition = static_cast<std::int64_t>(data.edition);
  for (std::size_t index = 0; index < data.teams.size(); ++index) {
    const auto& team = data.teams[index];
    StoreRow::insert(context, "VaultoTeams",
                     {{"team_id", team.id}, {"display_order", order(index)}, {"team_name", team.name},
                      {"isdefault", team.isDefault}, {"edition", edition}, {"account_kuid", kuid}});
    for (std::size_t folderIndex = 0; folderIndex < team.folders.size(); ++folderIndex) {
      const auto& folder = team.folders[folderIndex];
      StoreRow::insert(context, "VaultoFolders",
                       {{"folder_id", folder.id}, {"display_order", order(folderIndex)},
                        {"folder_name", folder.name}, {"team_id", team.id}, {"account_kuid", kuid}});
    }
  }
}

// The plain lists: one row per item, in reply order.
template <class Item>
void insertEach(ManagedObjectContext& context, const std::vector<Item>& items, const char* entity,
                const std::function<Values(const Item&, std::int64_t)>& valuesOf) {
  for (std::size_t index = 0; index < items.size(); ++index) {
    StoreRow::insert(context, entity, valuesOf(items[index], order(index)));
  }
}

}  // namespace

void WidgetDataWriter::write(const searchclient::WidgetDataResponse& reply, const CoreDataStack& stack) {
  const auto& account = *reply.userAccount;
  const auto kuid = account.accountKUID;
  writeBlock(stack, [&](ManagedObjectContext& context) {
    StoreRow::insert(context, "UserAccounts",
                     {{"kuid", kuid},
                      {"email", account.email},
                      {"koid", account.accountKOID},
                      {"display_name", account.displayName},
                      {"first_name", account.firstName},
                      {"last_name", account.lastName},
                      {"gender", account.genderCode},
                      {"country", account.countryCode},
                      {"timezone", account.timezone},
                      {"language", account.preferredLangCode}});
    for (const auto& service : reply.accessibleServices.value_or(std::vector<std::string>())) {
      StoreRow::insert(context, "UserApps",
                       {{"service_name", service}, {"display_name", service}, {"is_supported", true},
                        {"is_enabled", true}, {"account_kuid", kuid}});
    }
  });
  const auto blockOf = [&stack](const auto& data, const std::function<void(ManagedObjectContext&)>& fill) {
    if (data) writeBlock(stack, fill);
  };
  blockOf(reply.quilloWidgetData, [&](auto& context) { insertQuillo(context, *reply.quilloWidgetData, kuid); });
  blockOf(reply.salixWidgetData, [&](auto& context) {
    insertEach<searchclient::SalixModule>(context, reply.salixWidgetData->salixModules, "SalixModules",
                                          [kuid](const auto& module, std::int64_t) -> Values {
                                            return {{"module_id", module.moduleID},
                                                    {"module_name", module.moduleName},
                                                    {"module_display_name", module.moduleDisplayName},
                                                    {"module_query_name", module.moduleQueryName},
                                                    {"account_kuid", kuid}};
                                          });
  });
  blockOf(reply.triboWidgetData, [&](auto& context) {
    insertEach<searchclient::TriboNetwork>(context, reply.triboWidgetData->triboNetworks, "TriboPortals",
                                           [kuid](const auto& network, std::int64_t index) -> Values {
                                             return {{"portal_id", network.networkID},
                                                     {"display_order", index},
                                                     {"portal_name", network.networkName},
                                                     {"is_default", network.isDefault.value_or(false)},
                                                     {"account_kuid", kuid}};
                                           });
  });
  blockOf(reply.rereverovWidgetData,
          [&](auto& context) { insertRereverov(context, *reply.rereverovWidgetData, kuid); });
  blockOf(reply.helpaWidgetData, [&](auto& context) { insertHelpa(context, *reply.helpaWidgetData, kuid); });
  blockOf(reply.lorraWidgetData, [&](auto& context) {
    insertEach<searchclient::LorraPortal>(
        context, reply.lorraWidgetData->lorraPortals, "UserLorras",
        [kuid](const auto& portal, std::int64_t index) -> Values {
          return {{"lorra_id", portal.wikiID},
                  {"display_order", index},
                  {"lorra_type", std::int64_t{portal.wikiPortalType == searchclient::LorraPortalType::SUBSCRIBED}},
                  {"lorra_name", portal.wikiName},
                  {"is_default", portal.isDefault},
                  {"account_kuid", kuid}};
        });
  });
  blockOf(reply.chartrWidgetData, [&](auto& context) {
    insertEach<searchclient::ChartrWorkspace>(context, reply.chartrWidgetData->chartrWorkspaces, "ChartrWorkspaces",
                                              [kuid](const auto& workspace, std::int64_t index) -> Values {
                                                return {{"workspace_id", workspace.workspaceID},
                                                        {"display_order", index},
                                                        {"workspace_name", workspace.workspaceName},
                                                        {"workspace_type",
                                                         static_cast<std::int64_t>(workspace.workspaceType)},
                                                        {"is_default", workspace.isDefault},
                                                        {"account_kuid", kuid}};
                                              });
  });
  blockOf(reply.webSiteWidgetData, [&](auto& context) {
    insertEach<searchclient::WebSiteService>(context, reply.webSiteWidgetData->services, "HelpPageServices",
                                             [](const auto& service, std::int64_t) -> Values {
                                               return {{"service_key", service.serverName},
                                                       {"service_name", service.displayName}};
                                             });
  });
  blockOf(reply.staffaWidgetData, [&](auto& context) {
    insertEach<searchclient::StaffaDepartment>(context, reply.staffaWidgetData->departments, "StaffaDepartments",
                                               [kuid](const auto& department, std::int64_t) -> Values {
                                                 return {{"account_kuid", kuid},
                                                         {"department_id", department.deptID},
                                                         {"department_name", department.deptName}};
                                               });
  });
  blockOf(reply.blastrWidgetData, [&](auto& context) {
    insertEach<searchclient::BlastrModuleType>(context, reply.blastrWidgetData->modules, "BlastrModules",
                                               [kuid](const auto& module, std::int64_t index) -> Values {
                                                 return {{"module_id", searchclient::getModuleID(module)},
                                                         {"display_order", index},
                                                         {"module_name",
                                                          std::string(searchclient::getModuleName(module))},
                                                         {"account_kuid", kuid}};
                                               });
  });
  blockOf(reply.ledgrWidgetData, [&](auto& context) {
    insertAccountingOrgs(context, reply.ledgrWidgetData->organizations, "LedgrOrgs", "LedgrOrgModules", kuid);
  });
  blockOf(reply.vaultoWidgetData, [&](auto& context) { insertVaulto(context, *reply.vaultoWidgetData, kuid); });
  blockOf(reply.billrWidgetData, [&](auto& context) {
    insertAccountingOrgs(context, reply.billrWidgetData->organizations, "BillrOrgs", "BillrOrgModules", kuid);
  });
}

}  // namespace searchkit
