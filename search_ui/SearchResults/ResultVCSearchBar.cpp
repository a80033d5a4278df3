/*
 * Builds the query field of the results screen and the views on its two sides. Setting up styles
 * the field, then makes the left and right views from the shared search state. A tap on the
 * contact photo widens the existing left view with a name chip and its close button; closing runs
 * the whole set-up again, which replaces the left view with a fresh one. The text area is worked
 * out from the widths of the side views, so a change on either side moves the text.
 */
#include "search_ui/SearchResults/ResultVCSearchBar.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using ResultVC = SearchResultsViewModel::ResultVC;
using ServiceNames = searchclient::KSClientServiceNameConstants;

constexpr double kResultBarCornerRadius = 6;
// Above the chips that the left view gains later.
constexpr double kMentionPhotoZPosition = 999999999;
constexpr double kResultBarMentionNameFontSize = 15;
constexpr double kCloseImageMargin = 12;
constexpr const char* kResultBarMentionPlaceholderImage = "searchsdk-nouser-image";
constexpr const char* kCloseImage = "searchsdk-back";

}  // namespace

// The set-up takes shared and weak pointers to the bar itself, which do not exist while the
// constructor runs; hence the bar is made first and set up after.
std::shared_ptr<ResultVCSearchBar> ResultVCSearchBar::make(ui::Rect frame) {
  auto bar = std::make_shared<ResultVCSearchBar>(frame);
  bar->setUp();
  return bar;
}

void ResultVCSearchBar::awakeFromNib() {
  TextField::awakeFromNib();
  setUp();
}

// Runs more than once in a bar's life, since closing the name chip comes back here. Each step must
// therefore replace what an earlier run left and not add to it.
void ResultVCSearchBar::setUp() {
  setAccessibilityIdentifier("resultSearchBar");
  setLeftViewMode(ui::TextFieldViewMode::always);
  const auto theme = ThemeService::sharedInstance().theme();
  setFont(theme->titleFont());
  setTextColor(theme->titleColor());
  updateLeftView();
  updateRightView();
  setBackgroundColor(ColorConstants::Components::SearchBar::backgroundColor());
  layer().cornerRadius = kResultBarCornerRadius;
  shadow(*this, ui::Color::darkGray(), 0.5, {0, 0}, 1, true);
}

void ResultVCSearchBar::updateLeftView() {
  // In the navigation bar the bar's first screen up the chain is the stack; its top shows the bar.
  auto parent = getParentViewController(*this);
  if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(parent))
    parent = stack->topViewController();
  const auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(parent);
  // The screen's current tab, clamped to the tabs; without tabs the placeholder stays.
  if (const auto service = screen ? UserPrefOrder::serviceKeyAt(screen->currentIndex) : std::nullopt) {
    // During a contact search the placeholder is removed, as the photo takes its place as the hint
    // of what is searched.
    if (ResultVC::isContactSearch) {
      setPlaceholder(std::nullopt);
    } else {
      setPlaceholder(*service == ServiceNames::All ? I18NUtil::SuggestionVC::SearchBoxHintForAllService()
                                                   : I18NUtil::SuggestionVC::SearchBoxHintForAService());
    }
  }
  std::shared_ptr<ui::View> left;
  if (ResultVC::isContactSearch) {
    const double height = frame().height();
    // The photo is a square with the padding above and below: a bar 36 high with padding 4 gives a
    // side of 28.
    const double side = height - 2 * contactViewPadding;
    auto photo = createContactView({8, contactViewPadding, side, side});
    left = std::make_shared<ui::View>(ui::Rect(0, 0, photo->frame().width(), height));
    left->addSubview(photo);
  }
  // `left` is null outside a contact search, which clears a photo left from before. The weak
  // pointer keeps a waiting update from holding the bar alive.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<ResultVCSearchBar>()), left = std::move(left)] {
    if (const auto self = weak.lock()) self->setLeftView(left);
  });
}

// Goes by the tab index in the shared state, whereas the left side asks the screen that shows the
// bar. Whoever changes the tab has to update that index before calling this.
void ResultVCSearchBar::updateRightView() {
  const auto service = UserPrefOrder::serviceKeyAt(SearchResultsViewModel::selectedServiceIndex);
  if (!service || *service == ServiceNames::All || *service == ServiceNames::Rolla) {
    // The view and its mode are both reset, so that a chip from the tab shown before does not
    // stay.
    setRightView(nullptr);
    setRightViewMode(ui::TextFieldViewMode::never);
    return;
  }
  const double height = frame().height();
  // Made anew each time, so that it shows the filters as they are now.
  auto chip = FilterButtonView::make(ui::Rect(0, 7, height - 4, height - 9));
  chip->setTag(kFilterButtonTag);
  setRightView(chip);
  setRightViewMode(ui::TextFieldViewMode::always);
}

