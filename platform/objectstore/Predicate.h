#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ObjectModel.h"

namespace platform::objectstore {

class ManagedObject;

// A condition on an object's attributes, evaluated in memory so that unsaved objects match too.
class Predicate {
 public:
  static Predicate equal(std::string key, Value value);
  static Predicate notEqual(std::string key, Value value);
  static Predicate lessThan(std::string key, Value value);
  static Predicate greaterThan(std::string key, Value value);
  static Predicate in(std::string key, std::vector<Value> values);
  // A text attribute equal to `text`, case aside (by Unicode case folding), accents not.
  static Predicate equalIgnoringCase(std::string key, std::string text);
  // A text attribute holding `text`, case aside (by Unicode case folding), accents not.
  static Predicate containsIgnoringCase(std::string key, std::string text);
  static Predicate allOf(std::vector<Predicate> predicates);
  static Predicate anyOf(std::vector<Predicate> predicates);

  bool evaluate(const ManagedObject& object) const;

 private:
  enum class Kind { equal, notEqual, lessThan, greaterThan, in, equalIgnoringCase, containsIgnoringCase, allOf, anyOf };
  Predicate(Kind kind, std::string key, std::vector<Value> values, std::vector<Predicate> children);

  Kind kind_;
  std::string key_;
  std::vector<Value> values_;
  std::vector<Predicate> children_;
};

struct SortDescriptor {
  std::string key = {};
  bool ascending = true;
};

struct FetchRequest {
  std::string entityName = {};
  std::optional<Predicate> predicate = std::nullopt;
  std::vector<SortDescriptor> sortDescriptors = {};
  // 0: no limit.
  std::size_t fetchLimit = 0;
  std::size_t fetchOffset = 0;
};

}  // namespace platform::objectstore
