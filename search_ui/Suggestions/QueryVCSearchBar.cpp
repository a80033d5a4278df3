#include "search_ui/Suggestions/QueryVCSearchBar.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SuggestionActionListener.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/Suggestions/SelectedServiceChip.h"
#include "search_ui/Suggestions/ServiceSuggestionCell.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/VoiceSearch/KOSVoiceSearchVC.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using QueryVC = SearchResultsViewModel::QueryVC;
using ServiceNames = searchclient::KSClientServiceNameConstants;

constexpr double kCornerRadius = 5;
constexpr double kBarChipInset = 5;
// Above the service chip, whatever the order of the views.
constexpr double kMentionChipZPosition = 999999999;
constexpr double kMentionNameFontSize = 15;
constexpr const char* kBarCloseImage = "searchsdk-close";
constexpr const char* kBarMicImage = "searchsdk-mic";
constexpr const char* kMentionPlaceholderImage = "searchsdk-nouser-image";

std::shared_ptr<const ui::Image> kitImage(const char* name) {
  return ui::Image::named(name, KeloSearchKit::frameworkBundle());
}

// A round image view of `frame` showing `image` redrawn as given, in `background`, not clipped.
std::shared_ptr<ui::ImageView> roundIcon(ui::Rect frame, std::shared_ptr<const ui::Image> image, ui::Color background) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(std::move(image));
  view->layer().cornerRadius = frame.width() / 2;
  view->setBackgroundColor(background);
  view->layer().masksToBounds = false;
  return view;
}

std::shared_ptr<const ui::Image> templated(const std::shared_ptr<const ui::Image>& image) {
  return image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

}  // namespace

QueryVCSearchBar::QueryVCSearchBar(ui::Rect frame) : TextField(frame) {}

void QueryVCSearchBar::awakeFromNib() {
  TextField::awakeFromNib();
  setUp();
}

std::optional<std::string> QueryVCSearchBar::selectedServiceKey() {
  return UserPrefOrder::serviceKeyAt(SearchResultsViewModel::selectedServiceIndex);
}

void QueryVCSearchBar::setUp() {
  setKeyboardType(ui::KeyboardType::standard);
  setReturnKeyType(ui::ReturnKeyType::search);
  // Queries are names, addresses and words of the user's own: typed as they are.
  setAutocorrectionType(ui::TextAutocorrectionType::no);
  setAutocapitalizationType(ui::TextAutocapitalizationType::none);
  layer().cornerRadius = kCornerRadius;
  const auto theme = ThemeService::sharedInstance().theme();
  setFont(theme->titleFont());
  setBackgroundColor(theme->viewBackGroundColor());
  setTextColor(theme->titleColor());
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    setTintColor(config->getSearchKitThemeColor());
  }
  setLeftViewMode(ui::TextFieldViewMode::always);
  setRightViewMode(ui::TextFieldViewMode::always);
  updateLeftView();
  if (text().empty() && !QueryVC::isAtMensionSelected) {
    currentRightViewMode = RightViewType::voiceSearch;
    addVoiceSearchButton();
  } else {
    currentRightViewMode = RightViewType::clearButton;
    configureRightView();
  }
}

void QueryVCSearchBar::updateLeftView() {
  const auto service = selectedServiceKey();
  // Set before the service chip lands, and without a service order too: the bar says what it is for
  // while its left view is still queued or never comes.
  if (QueryVC::isAtMensionSelected) {
    setPlaceholder(std::nullopt);
  } else {
    setPlaceholder(service == ServiceNames::All ? I18NUtil::SuggestionVC::SearchBoxHintForAllService()
                                                : I18NUtil::SuggestionVC::SearchBoxHintForAService());
  }
  if (!service) {
    // No service order yet: its download brings one. Asked once, so that a download that fails
    // does not bring the download screen back each time the query screen shows again.
    if (const auto host = KeloSearchKit::sharedInstance()->appViewController(); host && !askedForServiceOrder_) {
      askedForServiceOrder_ = true;
      KeloSearchKit::sharedInstance()->showWidgetDownloadingScreen(host);
    }
    return;
  }
  const double side = frame().height();
  auto container = std::make_shared<ui::View>(ui::Rect(0, 0, side, side));
  container->addSubview(createServiceView());
  if (QueryVC::isAtMensionSelected) {
    // The contact chip reaches 10 points beyond the container, which does not clip.
    auto contact = createContactView();
    container->setFrame({0, 0, side + contact->frame().width() - 10, side});
    container->addSubview(contact);
  }
  installLeftView(std::move(container));
}

void QueryVCSearchBar::installLeftView(std::shared_ptr<ui::View> view) {
  // Queued, so that the last of several installs in one action wins.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<QueryVCSearchBar>()), view = std::move(view)] {
    if (const auto self = weak.lock()) {
      self->setLeftViewMode(ui::TextFieldViewMode::always);
      self->setLeftView(view);
    }
  });
}

