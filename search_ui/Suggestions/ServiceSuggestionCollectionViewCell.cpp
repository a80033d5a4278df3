/*
 * Draws one service chip, an icon circle over a name, in a selected or unselected look. The look
 * follows from comparing the chip's serviceName with the name selected in SearchResultsViewModel,
 * so the owner sets serviceName and then calls configureCell. The image view serves as a holder:
 * the circles are added to it as subviews and removed before the next drawing.
 */
#include "search_ui/Suggestions/ServiceSuggestionCollectionViewCell.h"

#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Suggestions/SelectedServiceChip.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using SuggestionColors = ColorConstants::SuggestionVC;

// Leaves 50 - 2 * 8 = 34 points for the icon; the gradient look's 10 leaves 30.
constexpr double kIconInset = 8;
constexpr double kGradientIconInset = 10;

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
  // The circles are subviews, so clearing the image alone would leave the former service's icon on
  // a reused chip.
  clearDrawing();
}

void ServiceSuggestionCollectionViewCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
  CollectionViewCell::traitCollectionDidChange(previous);
  // Colours and insets are worked out for one appearance at drawing time, so a change of traits
  // needs a full redraw.
  configureCell();
}

bool ServiceSuggestionCollectionViewCell::isDarkAppearance() const {
  return SelectedServiceChip::isDark(traitCollection());
}

void ServiceSuggestionCollectionViewCell::clearDrawing() {
  // Every view an earlier drawing added, the gradient's backing view included.
  while (!image->subviews().empty()) image->subviews().back()->removeFromSuperview();
}

void ServiceSuggestionCollectionViewCell::configureCell() {
  // configureCell runs again on reloads and trait changes; without this step the circles would
  // pile up.
  clearDrawing();
  const auto icon = ServiceIconUtils::getServiceIcon(serviceName);
  if (serviceName != SearchResultsViewModel::selectedServiceName) {
    drawUnselected(icon);
  } else {
    drawSelected(icon);
  }
}

void ServiceSuggestionCollectionViewCell::drawUnselected(const std::shared_ptr<const ui::Image>& icon) {
  // Both looks set the name's colour, so a reused chip does not keep the colour of the other look.
  label->setTextColor(ThemeService::sharedInstance().theme()->subTitleColor());
  auto circle = createCircularImageViewWithInset(icon, SuggestionColors::UnSelectedStateServiceBgColor(),
                                                 colorFromRGB(SelectedServiceChip::kBorderRGB), kIconInset, kIconSide, kIconSide);
  image->addSubview(circle);
  // Works on the finished circle, whose image it turns into a white template for the dark
  // appearance.
  if (isDarkAppearance()) SelectedServiceChip::tintWhite(*circle);
}

void ServiceSuggestionCollectionViewCell::drawSelected(const std::shared_ptr<const ui::Image>& icon) {
  const auto nameColor = KSDynamicResolved(KSDynamicColor(SuggestionColors::Gradient::BottomColor(), ui::Color::white()));
  label->setTextColor(nameColor.resolved(traitCollection()));
  // The inset is chosen by the same isDark test that draw uses for its path, which keeps margin
  // and look in step.
  SelectedServiceChip::draw(*image, icon, isDarkAppearance() ? kIconInset : kGradientIconInset, kIconSide, kIconSide,
                            traitCollection());
}

}  // namespace searchkit
