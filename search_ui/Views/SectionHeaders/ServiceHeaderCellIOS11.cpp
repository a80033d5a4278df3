/*
 * Draws the header above a service's results, plus a sticky variant with a single label, and
 * passes a tap on the view-all button to the table and to the host's listener. A header gets its
 * frames in the constructor and its colours and fonts in awakeFromNib, is filled by setItem and is
 * emptied by prepareForReuse. The steps share serviceName: setItem stores it, the icon is looked
 * up from it and a tap reports it. Work posted through performUIUpdatesOnMain holds the header
 * weakly, so it does nothing once the header is gone.
 */
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SystemVersion.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/ResultActionListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/FontMetrics.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;

constexpr double kServiceHeaderWidth = 375;
constexpr double kServiceHeaderHeight = 50;
// The strip takes the top 10 points and the controls are placed from its lower edge: they start at
// 18 and, being 24 high, end at 42 of the header's 50.
constexpr double kStripHeight = 10;
constexpr double kTitleGrowth = 1.5;
// The first system whose screens have a light and a dark style.
constexpr int kInterfaceStyleSystem = 13;

template <typename Header>
void registerHeader(const char* name) {
  // The registered nib is a factory that ignores its owner argument and builds a new header on
  // each call, so a header type needs a default constructor.
  ui::NibRegistry::shared().registerNib(name, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<Header>();
    header->setFrame(ui::Rect(0, 0, kServiceHeaderWidth, kServiceHeaderHeight));
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

bool darkStyleShown(const ui::View& view) {
  // The version is tested first, so the interface style is read only on systems that have one.
  return ui::SystemVersion::isAtLeast(kInterfaceStyleSystem) &&
         view.traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

// The host's medium-bold face at the label's size plus the growth; none when it has no such face.
std::optional<ui::Font> mediumBoldFont(double pointSize) {
  const auto fonts = KeloSearchKit::sharedInstance()->getKSKitFontConfig();
  if (!fonts || !fonts->mediumBoldFontName) return std::nullopt;
  // A label at 16 points gets 17.5. The growth is added to the size passed in, so applying the
  // result to the same label twice would enlarge it twice.
  return ui::Font::named(*fonts->mediumBoldFontName, pointSize + kTitleGrowth);
}

}  // namespace

ServiceHeaderCellIOS11::ServiceHeaderCellIOS11()
    : TableViewHeaderFooterView(kNibName),
      serviceImageView(std::make_shared<ui::ImageView>(ui::Rect(16, kStripHeight + 8, 24, 24))),
      viewAllButton(std::make_shared<ui::Button>(ui::Rect(290, kStripHeight + 8, 80, 24))),
      sectionSeparatorView(std::make_shared<ui::View>(ui::Rect(0, 0, kServiceHeaderWidth, kStripHeight))),
      serviceDisplayName(KSLabel::make<KSTitleLabel>(ui::Rect(48, kStripHeight + 8, 120, 24))),
      accountDisplayName(KSLabel::make<KSSubtitleLabel>(ui::Rect(168, kStripHeight + 8, 120, 24))),
      serviceName(Services::All) {
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           sectionSeparatorView, serviceImageView, serviceDisplayName, accountDisplayName, viewAllButton}) {
    contentView()->addSubview(view);
  }
}

void ServiceHeaderCellIOS11::registerNib() { registerHeader<ServiceHeaderCellIOS11>(kNibName); }

void ServiceHeaderCellIOS11::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  const auto theme = ThemeService::sharedInstance().theme();
  setBackgroundColor(theme->viewBackGroundColor());
  contentView()->setBackgroundColor(theme->viewBackGroundColor());
  const std::weak_ptr<ServiceHeaderCellIOS11> weak = sharedAs<ServiceHeaderCellIOS11>();
  performUIUpdatesOnMain([weak] {
    const auto self = weak.lock();
    if (!self) return;
    // The theme is fetched again here, not captured, so the label gets the one in force when this
    // block runs.
    self->serviceDisplayName->setTextColor(ThemeService::sharedInstance().theme()->titleColor());
    if (const auto font = mediumBoldFont(self->serviceDisplayName->font().pointSize())) {
      self->serviceDisplayName->setFont(*font);
    }
  });
  viewAllButton->setTintColor(ColorConstants::Components::buttonTintColor::tintColor());
  viewAllButton->setBackgroundColor(theme->viewBackGroundColor());
  viewAllButton->setTitle(I18NUtil::ResultVC::HeaderCell::ViewAll(), ui::ControlState::normal);
  viewAllButton->addTarget(weak.lock(), &ServiceHeaderCellIOS11::didTapViewAll,
                           ui::ControlEvent::touchUpInside);
  performUIUpdatesOnMain([weak] {
    if (const auto self = weak.lock()) {
      self->viewAllButton->setTitleFont(
          FontMetrics::scaledFont(ThemeService::sharedInstance().theme()->subTitleFont()));
    }
  });
  sectionSeparatorView->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  performUIUpdatesOnMain([weak] {
    if (const auto self = weak.lock()) self->setInnerShadow();
  });
}

