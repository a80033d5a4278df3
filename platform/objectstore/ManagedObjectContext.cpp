/*
 * Keeps a tree of contexts over one store, each with its own objects and its own sets of inserted,
 * updated and deleted ids. Reads climb to the root: the store answers directly when no context on
 * the way holds unsaved changes of the entity, otherwise each level lays its changes over the
 * snapshots from above. A save moves changes one level up, and only the root writes to the store.
 * An object id is the same at every level, which is how the copies of one object find each other.
 * Work on a parent runs on the parent's queue while the child waits.
 */
#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/SqlSelection.h"

namespace platform::objectstore {
namespace {

constexpr const char* kErrorDomain = "ObjectStoreErrorDomain";
// Reported for failed fetches and failed batch deletes alike; kWriteFailed is for saves.
constexpr std::int64_t kReadFailed = 256;
constexpr std::int64_t kWriteFailed = 134030;

std::uint64_t newObjectID() {
  // Counting starts at 1 because snapshotsOf reads 0 as "no id yet". One counter serves all
  // contexts, so an id made in a child can't collide with one its parent already uses.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Error storeError(std::int64_t code, const std::string& description) {
  return Error::withDescription(kErrorDomain, code, description);
}

// A function-local static, like the two below: one fault shared by all contexts, so setting it
// affects each of them.
Guarded<ManagedObjectContext::SaveFault>& saveFault() {
  static Guarded<ManagedObjectContext::SaveFault> fault;
  return fault;
}

Guarded<ManagedObjectContext::BatchDeleteFault>& batchDeleteFault() {
  static Guarded<ManagedObjectContext::BatchDeleteFault> fault;
  return fault;
}

Guarded<ManagedObjectContext::FetchFault>& fetchFault() {
  static Guarded<ManagedObjectContext::FetchFault> fault;
  return fault;
}

// The first key whose values differ decides. Sorting by a ascending, then b descending, (1, 5) and
// (1, 7) tie on a; on b 5 is less than 7, so the descending key returns false and (1, 7) comes
// first. Full ties return false, as a strict ordering for std::stable_sort requires.
bool sortsBefore(const ManagedObject& left, const ManagedObject& right,
                 const std::vector<SortDescriptor>& sorts) {
  for (const auto& sort : sorts) {
    const auto leftValue = left.value(sort.key);
    const auto rightValue = right.value(sort.key);
    if (valueLess(leftValue, rightValue)) return sort.ascending;
    if (valueLess(rightValue, leftValue)) return !sort.ascending;
  }
  return false;
}

// Whether the test fault fails this fetch; `failure`, when given, then receives why.
bool faulted(const FetchRequest& request, std::optional<Error>* failure) {
  const auto fault = fetchFault().get();
  auto error = fault ? fault(request) : std::nullopt;
  if (!error) return false;
  if (failure) *failure = std::move(error);
  return true;
}

}  // namespace

std::shared_ptr<ManagedObjectContext> ManagedObjectContext::make(ConcurrencyType type,
                                                                 std::shared_ptr<PersistentStore> store) {
  return std::shared_ptr<ManagedObjectContext>(new ManagedObjectContext(type, std::move(store), nullptr));
}

// Such a context can insert objects because the model knows its entities, but a fetch fails and
// saving changes returns an error, both for want of a store.
std::shared_ptr<ManagedObjectContext> ManagedObjectContext::makeWithoutStore(ConcurrencyType type,
                                                                             ObjectModel model) {
  auto context = make(type, nullptr);
  context->modelWithoutStore_ = std::make_shared<const ObjectModel>(std::move(model));
  return context;
}

std::shared_ptr<ManagedObjectContext> ManagedObjectContext::makeChild(
    ConcurrencyType type, std::shared_ptr<ManagedObjectContext> parent) {
  // The child gets no store of its own; rootStore() and model() find theirs through the parent.
  return std::shared_ptr<ManagedObjectContext>(new ManagedObjectContext(type, nullptr, std::move(parent)));
}

ManagedObjectContext::ManagedObjectContext(ConcurrencyType type, std::shared_ptr<PersistentStore> store,
                                           std::shared_ptr<ManagedObjectContext> parent)
    : type_(type),
      store_(std::move(store)),
      parent_(std::move(parent)),
      queue_(type == ConcurrencyType::mainQueue ? DispatchQueue::main()
                                                : DispatchQueue::makeSerial("object store context")) {}

ManagedObjectContext::~ManagedObjectContext() = default;

void ManagedObjectContext::perform(std::function<void()> block) {
  // Capturing self keeps the context alive until the block has run, even if the caller drops its
  // last reference. The context must be owned by a shared_ptr, or shared_from_this throws.
  queue_->async([self = shared_from_this(), block = std::move(block)] { block(); });
}

// Callers in this class capture locals by reference in the block, so it must have finished when
// this returns.
void ManagedObjectContext::performAndWait(const std::function<void()>& block) { queue_->sync(block); }

std::shared_ptr<PersistentStore> ManagedObjectContext::rootStore() const {
  return parent_ ? parent_->rootStore() : store_;
}

const ObjectModel& ManagedObjectContext::model() const {
  // Static because a reference is returned; lookups in the empty model simply find no entity.
  static const ObjectModel kEmpty;
  if (parent_) return parent_->model();
  if (store_) return store_->model();
  return modelWithoutStore_ ? *modelWithoutStore_ : kEmpty;
}

// Null when the model lacks the entity. The object leaves here without id or context, so a
// setValue before the caller attaches it marks nothing as updated.
std::shared_ptr<ManagedObject> ManagedObjectContext::makeObject(const std::string& entityName) const {
  const auto* entity = model().entity(entityName);
  if (!entity) return nullptr;
  auto object = entity->make ? entity->make() : std::make_shared<ManagedObject>(entityName);
  // Lets isDeleted() ask the store whether the row still exists, also for an object of a child
  // context.
  object->store_ = rootStore();
  return object;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(const std::string& entityName) {
  auto object = makeObject(entityName);
  if (!object) return nullptr;
  object->objectID_ = newObjectID();
  // Weak, since objects_ owns the object and a strong pointer back would keep both alive forever.
  object->context_ = weak_from_this();
  objects_[object->objectID_] = object;
  noteInserted(object->objectID_);
  return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object) {
  // An object of another context, even the parent's copy of the same object, is ignored.
  if (!object || object->context_.lock().get() != this) return;
  object->deleted_ = true;
  const auto id = object->objectID_;
  updated_.erase(id);
  // An object inserted but not yet saved is dropped outright: neither parent nor store has heard
  // of it, so insert followed by delete leaves nothing to save.
  if (insertedIDs_.erase(id) > 0) {
    inserted_.erase(std::find(inserted_.begin(), inserted_.end(), id));
    objects_.erase(id);
    return;
  }
  // The object stays in objects_ because the next save still looks it up there for its entity and
  // primary key.
  deleted_.insert(id);
}

void ManagedObjectContext::markUpdated(std::uint64_t objectID) {
  // An inserted object is saved with whatever values it has by then, so a separate update would be
  // redundant.
  if (!insertedIDs_.contains(objectID)) updated_.insert(objectID);
}

// The vector keeps insertion order, which saveToStore needs to match keys to objects; the set
// answers membership quickly. Change the two together.
void ManagedObjectContext::noteInserted(std::uint64_t objectID) {
  inserted_.push_back(objectID);
  insertedIDs_.insert(objectID);
}

void ManagedObjectContext::forgetInserted() {
  inserted_.clear();
  insertedIDs_.clear();
}

// Gives a row the same id on each read, so that registered() finds the object already made for it.
// Only the root runs this, which makes its rowObjects_ the one place where rows and ids are
// paired.
std::vector<ManagedObjectContext::Snapshot> ManagedObjectContext::snapshotsOf(
    const std::string& entityName, const std::vector<PersistentStore::Row>& rows) {
  std::vector<Snapshot> snapshots;
  snapshots.reserve(rows.size());
  for (const auto& row : rows) {
    // The subscript adds an unseen row with id 0, which the next line replaces. A row first given
    // id 12 gets 12 again on the next read.
    auto& id = rowObjects_[{entityName, row.primaryKey}];
    if (id == 0) id = newObjectID();
    snapshots.push_back({id, row.primaryKey, row.values});
  }
  return snapshots;
}

bool ManagedObjectContext::holdsChangesOf(const std::string& entityName) const {
  const auto ofEntity = [this, &entityName](std::uint64_t id) {
    // at() throws for an id missing from objects_, so an object must stay there as long as one of
    // the three sets names it.
    return objects_.at(id)->entityName_ == entityName;
  };
  return std::any_of(inserted_.begin(), inserted_.end(), ofEntity) ||
         std::any_of(updated_.begin(), updated_.end(), ofEntity) ||
         std::any_of(deleted_.begin(), deleted_.end(), ofEntity);
}

// Runs the work on the root's queue, but only if neither this context nor any above it has unsaved
// changes of the entity, since the store can't know of them. True means the work ran, not that it
// found anything.
bool ManagedObjectContext::atCleanRoot(const std::string& entityName,
                                       const std::function<void(ManagedObjectContext& root)>& work) {
  if (holdsChangesOf(entityName)) return false;
  if (!parent_) {
    work(*this);
    return true;
  }
  bool done = false;
  parent_->performAndWait([&] { done = parent_->atCleanRoot(entityName, work); });
  return done;
}

// What this context sees beneath its own changes: the parent's current state, unsaved edits
// included, or the store's rows. Absent means the read failed or there is no store, while an
// entity without rows gives an empty list.
std::optional<std::vector<ManagedObjectContext::Snapshot>> ManagedObjectContext::baseSnapshots(
    const std::string& entityName) {
  if (parent_) {
    std::optional<std::vector<Snapshot>> snapshots;
    parent_->performAndWait([&] { snapshots = parent_->currentSnapshots(entityName); });
    return snapshots;
  }
  if (!store_) return std::nullopt;
  const auto rows = store_->rows(entityName);
  if (!rows) return std::nullopt;
  return snapshotsOf(entityName, *rows);
}

std::optional<std::vector<ManagedObjectContext::Snapshot>> ManagedObjectContext::currentSnapshots(
    const std::string& entityName) {
  auto base = baseSnapshots(entityName);
  if (!base) return std::nullopt;
  std::vector<Snapshot> current;
  // Deleted objects drop out and edited ones show their values in memory. With rows 1, 2 and 3,
  // where 2 is deleted, 3 edited and one object inserted, the result is 1, the edited 3, then the
  // new one.
  for (auto& snapshot : *base) {
    if (deleted_.contains(snapshot.objectID)) continue;
    if (updated_.contains(snapshot.objectID)) snapshot.values = objects_.at(snapshot.objectID)->values_;
    current.push_back(std::move(snapshot));
  }
  for (const auto id : inserted_) {
    const auto& object = objects_.at(id);
    // inserted_ mixes all entities, so it needs this filter; the sets above are only probed with
    // ids of the right entity.
    if (object->entityName_ == entityName) current.push_back({id, std::nullopt, object->values_});
  }
  return current;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::registered(const std::string& entityName,
                                                                const Snapshot& snapshot) {
  // A context keeps one object per id. One already held is returned as it is, so callers' pointers
  // and unsaved edits survive; the snapshot's values fill only a newly made object.
  if (const auto found = objects_.find(snapshot.objectID); found != objects_.end()) return found->second;
  auto object = makeObject(entityName);
  object->objectID_ = snapshot.objectID;
  object->primaryKey_ = snapshot.primaryKey;
  // Written directly rather than through setValue, because loading values must not count as an
  // edit. The entity has to be in the model, as makeObject gives null otherwise.
  object->values_ = snapshot.values;
  object->context_ = weak_from_this();
  objects_[snapshot.objectID] = object;
  return object;
}

void ManagedObjectContext::setFetchFault(FetchFault fault) { fetchFault().set(std::move(fault)); }

std::optional<std::vector<std::shared_ptr<ManagedObject>>> ManagedObjectContext::fetch(
    const FetchRequest& request, std::optional<Error>* failure) {
  // A fault's own error goes to the caller as it is; other failures get the general read error
  // below.
  if (faulted(request, failure)) return std::nullopt;
  auto found = fetchMatches(request);
  if (!found && failure) {
    *failure = storeError(kReadFailed, "The entity " + request.entityName + " could not be read");
  }
  return found;
}

std::optional<std::vector<std::shared_ptr<ManagedObject>>> ManagedObjectContext::fetchMatches(
    const FetchRequest& request) {
  const auto* entity = model().entity(request.entityName);
  if (!entity) return std::nullopt;
  // The quick way: the store filters, sorts and cuts. It needs a request that converts to a
  // selection and no unsaved changes on the way to the root; otherwise the whole entity is read
  // and matched in memory.
  if (const auto selection = SqlSelection::of(request, *entity)) {
    std::optional<std::vector<Snapshot>> stored;
    const bool answered = atCleanRoot(request.entityName, [&](ManagedObjectContext& root) {
      if (!root.store_) return;
      if (const auto rows = root.store_->rows(request.entityName, *selection)) {
        stored = root.snapshotsOf(request.entityName, *rows);
      }
    });
    if (answered) {
      // The root was reached but had no store or couldn't read. That is a failure, so the slow way
      // isn't tried.
      if (!stored) return std::nullopt;
      std::vector<std::shared_ptr<ManagedObject>> objects;
      objects.reserve(stored->size());
      // The ids come from the root, but the objects are made here, after its block has ended, so
      // that they belong to this context.
      for (const auto& snapshot : *stored) objects.push_back(registered(request.entityName, snapshot));
      return objects;
    }
  }
  const auto snapshots = currentSnapshots(request.entityName);
  if (!snapshots) return std::nullopt;
  std::vector<std::shared_ptr<ManagedObject>> objects;
  for (const auto& snapshot : *snapshots) {
    auto object = registered(request.entityName, snapshot);
    // The predicate tests the held object rather than the snapshot; rejected objects remain
    // registered too.
    if (!request.predicate || request.predicate->evaluate(*object)) objects.push_back(std::move(object));
  }
  // Stable, so ties keep the snapshot order, with unsaved inserts last.
  std::stable_sort(objects.begin(), objects.end(), [&request](const auto& left, const auto& right) {
    return sortsBefore(*left, *right, request.sortDescriptors);
  });
  // The offset applies before the limit and is clamped to the size. With 12 matches, offset 10 and
  // limit 5, two remain; offset 30 leaves none. A limit of 0 means no limit.
  const auto offset = std::min(request.fetchOffset, objects.size());
  objects.erase(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(offset));
  if (request.fetchLimit > 0 && objects.size() > request.fetchLimit) objects.resize(request.fetchLimit);
  return objects;
}

// Runs a full fetch, so offset and limit reduce the count and the matches become registered.
// Absent means failure, as distinct from 0.
std::optional<std::size_t> ManagedObjectContext::count(const FetchRequest& request) {
  const auto objects = fetch(request);
  if (!objects) return std::nullopt;
  return objects->size();
}

// Returns one group per distinct combination of the groupBy values, each with its greatest
// newestKey value, greatest first.
std::optional<std::vector<ManagedObjectContext::Group>> ManagedObjectContext::fetchGroups(
    const FetchRequest& request, const std::vector<std::string>& groupBy, const std::string& newestKey) {
  auto matches = request;
  // Offset and limit count groups, not objects, so they are removed here and applied at the end. A
  // limit of 2 left in place would group only the first two objects.
  matches.sortDescriptors.clear();
  matches.fetchLimit = 0;
  matches.fetchOffset = 0;
  const auto* entity = model().entity(request.entityName);
  if (!entity) return std::nullopt;
  const auto isAttribute = [entity](const std::string& key) { return entity->attribute(key) != nullptr; };
  const auto selection = SqlSelection::of(request, *entity);
  // The store can group only by real attributes; any other key sends the work to memory.
  if (selection && !groupBy.empty() && std::all_of(groupBy.begin(), groupBy.end(), isAttribute) &&
      isAttribute(newestKey)) {
    std::optional<std::vector<Group>> stored;
    const bool answered = atCleanRoot(request.entityName, [&](ManagedObjectContext& root) {
      if (root.store_) stored = root.store_->groups(request.entityName, *selection, groupBy, newestKey);
    });
    if (answered) return stored;
  }
  const auto objects = fetch(matches);
  if (!objects) return std::nullopt;
  std::vector<Group> groups;
  // Objects (A, 3), (B, 5) and (A, 9), grouped by the letter, become A with 9 and B with 5. Each
  // object is compared with the groups found so far, so the cost grows with objects times groups.
  for (const auto& object : *objects) {
    Group key;
    for (const auto& attribute : groupBy) key[attribute] = object->value(attribute);
    const auto newest = object->value(newestKey);
    const auto found = std::find_if(groups.begin(), groups.end(), [&key, &groupBy](const Group& group) {
      return std::all_of(groupBy.begin(), groupBy.end(), [&](const std::string& attribute) {
        return valuesEqual(group.at(attribute), key.at(attribute));
      });
    });
    if (found == groups.end()) {
      key[newestKey] = newest;
      groups.push_back(std::move(key));
    } else if (valueLess((*found)[newestKey], newest)) {
      (*found)[newestKey] = newest;
    }
  }
  std::stable_sort(groups.begin(), groups.end(), [&newestKey](const Group& left, const Group& right) {
    // The swapped operands give descending order.
    return valueLess(right.at(newestKey), left.at(newestKey));
  });
  const auto offset = std::min(request.fetchOffset, groups.size());
  groups.erase(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(offset));
  if (request.fetchLimit > 0 && groups.size() > request.fetchLimit) groups.resize(request.fetchLimit);
  return groups;
}

std::optional<std::vector<ManagedObjectContext::Dictionary>> ManagedObjectContext::fetchDictionaries(
    const FetchRequest& request, std::optional<Error>* failure) {
  const auto* entity = model().entity(request.entityName);
  std::vector<std::string> everyAttribute;
  if (entity) {
    for (const auto& attribute : entity->attributes) everyAttribute.push_back(attribute.name);
  }
  // Without a list of properties, every attribute of the entity is kept.
  const auto& kept = request.propertiesToFetch.empty() ? everyAttribute : request.propertiesToFetch;
  const auto keptOf = [&kept](const std::function<Value(const std::string&)>& valueOf) {
    Dictionary dictionary;
    for (const auto& key : kept) dictionary[key] = valueOf(key);
    return dictionary;
  };
  std::vector<Dictionary> dictionaries;
  if (request.propertiesToGroupBy.empty() && !request.returnsDistinctResults) {
    const auto objects = fetch(request, failure);
    if (!objects) return std::nullopt;
    for (const auto& object : *objects) {
      dictionaries.push_back(keptOf([&object](const std::string& key) { return object->value(key); }));
    }
    return dictionaries;
  }
  // Asked here because a grouping done by the store doesn't pass through fetch().
  if (faulted(request, failure)) return std::nullopt;
  // Distinct results are groups over all the kept properties: (A, 1), (A, 1) and (B, 2) come out
  // as two dictionaries.
  const auto& groupBy = request.propertiesToGroupBy.empty() ? kept : request.propertiesToGroupBy;
  const auto orderKey = request.sortDescriptors.empty() ? std::string() : request.sortDescriptors.front().key;
  const auto groups = entity ? fetchGroups(request, groupBy, orderKey) : std::nullopt;
  if (!groups) {
    if (failure) *failure = storeError(kReadFailed, "The entity " + request.entityName + " could not be read");
    return std::nullopt;
  }
  for (const auto& group : *groups) {
    dictionaries.push_back(keptOf([&group](const std::string& key) {
      const auto found = group.find(key);
      // A kept property that is neither grouped by nor the order key has no single value in a
      // group, so it comes out empty.
      return found == group.end() ? Value() : found->second;
    }));
  }
  return dictionaries;
}

void ManagedObjectContext::setSaveFault(SaveFault fault) { saveFault().set(std::move(fault)); }

std::optional<Error> ManagedObjectContext::save() {
  // Checked first, so a save without changes succeeds without asking the fault. A fault's error
  // returns before anything has moved, leaving the changes in place for another save.
  if (!hasChanges()) return std::nullopt;
  if (const auto fault = saveFault().get()) {
    if (auto error = fault(*this)) return error;
  }
  return parent_ ? saveToParent() : saveToStore();
}

// Hands the changes to the parent in memory; they reach the store only when the root itself saves.
std::optional<Error> ManagedObjectContext::saveToParent() {
  std::vector<std::shared_ptr<ManagedObject>> inserted;
  for (const auto id : inserted_) inserted.push_back(objects_.at(id));
  std::vector<std::shared_ptr<ManagedObject>> updated;
  for (const auto id : updated_) updated.push_back(objects_.at(id));
  std::vector<std::shared_ptr<ManagedObject>> deleted;
  for (const auto id : deleted_) deleted.push_back(objects_.at(id));

  const auto parent = parent_;
  parent->performAndWait([&] {
    // Finds the parent's copy by the shared id, or creates it with the child's values. A new
    // insert therefore needs no copying, while an update must assign the values, as an existing
    // copy comes back untouched.
    const auto counterpart = [&parent](const ManagedObject& object) {
      return parent->registered(object.entityName_, {object.objectID_, object.primaryKey_, object.values_});
    };
    for (const auto& object : inserted) {
      auto copy = counterpart(*object);
      parent->noteInserted(copy->objectID_);
    }
    for (const auto& object : updated) {
      auto copy = counterpart(*object);
      copy->values_ = object->values_;
      // If the parent holds the object as its own unsaved insert, this adds nothing and the new
      // values go out with that insert.
      parent->markUpdated(copy->objectID_);
    }
    // Through deleteObject, so an object the parent hasn't saved either vanishes instead of
    // becoming a deletion.
    for (const auto& object : deleted) parent->deleteObject(counterpart(*object));
  });
  forgetInserted();
  updated_.clear();
  // Has to run before deleted_ is cleared. Inserted and updated objects stay registered, now
  // without pending changes.
  for (const auto id : deleted_) objects_.erase(id);
  deleted_.clear();
  return std::nullopt;
}

std::optional<Error> ManagedObjectContext::saveToStore() {
  if (!store_) return storeError(kWriteFailed, "The context has no store");
  std::vector<PersistentStore::Change> changes;
  // Inserts go first and in the order of inserted_, because the returned keys are matched by
  // position below.
  for (const auto id : inserted_) {
    const auto& object = objects_.at(id);
    changes.push_back({PersistentStore::Change::Kind::insert, object->entityName_, 0, object->values_});
  }
  for (const auto id : updated_) {
    const auto& object = objects_.at(id);
    // Without a primary key there is no row to update, so the object is skipped.
    if (object->primaryKey_) {
      changes.push_back({PersistentStore::Change::Kind::update, object->entityName_, *object->primaryKey_,
                         object->values_});
    }
  }
  for (const auto id : deleted_) {
    const auto& object = objects_.at(id);
    if (object->primaryKey_) {
      changes.push_back(
          {PersistentStore::Change::Kind::remove, object->entityName_, *object->primaryKey_, {}});
    }
  }
  const auto keys = store_->apply(changes);
  // Nothing has been cleared yet, so after a failed write the changes are still pending and save
  // can be called again.
  if (!keys) return storeError(kWriteFailed, "The store could not be written");
  for (std::size_t index = 0; index < inserted_.size(); ++index) {
    const auto& object = objects_.at(inserted_[index]);
    // With keys 41, 42 and 43 for three inserts, the second object gets 42.
    object->primaryKey_ = (*keys)[index];
    // Ties the new row to the existing object; otherwise the next fetch would give the row a fresh
    // id and make a second object for it.
    rowObjects_[{object->entityName_, (*keys)[index]}] = object->objectID_;
  }
  for (const auto id : deleted_) objects_.erase(id);
  forgetInserted();
  updated_.clear();
  deleted_.clear();
  return std::nullopt;
}

void ManagedObjectContext::setBatchDeleteFault(BatchDeleteFault fault) {
  batchDeleteFault().set(std::move(fault));
}

// Deletes in the root's store at once, without a save, even when called on a child. Held objects
// and pending changes stay as they are; isDeleted() notices a missing row by asking the store.
std::optional<Error> ManagedObjectContext::executeBatchDelete(const std::string& entityName) {
  if (const auto fault = batchDeleteFault().get()) {
    if (auto error = fault(entityName)) return error;
  }
  const auto store = rootStore();
  if (!store || !store->deleteAll(entityName)) {
    return storeError(kReadFailed, "The rows of " + entityName + " could not be deleted");
  }
  return std::nullopt;
}

std::optional<Error> ManagedObjectContext::executeBatchDelete(const std::string& entityName,
                                                              const Predicate& predicate) {
  if (const auto fault = batchDeleteFault().get()) {
    if (auto error = fault(entityName)) return error;
  }
  const auto store = rootStore();
  const auto* entity = model().entity(entityName);
  const auto selection = entity ? SqlSelection::of({entityName, predicate}, *entity) : std::nullopt;
  // There is no way round through memory here: an unknown entity or a predicate that yields no
  // selection gives an error and deletes nothing.
  if (!store || !selection || !store->deleteAll(entityName, *selection)) {
    return storeError(kReadFailed, "The rows of " + entityName + " could not be deleted");
  }
  return std::nullopt;
}

void ManagedObjectContext::rollback() {
  for (const auto id : inserted_) objects_.erase(id);
  forgetInserted();
  // These objects never left objects_, so clearing the flag is enough to bring them back.
  for (const auto id : deleted_) objects_.at(id)->deleted_ = false;
  deleted_.clear();
  // Edited objects take their saved values back.
  std::map<std::string, std::vector<Snapshot>> saved;
  for (const auto id : updated_) {
    auto& object = *objects_.at(id);
    auto found = saved.find(object.entityName_);
    if (found == saved.end()) {
      // The snapshots are read once per entity, so fifty edited objects of one entity cost one
      // read. baseSnapshots is used because currentSnapshots would return the very edits being
      // undone.
      found = saved
                  .emplace(object.entityName_,
                           baseSnapshots(object.entityName_).value_or(std::vector<Snapshot>{}))
                  .first;
    }
    for (const auto& snapshot : found->second) {
      // Assigned directly, since setValue would insert into updated_ while the loop is walking it.
      if (snapshot.objectID == id) object.values_ = snapshot.values;
    }
  }
  updated_.clear();
}

}  // namespace platform::objectstore
