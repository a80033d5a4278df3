/*
 * Finds the column that titles a customer-relationship record by looking its module up in the page
 * metadata, then passes that same column to the subtitle choice so the subtitle does not repeat
 * it.
 */
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/SalixCustomModuleUtil.h"

namespace searchkit {

SalixResultViewModel::TitleAndSubtitle
SalixResultViewModel::getTitleAndSubtitleAndIsPhoneAvailableInSubTitle() const {
  // Stays empty without metadata or when the module is not listed there.
  std::string titleColumn;
  if (salixMetaData) {
    const auto& modules = salixMetaData->modulesMetaData();
    if (const auto module = modules.find(getModuleName()); module != modules.end()) {
      titleColumn = module->second.mandidatoryColumn();
    }
  }
  auto title =
      salixResult->getValueFor(titleColumn).value_or(I18NUtil::ResultVC::SearchResultCell::NoTitle());
  auto subtitle = SalixCustomModuleUtil(salixResult, salixMetaData).getSalixResultSubTitle(titleColumn);
  return {std::move(title), std::move(subtitle.text), subtitle.isPhoneNumber};
}

}  // namespace searchkit
