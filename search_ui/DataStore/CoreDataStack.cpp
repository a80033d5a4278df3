#include "search_ui/DataStore/CoreDataStack.h"

#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/StoreFileCheck.h"
#include "search_ui/DataStore/KeloSearchKitModel.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::ConcurrencyType;
using platform::objectstore::ManagedObjectContext;
using platform::objectstore::PersistentStore;

constexpr const char* kSaveFailed = "Error while saving widgetData in core data";

void tellSaveFailed(const platform::Error& error) {
  SearchKitLogger::errorLog(kSaveFailed, error);
  if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->failedToPersistDatabase();
}

void tellReadFailed() {
  if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->failedToReadDatabase();
  SearchKitLogger::errorLog("Autosaving");
}

// On the child's queue: the child into the main context, then the main context into the file.
void saveChildThenMain(const std::shared_ptr<ManagedObjectContext>& child,
                       const std::shared_ptr<ManagedObjectContext>& main) {
  if (!child->hasChanges()) return;
  if (const auto error = child->save()) return tellSaveFailed(*error);
  main->performAndWait([&main] {
    if (!main->hasChanges()) return;
    if (const auto error = main->save()) tellSaveFailed(*error);
  });
}

}  // namespace

CoreDataStack::CoreDataStack(std::filesystem::path dbURL, std::shared_ptr<ManagedObjectContext> context)
    : dbURL_(std::move(dbURL)),
      context_(std::move(context)),
      writeChain_(platform::DispatchQueue::makeSerial("search kit store writes")) {}

std::optional<CoreDataStack> CoreDataStack::make(const std::string& modelName) {
  auto model = keloSearchKitModel(modelName);
  if (!model) return std::nullopt;
  const auto documents = platform::DeviceDirectory::documentsIfAvailable();
  if (!documents) {
    SearchKitLogger::errorLog("Autosaving");
    return std::nullopt;
  }
  auto dbURL = *documents / kStoreFileName;
  // Checked before the store opens it: every read and write would fail on a damaged file, launch
  // after launch. It is set aside, beside itself for a rescue by hand, and a fresh store takes its
  // place, which the account's data must fill again. The flags that vouch for its rows go first:
  // cut short after the move, the next launch would find a file without damage and believe them.
  std::shared_ptr<PersistentStore> store;
  if (platform::objectstore::StoreFileCheck::isDamaged(dbURL)) {
    tellReadFailed();
    UserPrefManager::forgetCompletedDownloadsOfEveryUser();
    if (platform::UnreadableFile::setAsideDatabase(dbURL)) store = PersistentStore::open(dbURL, *model);
  } else {
    store = PersistentStore::open(dbURL, *model);
    if (!store) tellReadFailed();
  }
  if (!store) {
    return CoreDataStack(std::move(dbURL), ManagedObjectContext::makeWithoutStore(ConcurrencyType::mainQueue, std::move(*model)));
  }
  return CoreDataStack(std::move(dbURL), ManagedObjectContext::make(ConcurrencyType::mainQueue, std::move(store)));
}

void CoreDataStack::saveContext() const {
  context_->performAndWait([context = context_] {
    if (!context->hasChanges()) return;
    if (const auto error = context->save()) tellSaveFailed(*error);
  });
}

std::shared_ptr<ManagedObjectContext> CoreDataStack::generatePrivateContext() const {
  return ManagedObjectContext::makeChild(ConcurrencyType::privateQueue, context_);
}

void CoreDataStack::saveConcurrentContext(std::shared_ptr<ManagedObjectContext> privateContext) const {
  privateContext->perform([privateContext, main = context_] { saveChildThenMain(privateContext, main); });
}

void CoreDataStack::saveConcurrentContextAndWait(const std::shared_ptr<ManagedObjectContext>& privateContext) const {
  privateContext->performAndWait([&privateContext, this] { saveChildThenMain(privateContext, context_); });
}

void CoreDataStack::enqueueWrite(std::function<void()> work) const { writeChain_->async(std::move(work)); }

}  // namespace searchkit
