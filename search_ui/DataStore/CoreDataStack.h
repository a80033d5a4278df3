#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>


namespace platform {
class DispatchQueue;
}
namespace platform::objectstore {
class ManagedObjectContext;
class PersistentStore;
}  // namespace platform::objectstore

namespace searchkit {

// The framework's store: one file in Documents, its main-queue context for the screens, and
// private child contexts for background writers. Copies share the same context. Failures are
// logged and told to the host's error listener, never returned.
class CoreDataStack {
 public:
  static constexpr const char* kStoreFileName = "KeloSearchKit_Model.sqlite";
  static constexpr const char* kModelName = "KeloSearchKitModel";

  // The model of the framework bundle (a model it does not ship stops the process) over the file
  // in Documents. None, told to no listener, without a Documents folder or while the model cannot
  // be read now. A file that cannot be opened gives a stack without a store, whose saves fail.
  static std::optional<CoreDataStack> make(const std::string& modelName);

  const std::shared_ptr<platform::objectstore::ManagedObjectContext>& context() const { return context_; }
  const std::filesystem::path& dbURL() const { return dbURL_; }

  // Saves the main context, when changed, on the main queue and waits.
  void saveContext() const;
  std::shared_ptr<platform::objectstore::ManagedObjectContext> generatePrivateContext() const;
  // Saves the child on its queue, then the main context on the main queue; returns at once. Never
  // wait on the main queue for it.
  void saveConcurrentContext(std::shared_ptr<platform::objectstore::ManagedObjectContext> privateContext) const;
  // The same save, finished before it returns: for the write chain, never on the main queue.
  void saveConcurrentContextAndWait(
      const std::shared_ptr<platform::objectstore::ManagedObjectContext>& privateContext) const;
  // Runs `work` off the main queue after every write queued before it, so that a wipe cannot
  // overtake the saves of the rows it should wipe. Copies share one chain.
  void enqueueWrite(std::function<void()> work) const;

 private:
  CoreDataStack(std::filesystem::path dbURL, std::shared_ptr<platform::objectstore::ManagedObjectContext> context);

  std::filesystem::path dbURL_;
  std::shared_ptr<platform::objectstore::ManagedObjectContext> context_;
  std::shared_ptr<platform::DispatchQueue> writeChain_;
};

}  // namespace searchkit
