#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ObjectModel.h"

namespace platform::objectstore {

class ManagedObject;

// A condition on an object's attributes. Evaluated in memory for unsaved objects; the store says
// the same condition in SQL where it can, with the same answers.
class Predicate {
 public:
  // A text value against an integer attribute matches numerically, as SQLite's comparison affinity
  // reads a bound text against an INTEGER column: only a whole decimal 64-bit integer matches.
  static Predicate equal(std::string key, Value value);
  static Predicate notEqual(std::string key, Value value);
  static Predicate lessThan(std::string key, Value value);
  static Predicate greaterThan(std::string key, Value value);
  static Predicate greaterThanOrEqual(std::string key, Value value);
  static Predicate in(std::string key, std::vector<Value> values);
  // A text attribute holding `text`, case aside (by Unicode case folding), accents not.
  static Predicate containsIgnoringCase(std::string key, std::string text);
  // A text attribute equal to `text` by Unicode case folding, accents kept.
  static Predicate equalIgnoringCase(std::string key, std::string text);
  static Predicate allOf(std::vector<Predicate> predicates);
  static Predicate anyOf(std::vector<Predicate> predicates);

  bool evaluate(const ManagedObject& object) const;

 private:
  friend class SqlSelection;
  enum class Kind {
    equal,
    notEqual,
    lessThan,
    greaterThan,
    greaterThanOrEqual,
    in,
    containsIgnoringCase,
    equalIgnoringCase,
    allOf,
    anyOf
  };
  Predicate(Kind kind, std::string key, std::vector<Value> values, std::vector<Predicate> children);
  // The whole text as a decimal 64-bit integer.
  static std::optional<std::int64_t> integerOfText(const std::string& text);

  Kind kind_;
  std::string key_;
  std::vector<Value> values_;
  std::vector<Predicate> children_;
};

struct SortDescriptor {
  std::string key = {};
  bool ascending = true;
};

enum class FetchRequestResultType { managedObject, dictionary };

struct FetchRequest {
  std::string entityName = {};
  std::optional<Predicate> predicate = std::nullopt;
  std::vector<SortDescriptor> sortDescriptors = {};
  // 0: no limit.
  std::size_t fetchLimit = 0;
  std::size_t fetchOffset = 0;
  // Dictionary results hold the properties to fetch (every attribute when none are named). Grouped
  // or distinct ones are one per distinct value of the properties to group by (or else of those
  // fetched), ordered by each group's greatest value of the first sort key, greatest first; the
  // limit and offset then count groups.
  FetchRequestResultType resultType = FetchRequestResultType::managedObject;
  std::vector<std::string> propertiesToFetch = {};
  std::vector<std::string> propertiesToGroupBy = {};
  bool returnsDistinctResults = false;
};

}  // namespace platform::objectstore
