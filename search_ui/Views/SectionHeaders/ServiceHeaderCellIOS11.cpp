#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kServiceHeaderWidth = 375;
constexpr double kServiceHeaderHeight = 40;

template <typename Header>
void registerHeader(const char* name) {
  ui::NibRegistry::shared().registerNib(name, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<Header>();
    header->setFrame(ui::Rect(0, 0, kServiceHeaderWidth, kServiceHeaderHeight));
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

}  // namespace

ServiceHeaderCellIOS11::ServiceHeaderCellIOS11()
    : TableViewHeaderFooterView(kNibName),
      serviceIcon(std::make_shared<ui::ImageView>(ui::Rect(16, 8, 24, 24))),
      serviceNameLabel(KSLabel::make<KSTitleLabel>(ui::Rect(48, 8, 160, 24))),
      resultCountLabel(KSLabel::make<KSSubtitleLabel>(ui::Rect(208, 8, 40, 24))),
      accountNameLabel(KSLabel::make<KSSubtitleLabel>(ui::Rect(248, 8, 60, 24))),
      viewAllButton(std::make_shared<ui::Button>(ui::Rect(310, 8, 60, 24))) {
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           serviceIcon, serviceNameLabel, resultCountLabel, accountNameLabel, viewAllButton}) {
    contentView()->addSubview(view);
  }
}

void ServiceHeaderCellIOS11::registerNib() { registerHeader<ServiceHeaderCellIOS11>(kNibName); }

void StickyServiceHeaderCellIOS11::registerNib() { registerHeader<StickyServiceHeaderCellIOS11>(kNibName); }

void ServiceHeaderCellIOS11::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  viewAllButton->setTitle(I18NUtil::localised("searchsdk_search_results_view_all", "View All"));
  viewAllButton->addTarget(sharedAs<ServiceHeaderCellIOS11>(), &ServiceHeaderCellIOS11::viewAllTapped,
                           ui::ControlEvent::touchUpInside);
}

void ServiceHeaderCellIOS11::setItem(std::shared_ptr<ServiceResultViewModel> item) {
  item_ = std::move(item);
  serviceIcon->setImage(item_ ? ServiceIconUtils::getServiceIcon(item_->serviceName()) : nullptr);
  serviceNameLabel->setText(item_ ? std::optional(item_->sectionTitle()) : std::nullopt);
  resultCountLabel->setText(item_ ? std::optional(std::to_string(item_->rowCount())) : std::nullopt);
  const auto& metaData = item_ ? item_->searchResultsMetaData() : nullptr;
  accountNameLabel->setText(metaData ? metaData->accountDisplayName() : std::nullopt);
}

void ServiceHeaderCellIOS11::viewAllTapped() {
  const auto listener = delegate.lock();
  if (listener && item_) listener->toggleSection(*this, item_->serviceName());
}

}  // namespace searchkit