std::shared_ptr<ui::View> QueryVCSearchBar::tappable(ui::Rect frame, const char* identifier,
                                                     void (QueryVCSearchBar::*action)()) {
  return tappableView(frame, identifier, sharedAs<QueryVCSearchBar>(), action);
}

std::shared_ptr<ui::View> QueryVCSearchBar::createServiceView() {
  const double side = frame().height() - 10;
  auto chip = tappable({kBarChipInset, kBarChipInset, side, side}, kServiceChipIdentifier, &QueryVCSearchBar::serviceTapped);
  const auto service = selectedServiceKey();
  // A service without an icon shows an empty chip.
  SelectedServiceChip::draw(*chip, service ? ServiceIconUtils::getServiceIcon(*service) : nullptr, kBarChipInset, side,
                            side, traitCollection());
  return chip;
}

std::shared_ptr<ui::View> QueryVCSearchBar::createContactView() {
  const double height = frame().height();
  auto chip = tappable({height, kBarChipInset, height - 10, height - 10}, kContactChipIdentifier,
                       &QueryVCSearchBar::contactTouched);
  chip->layer().zPosition = kMentionChipZPosition;
  auto photo = std::make_shared<ui::ImageView>(ui::Rect(0, 0, chip->frame().width(), chip->frame().height()));
  if (const auto placeholder = kitImage(kMentionPlaceholderImage)) maskCircle(*photo, placeholder);
  chip->addSubview(photo);
  if (QueryVC::suggestionKUID) kfLoadImageView(photo, SuggestionTerm::photoURL(*QueryVC::suggestionKUID));
  return chip;
}

void QueryVCSearchBar::configureRightView() {
  const double side = frame().height() - 5;
  auto control = tappable({0, 0, side, side}, kClearButtonIdentifier, &QueryVCSearchBar::isclearButtonTapped);
  if (const auto close = kitImage(kBarCloseImage)) {
    control->addSubview(roundIcon({0, 3, side - 8, side - 8}, drawOnLargerCanvas(*close, {10, 10}, {5, 5}),
                                  ui::Color::rgba(0.9, 0.9, 0.9, 1)));
  }
  currentRightViewMode = RightViewType::clearButton;
  addFilterButton(control);
}

void QueryVCSearchBar::addVoiceSearchButton() {
  const double side = frame().height() - 5;
  auto control = tappable({0, 0, side, side}, kVoiceButtonIdentifier, &QueryVCSearchBar::didVoiceSearchTapped);
  if (const auto mic = kitImage(kBarMicImage)) {
    auto icon = roundIcon({0, 0, side - 5, side - 5}, templated(drawOnLargerCanvas(*mic, {0, 2}, {0, 2})),
                          ui::Color::clear());
    icon->setTintColor(ColorConstants::Components::VoiceButton::tintColor());
    control->addSubview(icon);
  }
  currentRightViewMode = RightViewType::voiceSearch;
  addFilterButton(control);
}

void QueryVCSearchBar::addFilterButton(const std::shared_ptr<ui::View>& after) {
  auto right = after;
  const auto service = selectedServiceKey();
  if (!service || (*service != ServiceNames::All && *service != ServiceNames::Rolla)) {
    const double width = after->frame().width();
    const double height = after->frame().height();
    after->setFrame({after->frame().minX(), 0, width, height});
    auto filter = FilterButtonView::make(ui::Rect(width, 0, width, height - 5));
    filter->queryVCsearchbar = sharedAs<QueryVCSearchBar>();
    right = std::make_shared<ui::View>();
    right->addSubview(filter);
    right->addSubview(after);
    right->setFrame({0, 0, 2 * width + 5, std::max(height, filter->frame().height())});
  }
  // Queued, so that the last of several installs in one action wins.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<QueryVCSearchBar>()), right] {
    if (const auto self = weak.lock()) {
      self->setRightViewMode(ui::TextFieldViewMode::always);
      self->setRightView(right);
    }
  });
}

void QueryVCSearchBar::didVoiceSearchTapped() {
  resignFirstResponder();
  const auto screen = parentVC.lock();
  if (screen && ui::SystemVersion::isAtLeast(KOSVoiceSearchVC::kMinimumSystem)) {
    auto voice = KOSVoiceSearchVC::vcInstanceFromStoryboard();
    voice->parentVC = screen;
    voice->changeParentNavTintColor = false;
    screen->present(voice, false);
  }
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [](SuggestionActionListener& listener) { listener.onVoiceInputClick(); });
}

void QueryVCSearchBar::isclearButtonTapped() {
  addVoiceSearchButton();
  setText("");
  QueryVC::suggestionPageSearchText.clear();
  QueryVC::isAtMensionSelected = false;
  QueryVC::isNamelabledisplay = false;
  QueryVC::suggestionKUID = -1;
  serviceTapped();
  awakeFromNib();
  if (const auto screen = parentVC.lock()) {
    auto& data = screen->queryVCHelper();
    data.searchContacts("", SearchQueryVCUseCases::kCurrentLimit);
    data.searchHistory("");
    data.searchSavedSearches("");
    performUIUpdatesOnMain([weak = std::weak_ptr(screen)] {
      if (const auto table = weak.lock() ? weak.lock()->suggestionTableView() : nullptr) table->reloadData();
    });
  }
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [](SuggestionActionListener& listener) { listener.clearedSearchQuery(); });
}

