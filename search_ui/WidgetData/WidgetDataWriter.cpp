/*
 * Copies one decoded reply from memory into rows of the local object store, turning each list in
 * the reply into calls of the matching table's make. A single kuid, read from the reply's account,
 * is handed down to the helpers and stamped on the top-level rows, help pages excepted, to tie
 * them to their owner. Nested rows are tied to their parent by the parent's id, passed as a plain
 * value. The insert helpers just create rows in the context they are given; saving is left to
 * writeBlock, which lets a filling function run to its end first.
 */
#include "search_ui/WidgetData/WidgetDataWriter.h"

#include <functional>
#include <string>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpPageServices.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/SalixModules.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserAccounts.h"
#include "search_ui/DataStore/UserApps.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"

namespace searchkit {
namespace {

using platform::objectstore::ManagedObjectContext;

// The place of an item in its downloaded list, from 0.
std::int32_t order(std::size_t index) { return static_cast<std::int32_t>(index); }

// One block: its rows inserted on a fresh child's queue, then saved through the main context.
void writeBlock(const CoreDataStack& stack, const std::function<void(ManagedObjectContext&)>& fill) {
  // A new context for each call keeps the unsaved rows of one block apart from those of the next,
  // so the save below carries what this fill made and nothing else.
  const auto child = stack.generatePrivateContext();
  // Rows are made on the context's own queue. Because the call waits, child and fill can be
  // captured by reference; if it returned early, both could be gone before the rows were made.
  child->performAndWait([&child, &fill] { fill(*child); });
  // Must come after the wait above: a row inserted after this save would stay behind in the child
  // context.
  stack.saveConcurrentContextAndWait(child);
}

// Ledgr's and Billr's organisations and their modules share one shape.
template <class Org, class OrgModule>
void insertAccountingOrgs(ManagedObjectContext& context, const std::vector<searchclient::AccountingOrg>& orgs,
                          std::int64_t kuid) {
  // Positions follow the reply, and the inner count starts again for each organisation. Two
  // organisations with two modules each give organisation rows 0 and 1 but module rows 0, 1, 0, 1,
  // so a module's position has meaning only together with its orgID. An organisation without
  // modules still gets its own row.
  for (std::size_t index = 0; index < orgs.size(); ++index) {
    const auto& org = orgs[index];
    Org::make(org.orgID, order(index), org.orgName, false, kuid, context);
    for (std::size_t moduleIndex = 0; moduleIndex < org.supportedModules.size(); ++moduleIndex) {
      const auto module = org.supportedModules[moduleIndex];
      // The list holds bare module values, so both the id and the name are looked up from the same
      // value.
      OrgModule::make(org.orgID, order(moduleIndex), searchclient::getModuleID(module),
                      std::string(searchclient::getModuleName(module)), false, kuid, context);
    }
  }
}

// Account rows carry the kuid and a position. Their folders and tags carry neither: they are
// reached through the accountID alone, and the order they had in the reply is not passed on.
void insertQuillo(ManagedObjectContext& context, const searchclient::QuilloWidgetData& data,
                  std::int64_t kuid) {
  for (std::size_t index = 0; index < data.quilloAccounts.size(); ++index) {
    const auto& account = data.quilloAccounts[index];
    QuilloAccounts::make(account.accountID, order(index), account.accountType, account.displayName,
                         account.email, account.isDefault, kuid, context);
    for (const auto& folder : account.mailFolders) {
      QuilloAcntFolders::make(folder.folderID, folder.folderName, account.accountID, context);
    }
    for (const auto& tag : account.mailTags) {
      QuilloAcntTags::make(tag.tagID, tag.tagName, account.accountID, tag.tagColorCode, context);
    }
  }
}

// Unlike the Ledgr and Billr modules, these arrive with their own id and name, so nothing is
// looked up. The module position restarts at 0 in each organisation.
void insertRereverov(ManagedObjectContext& context, const searchclient::RereverovWidgetData& data,
                     std::int64_t kuid) {
  for (std::size_t index = 0; index < data.organizations.size(); ++index) {
    const auto& org = data.organizations[index];
    RereverovOrgs::make(org.orgId, order(index), org.orgName, kuid, context);
    for (std::size_t moduleIndex = 0; moduleIndex < org.rereverovModules.size(); ++moduleIndex) {
      const auto& module = org.rereverovModules[moduleIndex];
      RereverovModules::make(org.orgId, order(moduleIndex), module.rereverovID, module.rereverovName, kuid,
                             context);
    }
  }
}

// A portal's departments and modules are two separate lists that share the portalID as their link.
// Neither gets a position or the kuid, so finding a user's departments means going through the
// portal rows.
void insertHelpa(ManagedObjectContext& context, const searchclient::HelpaWidgetData& data,
                 std::int64_t kuid) {
  for (std::size_t index = 0; index < data.helpaPortals.size(); ++index) {
    const auto& portal = data.helpaPortals[index];
    HelpaPortals::make(portal.portalID, order(index), portal.portalName, portal.isDefault, kuid, context);
    for (const auto& department : portal.helpaDepartments) {
      HelpaDepartments::make(department.departmentID, department.departmentName, department.isDefault,
                             portal.portalID, context);
    }
    for (const auto& module : portal.helpaModules) {
      HelpaModules::make(module.moduleID, module.moduleName, portal.portalID, context);
    }
  }
}

void insertVaulto(ManagedObjectContext& context, const searchclient::VaultoWidgetData& data,
                  std::int64_t kuid) {
  // The reply states one edition for the whole block, and it is repeated as a number on each team
  // row. With no teams in the reply, the edition is not stored at all.
  const auto edition = static_cast<std::int32_t>(data.edition);
  for (std::size_t index = 0; index < data.teams.size(); ++index) {
    const auto& team = data.teams[index];
    VaultoTeams::make(team.id, order(index), team.name, team.isDefault, edition, kuid, context);
    // Folders keep their place within their team, starting again from 0, and hold the kuid as well
    // as the team's id.
    for (std::size_t folderIndex = 0; folderIndex < team.folders.size(); ++folderIndex) {
      const auto& folder = team.folders[folderIndex];
      VaultoFolders::make(folder.id, order(folderIndex), folder.name, team.id, kuid, context);
    }
  }
}

// The plain lists: one row per item, with its place in the reply.
template <class Item>
void insertEach(const std::vector<Item>& items,
                const std::function<void(const Item&, std::int32_t)>& insert) {
  // The callback is a std::function, from which a lambda's item type cannot be deduced, so callers
  // name Item themselves, as in insertEach<searchclient::SalixModule>. The index is always passed,
  // and tables without a position ignore it.
  for (std::size_t index = 0; index < items.size(); ++index) insert(items[index], order(index));
}

}  // namespace

void WidgetDataWriter::write(const searchclient::WidgetDataResponse& reply, const CoreDataStack& stack) {
  // The account is the one part of the reply that must be present, as it is read without a check
  // and its kuid is needed by the blocks below.
  const auto& account = *reply.userAccount;
  const auto kuid = account.accountKUID;
  writeBlock(stack, [&](ManagedObjectContext& context) {
    UserAccounts::make(kuid, account.email, account.accountKOID, account.displayName, account.firstName,
                       account.lastName, account.genderCode, account.countryCode, account.timezone,
                       account.preferredLangCode, context);
    // A missing service list counts as an empty one: the account row is still written and saved,
    // with no service rows beside it.
    for (const auto& service : reply.accessibleServices.value_or(std::vector<std::string>())) {
      // The reply has one string per service, which fills both of the first two arguments.
      UserApps::make(service, service, true, true, kuid, context);
    }
  });
  // Tests just for presence: a block that is present with an empty list still goes through a
  // context and a save. The fill reads the same field of the reply again with *, so the field
  // given here and the one used inside the fill must be the same.
  const auto blockOf = [&stack](const auto& data, const std::function<void(ManagedObjectContext&)>& fill) {
    if (data) writeBlock(stack, fill);
  };
  blockOf(reply.quilloWidgetData,
          [&](auto& context) { insertQuillo(context, *reply.quilloWidgetData, kuid); });
  blockOf(reply.salixWidgetData, [&](auto& context) {
    insertEach<searchclient::SalixModule>(
        reply.salixWidgetData->salixModules, [&](const auto& module, std::int32_t) {
          SalixModules::make(module.moduleID, module.moduleName, module.moduleQueryName,
                             module.moduleDisplayName, kuid, context);
        });
  });
  blockOf(reply.triboWidgetData, [&](auto& context) {
    insertEach<searchclient::TriboNetwork>(
        reply.triboWidgetData->triboNetworks, [&](const auto& network, std::int32_t index) {
          // The default flag may be missing for a network, which is taken as not default.
          TriboPortals::make(network.networkID, index, network.networkName, network.isDefault.value_or(false),
                             kuid, context);
        });
  });
  blockOf(reply.rereverovWidgetData,
          [&](auto& context) { insertRereverov(context, *reply.rereverovWidgetData, kuid); });
  blockOf(reply.helpaWidgetData, [&](auto& context) { insertHelpa(context, *reply.helpaWidgetData, kuid); });
  blockOf(reply.lorraWidgetData, [&](auto& context) {
    insertEach<searchclient::LorraPortal>(
        reply.lorraWidgetData->lorraPortals, [&](const auto& portal, std::int32_t index) {
          // The portal type is narrowed to a yes or no: SUBSCRIBED is stored as 1 and any other
          // type as 0.
          const auto subscribed = portal.wikiPortalType == searchclient::LorraPortalType::SUBSCRIBED;
          UserLorras::make(portal.wikiID, index, static_cast<std::int16_t>(subscribed), portal.wikiName,
                           portal.isDefault, kuid, context);
        });
  });
  blockOf(reply.chartrWidgetData, [&](auto& context) {
    insertEach<searchclient::ChartrWorkspace>(
        reply.chartrWidgetData->chartrWorkspaces, [&](const auto& workspace, std::int32_t index) {
          ChartrWorkspaces::make(workspace.workspaceID, index, workspace.workspaceName,
                                 static_cast<std::int16_t>(workspace.workspaceType), workspace.isDefault,
                                 kuid, context);
        });
  });
  blockOf(reply.webSiteWidgetData, [&](auto& context) {
    insertEach<searchclient::WebSiteService>(
        reply.webSiteWidgetData->services, [&](const auto& service, std::int32_t) {
          // These rows get neither the kuid nor a position, so nothing in them tells which account
          // they came with.
          HelpPageServices::make(service.serverName, service.displayName, context);
        });
  });
  blockOf(reply.staffaWidgetData, [&](auto& context) {
    insertEach<searchclient::StaffaDepartment>(
        reply.staffaWidgetData->departments, [&](const auto& department, std::int32_t) {
          StaffaDepartments::make(kuid, department.deptID, department.deptName, context);
        });
  });
  blockOf(reply.blastrWidgetData, [&](auto& context) {
    insertEach<searchclient::BlastrModuleType>(
        reply.blastrWidgetData->modules, [&](const auto& module, std::int32_t index) {
          // The items are module values rather than records, so id and name are both derived from
          // the value, as for the Ledgr modules.
          BlastrModules::make(searchclient::getModuleID(module), index,
                              std::string(searchclient::getModuleName(module)), false, kuid, context);
        });
  });
  blockOf(reply.ledgrWidgetData, [&](auto& context) {
    // The two table types cannot be deduced from the arguments, so they are named here. They must
    // belong together, or organisations would land in one service's table and their modules in the
    // other's.
    insertAccountingOrgs<LedgrOrgs, LedgrOrgModules>(context, reply.ledgrWidgetData->organizations, kuid);
  });
  blockOf(reply.vaultoWidgetData,
          [&](auto& context) { insertVaulto(context, *reply.vaultoWidgetData, kuid); });
  blockOf(reply.billrWidgetData, [&](auto& context) {
    insertAccountingOrgs<BillrOrgs, BillrOrgModules>(context, reply.billrWidgetData->organizations, kuid);
  });
}

}  // namespace searchkit
