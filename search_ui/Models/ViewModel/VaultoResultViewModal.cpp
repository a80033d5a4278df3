/*
 * Supplies localized texts for a stored item's missing title or author; a value that is present
 * but empty is returned unchanged.
 */
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

std::string VaultoResultViewModal::getTitle() const {
  return vaultoResult->getTitle().value_or(I18NUtil::ResultVC::SearchResultCell::NoTitle());
}

std::string VaultoResultViewModal::getAuthor() const {
  return vaultoResult->getAuthor().value_or(I18NUtil::ResultVC::SearchResultCell::NoSubject());
}

}  // namespace searchkit
