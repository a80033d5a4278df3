#include "search_ui/Suggestions/ServiceSuggestionCollectionViewCell.h"

#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using SuggestionColors = ColorConstants::SuggestionVC;

constexpr int kDarkAppearanceSystem = 13;
constexpr std::uint32_t kChipBorder = 0xD9D9D9;
constexpr double kIconInset = 8;
constexpr double kGradientIconInset = 10;

void tintWhite(ui::ImageView& view) {
  if (const auto drawn = view.image()) view.setImage(drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  view.setTintColor(ui::Color::white());
}

}  // namespace

ServiceSuggestionCollectionViewCell::ServiceSuggestionCollectionViewCell()
    : CollectionViewCell(kReuseIdentifier),
      image(std::make_shared<ui::ImageView>(ui::Rect(10, 8, kIconSide, kIconSide))),
      label(KSLabel::make<KSSubtitleLabel>(ui::Rect(0, 64, 70, 22))) {
  contentView()->addSubview(image);
  contentView()->addSubview(label);
}

void ServiceSuggestionCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  contentView()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
}

void ServiceSuggestionCollectionViewCell::prepareForReuse() {
  CollectionViewCell::prepareForReuse();
  image->setImage(nullptr);
  clearDrawing();
}

void ServiceSuggestionCollectionViewCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
  CollectionViewCell::traitCollectionDidChange(previous);
  configureCell();
}

bool ServiceSuggestionCollectionViewCell::isDarkAppearance() const {
  return ui::SystemVersion::isAtLeast(kDarkAppearanceSystem) &&
         traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

void ServiceSuggestionCollectionViewCell::clearDrawing() {
  // Every view an earlier drawing added, the gradient's backing view included.
  while (!image->subviews().empty()) image->subviews().back()->removeFromSuperview();
}

void ServiceSuggestionCollectionViewCell::configureCell() {
  clearDrawing();
  const auto icon = ServiceIconUtils::getServiceIcon(serviceName);
  if (serviceName != SearchResultsViewModel::selectedServiceName) {
    drawUnselected(icon);
  } else {
    drawSelected(icon);
  }
}

void ServiceSuggestionCollectionViewCell::drawUnselected(const std::shared_ptr<const ui::Image>& icon) {
  label->setTextColor(ThemeService::sharedInstance().theme()->subTitleColor());
  auto circle = createCircularImageViewWithInset(icon, SuggestionColors::UnSelectedStateServiceBgColor(),
                                                 colorFromRGB(kChipBorder), kIconInset, kIconSide, kIconSide);
  image->addSubview(circle);
  if (isDarkAppearance()) tintWhite(*circle);
}

void ServiceSuggestionCollectionViewCell::drawSelected(const std::shared_ptr<const ui::Image>& icon) {
  const auto nameColor = KSDynamicResolved(KSDynamicColor(SuggestionColors::Gradient::BottomColor(), ui::Color::white()));
  label->setTextColor(nameColor.resolved(traitCollection()));
  if (isDarkAppearance()) {
    std::optional<ui::Color> background;
    if (const auto config = KeloSearchKit::sharedInstance()->getSearchKitThemeConfig()) {
      background = KSDynamicResolved(config, &KSThemeConfig::tabBarSelectionIndicatorColor).resolved(traitCollection());
    }
    image->addSubview(createCircularImageViewWithInset(icon, background, colorFromRGB(kChipBorder), kIconInset,
                                                       kIconSide, kIconSide));
    return;
  }
  auto circle = createCircularImageViewWithInsetForGradient(icon, kGradientIconInset, kIconSide, kIconSide);
  tintWhite(*circle);
  auto backing = std::make_shared<ui::View>(circle->frame());
  auto gradient = std::make_shared<ui::GradientLayer>();
  gradient->colors = {SuggestionColors::Gradient::TopColor(), SuggestionColors::Gradient::BottomColor()};
  gradient->locations = {0, 1};
  gradient->frame = circle->bounds();
  gradient->cornerRadius = circle->frame().width() / 2;
  backing->layer().insertSublayer(gradient, 0);
  image->addSubview(backing);
  image->addSubview(circle);
}

}  // namespace searchkit
