#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/ChartrResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a view of the reporting service; its entity id is the view id in decimal.
class ChartrResultViewModal : public ResultViewModel {
 public:
  explicit ChartrResultViewModal(std::shared_ptr<const searchclient::ChartrResult> result)
      : ResultViewModel(std::to_string(result->getViewID())), chartrResult(std::move(result)) {}

  // "Me" in the user's language when the signed-in user changed the view last, else the
  // modifier's name.
  std::optional<std::string> getModifierName() const;
  std::string getViewName() const { return chartrResult->getViewName(); }
  std::int64_t getViewID() const { return chartrResult->getViewID(); }
  searchclient::ChartrViewType getViewType() const { return chartrResult->getChartrViewType(); }
  std::string getlastModifiedTime() const { return displayableDate(chartrResult->getLastModifiedTime()); }

  const std::shared_ptr<const searchclient::ChartrResult> chartrResult;
};

}  // namespace searchkit