// The returned view takes the taps and the photo inside it is only the picture. The placeholder is
// set before the load starts, so there is something to see until the real photo arrives.
std::shared_ptr<ui::View> ResultVCSearchBar::createContactView(ui::Rect frame) {
  auto view = tappableView(frame, kContactViewIdentifier, sharedAs<ResultVCSearchBar>(),
                           &ResultVCSearchBar::contactTouched);
  auto photo = std::make_shared<ui::ImageView>(ui::Rect(0, 0, frame.width(), frame.height()));
  maskCircle(*photo, ui::Image::named(kResultBarMentionPlaceholderImage, KeloSearchKit::frameworkBundle()));
  view->addSubview(photo);
  view->layer().zPosition = kMentionPhotoZPosition;
  // A mention without a user id keeps the placeholder photo.
  if (ResultVC::KUID != -1) kfLoadImageView(photo, SuggestionTerm::photoURL(ResultVC::KUID));
  return view;
}

// Lays the chip out from the sizes of the left view. The flag makes a second tap do nothing until
// the chip is closed; without it each tap would widen the left view again and add another chip.
void ResultVCSearchBar::contactTouched() {
  if (ResultVC::isNamelabledisplay) return;
  const auto left = leftView();
  if (!left) return;
  ResultVC::isNamelabledisplay = true;
  const double barWidth = frame().width();
  const double barHeight = frame().height();
  const double leftWidth = left->frame().width();
  const double leftHeight = left->frame().height();
  // Worked through for a bar of 300 by 36, a left view 28 wide and a name 200 wide: the chip is 28
  // high, starts at 28 - 14 + 5 = 19, partly under the photo, and is min(150 - 36, 200) + 5 + 32 +
  // 5 = 156 wide.
  const double chipHeight = leftHeight - 2 * contactViewPadding;
  const double nameWidth = ui::Font::systemFont(kResultBarMentionNameFontSize).widthOf(ResultVC::contactName);
  const auto chipColour = ColorConstants::Components::SearchBar::resultVCSearchbarAtMensionBGCOlor();

  // However long the name, its part stops at half the bar less the bar's height.
  auto chip = std::make_shared<ui::View>(
      ui::Rect(leftWidth - chipHeight / 2 + 5, contactViewPadding,
               std::min(barWidth / 2 - barHeight, nameWidth) + 5 + (chipHeight + 4) + 5, chipHeight));
  chip->setAccessibilityIdentifier(kNameChipIdentifier);
  chip->setBackgroundColor(chipColour);
  const double chipWidth = chip->frame().width();
  // Starts past the half of the photo that covers the chip's left end.
  auto name =
      std::make_shared<ui::Label>(ui::Rect(chipHeight / 2 + 4, 0, chipWidth - chipHeight / 2, chipHeight));
  name->setFont(ThemeService::sharedInstance().theme()->titleFont());
  name->setText(ResultVC::contactName);
  chip->addSubview(name);

  // A sibling of the chip and not its child, because it reaches beyond the chip: in the example it
  // spans 156 to 184, while the chip ends at 175. It is added last and so lies on top.
  auto close = tappableView(
      {leftWidth + chipWidth - chipHeight, chip->frame().minY(), chipHeight, chipHeight},
      kNameChipCloseIdentifier, sharedAs<ResultVCSearchBar>(), &ResultVCSearchBar::CloseNameLable);
  auto icon = std::make_shared<ui::ImageView>(ui::Rect(0, 0, chipHeight, chipHeight));
  if (const auto image = ui::Image::named(kCloseImage, KeloSearchKit::frameworkBundle())) {
    icon->setImage(drawOnLargerCanvas(*image, {2 * kCloseImageMargin, 2 * kCloseImageMargin},
                                      {kCloseImageMargin, kCloseImageMargin}));
  }
  icon->layer().cornerRadius = icon->frame().width() / 2;
  icon->setClipsToBounds(true);
  icon->setBackgroundColor(chipColour);
  close->addSubview(icon);

  // Widened to the right edge of the close button, 184 in the example. The button would otherwise
  // lie outside its parent, and the text, placed by this width, would run under the chip.
  left->setFrame({0, 0, leftWidth + chipWidth, leftHeight});
  left->addSubview(chip);
  left->addSubview(close);
  setLeftView(left);
}

// Clearing the flag lets the next tap unfold the name again. The contact itself is left alone, so
// the set-up builds the photo anew, without the chip.
void ResultVCSearchBar::CloseNameLable() {
  ResultVC::isNamelabledisplay = false;
  awakeFromNib();
}

ui::Size ResultVCSearchBar::intrinsicContentSize() const { return layoutFittingExpandedSize(); }

// With a left view 28 wide and a filter chip 32 wide in a bar of 300, the text starts at 43 and is
// 300 - 43 - 22 = 235 wide. Without side views only the 10 on the left is taken off.
ui::Rect ResultVCSearchBar::textRect(ui::Rect bounds) const {
  const double left = leftView() ? leftView()->frame().width() + 15 : 10;
  const double right = rightView() ? rightView()->frame().width() - 10 : 0;
  return {bounds.minX() + left, bounds.minY(), bounds.width() - left - right, bounds.height()};
}

}  // namespace searchkit
