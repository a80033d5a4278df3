#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/Predicate.h"

namespace platform {
class DispatchQueue;
}

namespace platform::objectstore {

enum class ConcurrencyType { mainQueue, privateQueue };

// A scratch pad of objects over the store or over a parent context. Its objects and operations
// belong to its queue: call them inside perform or performAndWait (the main context's queue is
// the main queue). Fetches see this context's and its parents' unsaved changes (inserts, edits and
// deletes win over the stored rows); without any for the entity, the store answers the whole fetch
// in SQL. Saving a child moves its changes into the parent; saving the context over the store
// writes the file.
class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
 public:
  static std::shared_ptr<ManagedObjectContext> make(ConcurrencyType type,
                                                    std::shared_ptr<PersistentStore> store);
  // Over a model whose store could not be opened: objects can be made; fetches and
  // saves fail.
  static std::shared_ptr<ManagedObjectContext> makeWithoutStore(ConcurrencyType type, ObjectModel model);
  static std::shared_ptr<ManagedObjectContext> makeChild(ConcurrencyType type,
                                                         std::shared_ptr<ManagedObjectContext> parent);
  ~ManagedObjectContext();

  // Whether a save of this process fails, as on a full disk or a refused merge: the error to answer
  // instead of saving a context that has changes (which keeps them), or none to let it through.
  // Tests fail a child's save and not its parent's; empty lets every save through.
  using SaveFault = std::function<std::optional<Error>(const ManagedObjectContext& context)>;
  static void setSaveFault(SaveFault fault);

  // Queued on the context's queue, never inline.
  void perform(std::function<void()> block);
  // Runs on the context's queue and waits; inline when already there. A child waiting on the main
  // context needs the main queue to turn: never wait on main for a child.
  void performAndWait(const std::function<void()>& block);

  std::shared_ptr<ManagedObjectContext> parent() const { return parent_; }
  const ObjectModel& model() const;

  // A new object of the entity, as the model makes it; absent for an entity the model lacks.
  std::shared_ptr<ManagedObject> insertNewObject(const std::string& entityName);
  void deleteObject(const std::shared_ptr<ManagedObject>& object);
  // Whether a fetch of this process fails, as on a corrupt store: the error to answer, or none to
  // let it through. Tests fail one entity's reads; empty lets every fetch through.
  using FetchFault = std::function<std::optional<Error>(const FetchRequest& request)>;
  static void setFetchFault(FetchFault fault);
  // Absent when the store cannot be read or the entity is unknown; `failure`, when given, then
  // receives why.
  std::optional<std::vector<std::shared_ptr<ManagedObject>>> fetch(const FetchRequest& request,
                                                                   std::optional<Error>* failure = nullptr);
  std::optional<std::size_t> count(const FetchRequest& request);
  // The distinct values of `groupBy` among the request's matches, one dictionary per group with
  // `newestKey` holding the group's greatest value, newest group first; the request's sort is not
  // used, its limit and offset count groups.
  using Group = PersistentStore::Group;
  std::optional<std::vector<Group>> fetchGroups(const FetchRequest& request,
                                                const std::vector<std::string>& groupBy,
                                                const std::string& newestKey);
  // The answer to a dictionary request (see FetchRequest), with the failures of fetch.
  using Dictionary = std::map<std::string, Value>;
  std::optional<std::vector<Dictionary>> fetchDictionaries(const FetchRequest& request,
                                                           std::optional<Error>* failure = nullptr);
  bool hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }
  // Absent on success. Failure keeps the changes.
  std::optional<Error> save();
  // Every row of the entity, straight in the store: no context is told, objects read before read as
  // deleted, and unsaved changes stay.
  std::optional<Error> executeBatchDelete(const std::string& entityName);
  // The same for the rows that match; a predicate the store cannot say fails.
  std::optional<Error> executeBatchDelete(const std::string& entityName, const Predicate& predicate);
  // Whether a batch delete of this process fails: the error to answer instead, or none to let it
  // through. Empty lets every batch delete through.
  using BatchDeleteFault = std::function<std::optional<Error>(const std::string& entityName)>;
  static void setBatchDeleteFault(BatchDeleteFault fault);
  // Drops the unsaved inserts, deletes and edits: the objects read back as they were saved.
  void rollback();

 private:
  friend class ManagedObject;
  struct Snapshot {
    std::uint64_t objectID = 0;
    std::optional<std::int64_t> primaryKey;
    std::map<std::string, Value> values;
  };

  ManagedObjectContext(ConcurrencyType type, std::shared_ptr<PersistentStore> store,
                       std::shared_ptr<ManagedObjectContext> parent);
  std::shared_ptr<PersistentStore> rootStore() const;
  std::shared_ptr<ManagedObject> makeObject(const std::string& entityName) const;
  std::optional<std::vector<std::shared_ptr<ManagedObject>>> fetchMatches(const FetchRequest& request);
  void markUpdated(std::uint64_t objectID);
  void noteInserted(std::uint64_t objectID);
  void forgetInserted();
  std::vector<Snapshot> snapshotsOf(const std::string& entityName,
                                    const std::vector<PersistentStore::Row>& rows);
  bool holdsChangesOf(const std::string& entityName) const;
  // Runs `work` on the root context's queue when no context from this one to the root holds an
  // unsaved change of the entity, so that the store's rows are the whole answer; false otherwise.
  bool atCleanRoot(const std::string& entityName,
                   const std::function<void(ManagedObjectContext& root)>& work);
  std::optional<std::vector<Snapshot>> baseSnapshots(const std::string& entityName);
  std::optional<std::vector<Snapshot>> currentSnapshots(const std::string& entityName);
  std::shared_ptr<ManagedObject> registered(const std::string& entityName, const Snapshot& snapshot);
  std::optional<Error> saveToParent();
  std::optional<Error> saveToStore();

  ConcurrencyType type_;
  std::shared_ptr<PersistentStore> store_;
  std::shared_ptr<ManagedObjectContext> parent_;
  // The model of a root without a store.
  std::shared_ptr<const ObjectModel> modelWithoutStore_;
  std::shared_ptr<DispatchQueue> queue_;

  std::map<std::uint64_t, std::shared_ptr<ManagedObject>> objects_;
  // In the order of insertion, which the store's keys follow; the set answers membership at once.
  std::vector<std::uint64_t> inserted_;
  std::unordered_set<std::uint64_t> insertedIDs_;
  std::set<std::uint64_t> updated_;
  std::set<std::uint64_t> deleted_;
  // Over the store: the object of each saved row, by entity and primary key.
  std::map<std::pair<std::string, std::int64_t>, std::uint64_t> rowObjects_;
};

}  // namespace platform::objectstore
