#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/MultiPortalDelegate.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPortalHeaderWidth = 375;
constexpr double kPortalHeaderHeight = 45;
constexpr const char* kSeparator = ">";

}  // namespace

SinglePortalHeaderView::SinglePortalHeaderView()
    : TableViewHeaderFooterView(kNibName),
      separatorLabel(std::make_shared<ui::Label>(ui::Rect(120, 10, 12, 24))),
      allPortalButton(std::make_shared<ui::Button>(ui::Rect(16, 10, 100, 24))),
      selectedPortalButton(std::make_shared<ui::Button>(ui::Rect(136, 10, 120, 24))),
      filterButton(std::make_shared<ui::Button>(ui::Rect(260, 10, 60, 24))),
      sortByButton(std::make_shared<ui::Button>(ui::Rect(324, 10, 40, 24))) {
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           separatorLabel, allPortalButton, selectedPortalButton, filterButton, sortByButton}) {
    contentView()->addSubview(view);
  }
}

void SinglePortalHeaderView::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<SinglePortalHeaderView>();
    header->setFrame(ui::Rect(0, 0, kPortalHeaderWidth, kPortalHeaderHeight));
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

void SinglePortalHeaderView::setPortalData(std::shared_ptr<Portal> portal) {
  portalData_ = std::move(portal);
  if (!portalData_) return;
  const auto theme = ThemeService::sharedInstance().theme();
  separatorLabel->setText(std::string(kSeparator));
  allPortalButton->setTitle(MultiPortalUtil::getAllPortalHeaderNameFor(portalData_->serviceName()));
  selectedPortalButton->setTitle(portalData_->pName());
  // A header reused after a portal shown without a choice takes touches and its colours again.
  for (const auto& button : {allPortalButton, selectedPortalButton}) {
    button->setUserInteractionEnabled(true);
    button->setTitleColor(theme->titleColor());
  }
  performUIUpdatesOnMain([weak = std::weak_ptr<SinglePortalHeaderView>(sharedAs<SinglePortalHeaderView>())] {
    if (const auto header = weak.lock()) header->changeFont();
  });
}

void SinglePortalHeaderView::setFilterModule(std::shared_ptr<FilterModule> module) {
  filterModule_ = std::move(module);
  const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_);
  filterButton->setHidden(!dropDown);
  if (dropDown) {
    filterButton->setTitle(dropDown->selectionValueName.empty() ? dropDown->defaultSelectionValueName
                                                                : dropDown->selectionValueName);
  }
}

void SinglePortalHeaderView::setServiceName(std::optional<std::string> service) {
  serviceName_ = std::move(service);
  const auto& sorts = SearchResultsViewModel::serviceToSortBySelectedValues;
  sortByButton->setHidden(!serviceName_ || !sorts.contains(*serviceName_));
}

void SinglePortalHeaderView::changeFont() {
  const auto theme = ThemeService::sharedInstance().theme();
  for (const auto& button : {allPortalButton, selectedPortalButton, filterButton, sortByButton}) {
    button->setTitleFont(theme->subTitleFont());
  }
}

void SinglePortalHeaderView::choosePortal(const std::shared_ptr<Portal>& portal) {
  if (const auto table = delegate.lock()) table->changeCurrentPortalTo(portal);
}

void SinglePortalHeaderView::chooseAllPortals() {
  if (const auto table = delegate.lock()) table->singlePortalToAllPortal(portalData_);
}

void SinglePortalHeaderView::chooseFilter(const std::string& selectedFilterName) {
  const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_);
  if (const auto table = delegate.lock(); table && dropDown) table->changeCurrentFilter(dropDown, selectedFilterName);
}

void SinglePortalHeaderView::chooseSort(SortByType type) {
  if (const auto table = delegate.lock()) table->changeSortBy(type, portalData_, serviceName_.value_or(""));
}

}  // namespace searchkit
