/*
 * Keeps data representations in the order they were registered and answers by scanning that list,
 * so the earliest match for a type wins.
 */
#include "platform/ui/DragAndDrop.h"

namespace platform::ui {

void ItemProvider::registerDataRepresentation(std::string typeIdentifier, ItemProviderVisibility visibility,
                                              LoadHandler loadHandler) {
  representations_.push_back({std::move(typeIdentifier), visibility, std::move(loadHandler)});
}

std::vector<std::string> ItemProvider::registeredTypeIdentifiers() const {
  std::vector<std::string> types;
  for (const auto& representation : representations_) types.push_back(representation.typeIdentifier);
  return types;
}

std::optional<ItemProviderVisibility> ItemProvider::visibility(const std::string& typeIdentifier) const {
  for (const auto& representation : representations_)
    if (representation.typeIdentifier == typeIdentifier) return representation.visibility;
  return std::nullopt;
}

void ItemProvider::loadData(const std::string& typeIdentifier, LoadCompletion completion) const {
  for (const auto& representation : representations_) {
    // An entry with an empty handler is passed over, so a later one of the same type can still
    // load. The chosen handler takes over the completion.
    if (representation.typeIdentifier == typeIdentifier && representation.loadHandler)
      return representation.loadHandler(std::move(completion));
  }
  // With no usable entry the completion still runs, at once and with no data.
  completion(std::nullopt);
}

}  // namespace platform::ui
