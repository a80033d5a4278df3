#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace searchkit {

// One result row of the results list. The per-service kinds wrap the search client's result (and
// for some services the page's metadata) without copying it; nothing here changes after the row is
// made, so any number of cell data objects and screens may share one.
class ResultViewModel {
 public:
  explicit ResultViewModel(std::string id) : entityID(std::move(id)) {}
  virtual ~ResultViewModel() = default;
  ResultViewModel(const ResultViewModel&) = delete;
  ResultViewModel& operator=(const ResultViewModel&) = delete;

  const std::string& getEntityID() const { return entityID; }

 protected:
  // The texts a row shows never distinguish "no value" from "empty".
  static std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }
  // The first value that is present and not empty; absent when there is none.
  static std::optional<std::string> firstNonEmpty(std::initializer_list<std::optional<std::string>> texts);
  // A result's time as the rows show it.
  static std::string displayableDate(std::int64_t milliseconds);

 private:
  const std::string entityID;
};

}  // namespace searchkit