// A null item leaves the header exactly as it was; clearing the former section's texts is the job
// of prepareForReuse.
void ServiceHeaderCellIOS11::setItem(std::shared_ptr<ServiceResultViewModel> item) {
  if (!item) return;
  item_ = std::move(item);
  serviceDisplayName->setText(item_->sectionTitle());
  showAccount(*item_);
  // Must come before setServiceimage, which reads this member and not the item.
  serviceName = item_->serviceName();
  setServiceimage();
}

// Picks the text beside the title. Without metadata it is an empty string; with metadata but a
// missing or empty name it is no text at all, so empty brackets are never shown.
void ServiceHeaderCellIOS11::showAccount(const ServiceResultViewModel& model) {
  const auto& metaData = model.searchResultsMetaData();
  if (!metaData) {
    accountDisplayName->setText(std::string());
    return;
  }
  // A mail section's account id is its address, which tells two accounts of one name apart.
  const auto& name =
      model.serviceName() == Services::Quillo ? metaData->accountID() : metaData->accountDisplayName();
  // The name "Sales" becomes "  (Sales)  ", with two spaces on either side to set it apart from
  // its neighbours.
  accountDisplayName->setText(name && !name->empty() ? std::optional("  (" + *name + ")  ") : std::nullopt);
}

// Works from serviceName alone, so it can run again after a style change without the model. A
// service without an icon hides the image view.
void ServiceHeaderCellIOS11::setServiceimage() {
  const auto icon = ServiceIconUtils::getServiceIcon(serviceName);
  if (!icon) {
    serviceImageView->setHidden(true);
    return;
  }
  const auto drawn = ui::Image::drawnWithInset(icon, kIconInset);
  serviceImageView->setImage(drawn);
  if (darkStyleShown(*this)) {
    // A template image is drawn as a shape in the tint colour, which makes the icon white on a
    // dark background. On a return to the light style, the plain image set above replaces this
    // copy.
    serviceImageView->setImage(drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
    serviceImageView->setTintColor(ui::Color::white());
  }
}

void ServiceHeaderCellIOS11::setInnerShadow() {
  addSeparatorShadow(*sectionSeparatorView, kShadowRadius);
}

void ServiceHeaderCellIOS11::traitCollectionDidChange(const ui::TraitCollection& previous) {
  TableViewHeaderFooterView::traitCollectionDidChange(previous);
  if (!ui::SystemVersion::isAtLeast(kInterfaceStyleSystem)) return;
  // Other trait changes, such as a new size class, end here and leave the shadow and icon
  // untouched.
  if (previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
  // The shadow's colours follow the style: the old one goes before the new one is drawn.
  removeAllSublayers(*sectionSeparatorView);
  sectionSeparatorView->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<ServiceHeaderCellIOS11>())] {
    if (const auto self = weak.lock()) self->setInnerShadow();
  });
  // The icon is tinted only in the dark style, so it has to be chosen again as well.
  setServiceimage();
}

void ServiceHeaderCellIOS11::prepareForReuse() {
  TableViewHeaderFooterView::prepareForReuse();
  // Undoes the hiding done for a service without an icon; setServiceimage itself never shows the
  // view again, so without this the next section would lack its icon.
  serviceImageView->setHidden(false);
  // A section without a model sets none: it must not show, or open, the section shown before.
  serviceDisplayName->setText(std::nullopt);
  accountDisplayName->setText(std::nullopt);
  serviceName = Services::All;
}

// The table is told first, then the host's listener, and neither depends on the other: a header
// whose table is gone still reports the tap, and a host without listeners still gets the move to
// the service's tab.
void ServiceHeaderCellIOS11::didTapViewAll(ui::Control&) {
  if (const auto table = delegate.lock()) table->toggleSection(*this, serviceName);
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  const auto listener = listeners ? listeners->getResultActionListener() : nullptr;
  if (listener) listener->didTapViewAll(serviceName, 0);
}

StickyServiceHeaderCellIOS11::StickyServiceHeaderCellIOS11()
    : TableViewHeaderFooterView(kNibName),
      accountDisplayName(KSLabel::make<KSLargeSubtitleLabel>(ui::Rect(16, 8, 300, 24))) {
  contentView()->addSubview(accountDisplayName);
}

void StickyServiceHeaderCellIOS11::registerNib() { registerHeader<StickyServiceHeaderCellIOS11>(kNibName); }

void StickyServiceHeaderCellIOS11::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  contentView()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<StickyServiceHeaderCellIOS11>())] {
    const auto self = weak.lock();
    if (!self) return;
    const auto label = self->accountDisplayName;
    // One point is added to the label's current size, 14 becoming 15, so this block must run only
    // once for each header.
    label->setFont(label->font().withSize(label->font().pointSize() + 1));
    label->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  });
}

}  // namespace searchkit
