/*
 * Answers a request for the options under one choice from the store, and turns to the search
 * server only when the store has no rows for it. The public methods describe their list in an
 * OptionList and hand it to fetchOrDownload, which does the rest. A downloaded reply is inserted
 * into the main context, saved and then read back, so both paths give the completion rows found by
 * the same query.
 */
#include "search_ui/DataStore/CoreDataQueryUtil.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_client/WidgetData/WidgetDataAPI.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::FetchRequest;
using platform::objectstore::ManagedObjectContext;
using platform::objectstore::Predicate;
using Params = searchclient::WidgetDataRequestParams;
using Action = Params::ServiceDataActionName;

constexpr const char* kErrorDomain = "CoreDataQueryUtil";
// One code serves store and request failures alike; only the description tells them apart.
constexpr std::int64_t kStoreFailed = 1;

platform::Error storeFailure(const std::string& description) {
  return platform::Error::withDescription(kErrorDomain, kStoreFailed, description);
}

// One option list: its entity, the attribute naming the choice, the request that fetches it and
// how a reply's items become rows.
struct OptionList {
  const char* entity;
  const char* keyAttribute;
  std::shared_ptr<Params> request;
  std::function<void(const searchclient::ServiceDataResponse&, ManagedObjectContext&)> insertRows;
};

// The stored rows of the key, or the error of a store that cannot be read.
std::pair<std::optional<CoreDataQueryUtil::Rows>, std::optional<platform::Error>> storedRows(
    const std::shared_ptr<const CoreDataStack>& stack, const char* entity, const char* keyAttribute,
    std::int64_t key) {
  FetchRequest request{entity};
  request.predicate = Predicate::equal(keyAttribute, key);
  auto rows = stack->context()->fetch(request);
  // A failed fetch stays distinct from an empty result: no rows and an error here, an empty list
  // and no error below.
  if (!rows) return {std::nullopt, storeFailure(std::string("Cannot read ") + entity)};
  return {std::move(rows), std::nullopt};
}

void fetchOrDownload(std::int64_t key, OptionList list, CoreDataQueryUtil::Completion completion) {
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  if (!stack) return completion(std::nullopt, storeFailure("The store is not open"));
  auto [stored, failure] = storedRows(stack, list.entity, list.keyAttribute, key);
  // Only a successful read that found nothing goes on to the server. Three stored rows, say, are
  // handed over as they are, with no request and no check of their age; a failed read ends here
  // with its error.
  if (!stored || !stored->empty()) return completion(std::move(stored), std::move(failure));
  // The user is noted before the request leaves, so that the reply can be checked against whoever
  // is signed in when it arrives.
  searchclient::KeloSearchClientKit::sharedInstance()->getWidgetDataAPI()->fetchWidgetData(
      list.request, [stack, key, list, completion = std::move(completion), user = RequestUser::current()](
                        std::shared_ptr<searchclient::WidgetDataResponse> response,
                        std::optional<searchclient::WidgetDataError> error) {
        // The stack's context belongs to the main queue, so the inserts, the save and the read
        // back run there, whatever queue brings the reply.
        performUIUpdatesOnMain([stack, key, list, completion, user, response, error] {
          // The tables hold the signed-in user's data alone: another user's answer is not stored.
          if (!user.isStillCurrent()) return;
          if (!response) {
            return completion(std::nullopt, platform::Error::withDescription(
                                                kErrorDomain, kStoreFailed,
                                                error ? error->getErrorCause() : "The request failed"));
          }
          // A reply without service data adds no rows, yet the read below still runs and can give
          // an empty list without an error. While nothing is stored for the key, a later call asks
          // the server again.
          if (response->serviceDataResponse) {
            list.insertRows(*response->serviceDataResponse, *stack->context());
            // No result comes back from the save: a failure goes to the log and the host's error
            // listener, and the completion gets what the read below finds.
            stack->saveContext();
          }
          // Answered as the store path answers: what the store holds for the key now.
          auto [rows, readFailure] = storedRows(stack, list.entity, list.keyAttribute, key);
          completion(std::move(rows), std::move(readFailure));
        });
      });
}

std::shared_ptr<Params> quilloRequest(std::int64_t accountID, Action action) {
  Params::QuilloServiceDataRequestParamsBuilder builder;
  builder.setQuilloAccID(accountID);
  builder.setServiceName(searchclient::KSClientServiceNameConstants::Quillo).setAction(action);
  return builder.build();
}

}  // namespace

void CoreDataQueryUtil::fetchHelpaModulesForPortal(std::int64_t portalID,
                                                   Completion completionHandlerForCoreData) {
  Params::HelpaServiceDataRequestParamsBuilder builder;
  builder.setHelpaPortalID(portalID);
  builder.setServiceName(searchclient::KSClientServiceNameConstants::Helpa)
      .setAction(Action::FetchHelpaModuleDetails);
  // The attribute named here must be the one HelpaModules::make fills with the portal, because the
  // reads before the request and after the save both filter on it.
  fetchOrDownload(portalID,
                  {HelpaModules::kEntityName, "portal_id", builder.build(),
                   [portalID](const searchclient::ServiceDataResponse& reply, ManagedObjectContext& context) {
                     for (const auto& module : reply.helpaModules) {
                       HelpaModules::make(module.moduleID, module.moduleName, portalID, context);
                     }
                   }},
                  std::move(completionHandlerForCoreData));
}

void CoreDataQueryUtil::fetchQuilloFoldersForAccount(std::int64_t mailAccountID, const std::string&,
                                                     Completion completionHandlerForCoreData) {
  fetchOrDownload(
      mailAccountID,
      {QuilloAcntFolders::kEntityName, "account_id",
       quilloRequest(mailAccountID, Action::FetchMailFolderDetails),
       [mailAccountID](const searchclient::ServiceDataResponse& reply, ManagedObjectContext& context) {
         // The account comes from the call, not from the reply, so the rows land under the key
         // that the read back uses. A null from make is ignored and the loop goes on.
         for (const auto& folder : reply.quilloFolders) {
           QuilloAcntFolders::make(folder.folderID, folder.folderName, mailAccountID, context);
         }
       }},
      std::move(completionHandlerForCoreData));
}

void CoreDataQueryUtil::fetchQuilloTagsForAccount(std::int64_t mailAccountID, const std::string&,
                                                  Completion completionHandlerForCoreData) {
  // Folders use the same key attribute; the entity name keeps the two lists apart, so stored
  // folders do not stop the labels of that account from being downloaded.
  fetchOrDownload(
      mailAccountID,
      {QuilloAcntTags::kEntityName, "account_id", quilloRequest(mailAccountID, Action::FetchMailLabelDetails),
       [mailAccountID](const searchclient::ServiceDataResponse& reply, ManagedObjectContext& context) {
         for (const auto& tag : reply.quilloTags) {
           QuilloAcntTags::make(tag.tagID, tag.tagName, mailAccountID, tag.tagColorCode, context);
         }
       }},
      std::move(completionHandlerForCoreData));
}

}  // namespace searchkit