void QueryVCSearchBar::serviceTapped() {
  const auto screen = parentVC.lock();
  if (!screen) return;
  QueryVC::isSuggestionServiceIconTapped = true;
  if (const auto table = screen->suggestionTableView()) {
    table->reloadData();
    if (const auto strip = std::dynamic_pointer_cast<ServiceSuggestionCell>(table->cellForRow({0, 0}))) {
      strip->showSelectedService();
    }
  }
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [](SuggestionActionListener& listener) { listener.onShowServiceSectionClick(); });
}

void QueryVCSearchBar::contactTouched() {
  if (QueryVC::isNamelabledisplay) {
    updateLeftView();
    QueryVC::isNamelabledisplay = false;
    return;
  }
  const auto left = leftView();
  if (!left) return;
  QueryVC::isNamelabledisplay = true;
  const double barWidth = frame().width();
  const double barHeight = frame().height();
  const double nameWidth = ui::Font::systemFont(kMentionNameFontSize).widthOf(QueryVC::suggestionContactName);
  const double leftWidth = left->frame().width();
  const double leftHeight = left->frame().height();
  const auto card = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();

  // The name's share of the pill stops at half the bar less its height, however long the name.
  auto pill = std::make_shared<ui::View>(ui::Rect(leftWidth - (leftHeight - 25) / 2, 5,
                                                  std::min(barWidth / 2 - barHeight, nameWidth) + 5 + (leftHeight - 10) + 4,
                                                  leftHeight - 10));
  pill->setAccessibilityIdentifier(kNamePillIdentifier);
  pill->setBackgroundColor(card);
  const double pillWidth = pill->frame().width();
  const double pillHeight = pill->frame().height();
  auto name = std::make_shared<ui::Label>(ui::Rect(pillHeight / 2 + 4, 0, pillWidth - pillHeight / 2, pillHeight));
  name->setFont(ThemeService::sharedInstance().theme()->titleFont());
  name->setText(QueryVC::suggestionContactName);
  pill->addSubview(name);

  auto close = tappable({pill->frame().maxX() - pillHeight / 2, pill->frame().minY(), pillHeight, pillHeight},
                        kNamePillCloseIdentifier, &QueryVCSearchBar::CloseNameLable);
  if (const auto image = kitImage(kBarCloseImage)) {
    auto icon = roundIcon({0, 0, pillHeight, pillHeight}, templated(drawOnLargerCanvas(*image, {24, 24}, {12, 12})), card);
    icon->setTintColor(ui::Color::gray());
    close->addSubview(icon);
  }
  left->setFrame({0, 0, leftWidth + pillWidth, leftHeight});
  left->addSubview(pill);
  left->addSubview(close);
  setLeftView(left);
}

void QueryVCSearchBar::CloseNameLable() {
  QueryVC::isAtMensionSelected = false;
  QueryVC::isNamelabledisplay = false;
  QueryVC::suggestionKUID = -1;
  serviceTapped();
  awakeFromNib();
}

bool QueryVCSearchBar::canPerformAction(const std::string& action) const {
  if (action == kCopyAction || action == kCutAction) {
    return TextField::canPerformAction(action) && KeloSearchKit::sharedInstance()->isTextCopyEnabled();
  }
  return TextField::canPerformAction(action);
}

ui::Size QueryVCSearchBar::intrinsicContentSize() const { return layoutFittingExpandedSize(); }

void QueryVCSearchBar::deleteBackward() {
  if (text().empty() && QueryVC::isAtMensionSelected) {
    QueryVC::isAtMensionSelected = false;
    serviceTapped();
    awakeFromNib();
    QueryVC::suggestionKUID = -1;
  }
  TextField::deleteBackward();
}

ui::Rect QueryVCSearchBar::textRect(ui::Rect bounds) const {
  // The mention's chip reaches 20 points beyond the left view.
  const double left = !leftView() ? 10 : leftView()->frame().width() + (QueryVC::isAtMensionSelected ? 20 : 0);
  const double right = rightView() ? rightView()->frame().width() - 10 : 0;
  return {bounds.minX() + left, bounds.minY(), bounds.width() - (left + right), bounds.height()};
}

ui::Rect QueryVCSearchBar::clearButtonRect(ui::Rect bounds) const {
  const double side = frame().height();
  return {bounds.maxX() - side, bounds.minY(), side, side};
}

void QueryVCSearchBar::layoutSubviews() {
  TextField::layoutSubviews();
  setRightViewMode(ui::TextFieldViewMode::always);
}

void QueryVCSearchBar::traitCollectionDidChange(const ui::TraitCollection& previous) {
  TextField::traitCollectionDidChange(previous);
  // The service chip's look follows the appearance.
  updateLeftView();
}

}  // namespace searchkit
