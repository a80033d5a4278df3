#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {

std::optional<std::string> ChartrResultViewModal::getModifierName() const {
  const auto modifier = chartrResult->getModifierKuid();
  // -1 names nobody, so it never matches a signed-in user who has no id either.
  if (modifier != -1 &&
      KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID()) == modifier) {
    return I18NUtil::ResultVC::SearchResultCell::ChatOwner();
  }
  return chartrResult->getModifierName();
}

}  // namespace searchkit
