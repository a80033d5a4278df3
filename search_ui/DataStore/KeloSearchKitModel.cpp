/*
 * Loads the store's model from the framework bundle and ties its entities to the C++ classes of
 * their rows. The file is found, read and parsed in turn: a missing or unparsable one ends the
 * process, while one that exists but cannot be read gives nullopt, which CoreDataStack::make
 * passes on. The parsed entities are then matched by name against a fixed table, and a match
 * receives the factory of its class.
 */
#include "search_ui/DataStore/KeloSearchKitModel.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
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
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserAccounts.h"
#include "search_ui/DataStore/UserApps.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using EntityClass =
    std::pair<const char*, std::function<std::shared_ptr<platform::objectstore::ManagedObject>()>>;

template <class Entity>
EntityClass classOf() {
  // The factory needs no capture, as the template fixes the type; it hands out the new object as
  // its ManagedObject base.
  return {Entity::kEntityName, [] { return std::make_shared<Entity>(); }};
}

// The framework cannot run without its model: a packaging fault, never a state of the device.
[[noreturn]] void stop(const std::string& message) {
  // The message goes out both ways before abort, which runs no destructors or exit handlers.
  SearchKitLogger::errorLog(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

}  // namespace

std::optional<platform::objectstore::ObjectModel> keloSearchKitModel(const std::string& modelName) {
  const auto url = KeloSearchKit::frameworkBundle().pathForResource(modelName, kModelExtension);
  if (!url) stop("Unable to find " + modelName + "in the framework bundle");
  const auto text = platform::AtomicFile::read(*url, platform::AtomicFile::kDocumentBytes);
  // Only an existing file that gave no text returns here. A missing one falls through without
  // text, becomes an empty model below and stops the process.
  if (!text && !platform::AtomicFile::isMissing(*url)) {
    SearchKitLogger::errorLog("The store model " + url->string() + " cannot be read now");
    return std::nullopt;
  }
  auto model = text ? platform::objectstore::ObjectModel::parse(*text) : std::nullopt;
  if (!model) stop("unable to create a model from " + url->string());
  // Built once, on the first call that gets this far, and reused by later ones. A new entity class
  // must be added here to receive its factory.
  static const EntityClass kClasses[] = {
      classOf<UserAccounts>(),      classOf<UserApps>(),         classOf<QuilloAccounts>(),
      classOf<QuilloAcntFolders>(), classOf<QuilloAcntTags>(),   classOf<SalixModules>(),
      classOf<TriboPortals>(),      classOf<RereverovOrgs>(),    classOf<RereverovModules>(),
      classOf<HelpaPortals>(),      classOf<HelpaDepartments>(), classOf<HelpaModules>(),
      classOf<UserLorras>(),        classOf<ChartrWorkspaces>(), classOf<HelpPageServices>(),
      classOf<StaffaDepartments>(), classOf<BlastrModules>(),    classOf<LedgrOrgs>(),
      classOf<LedgrOrgModules>(),   classOf<VaultoTeams>(),      classOf<VaultoFolders>(),
      classOf<BillrOrgs>(),         classOf<BillrOrgModules>(),  classOf<UserContacts>(),
      classOf<SavedSearches>(),     classOf<SearchHistory>()};
  for (auto& entity : model->entities) {
    for (const auto& [name, make] : kClasses) {
      // An entity whose name is not in the table keeps the make it was parsed with, and a class
      // without an entity is passed over; neither case is reported.
      if (entity.name == name) entity.make = make;
    }
  }
  return model;
}

}  // namespace searchkit
