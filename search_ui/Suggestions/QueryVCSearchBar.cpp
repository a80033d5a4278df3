#include "search_ui/Suggestions/QueryVCSearchBar.h"

#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SuggestionActionListener.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/VoiceSearch/KOSVoiceSearchVC.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using QueryVC = SearchResultsViewModel::QueryVC;

constexpr const char* kAllService = "all";
constexpr double kCornerRadius = 5;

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
  layer().cornerRadius = kCornerRadius;
  const auto theme = ThemeService::sharedInstance().theme();
  setFont(theme->titleFont());
  setBackgroundColor(theme->viewBackGroundColor());
  setTextColor(theme->titleColor());
  setRightViewMode(ui::TextFieldViewMode::always);
  if (const auto service = selectedServiceKey()) {
    if (QueryVC::isAtMensionSelected) {
      setPlaceholder(std::nullopt);
    } else {
      setPlaceholder(*service == kAllService ? I18NUtil::SuggestionVC::SearchBoxHintForAllService()
                                             : I18NUtil::SuggestionVC::SearchBoxHintForAService());
    }
  } else if (const auto host = KeloSearchKit::sharedInstance()->appViewController();
             host && !askedForServiceOrder_) {
    // No service order yet: its download brings one. Asked once, so that a download that fails
    // does not bring the download screen back each time the query screen shows again.
    askedForServiceOrder_ = true;
    KeloSearchKit::sharedInstance()->showWidgetDownloadingScreen(host);
  }
  if (text().empty() && !QueryVC::isAtMensionSelected) {
    currentRightViewMode = RightViewType::voiceSearch;
    addVoiceSearchButton();
  } else {
    currentRightViewMode = RightViewType::clearButton;
    configureRightView();
  }
}

void QueryVCSearchBar::installRightView(const char* identifier, void (QueryVCSearchBar::*action)()) {
  const auto side = frame().height() - 5;
  auto control = std::make_shared<ui::View>(ui::Rect(0, 0, side, side));
  control->setAccessibilityIdentifier(identifier);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<QueryVCSearchBar>(), action);
  control->addGestureRecognizer(tap);
  // Queued, so that the last of several installs in one action wins.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<QueryVCSearchBar>()), control] {
    if (const auto self = weak.lock()) {
      self->setRightViewMode(ui::TextFieldViewMode::always);
      self->setRightView(control);
    }
  });
}

void QueryVCSearchBar::configureRightView() {
  installRightView(kClearButtonIdentifier, &QueryVCSearchBar::isclearButtonTapped);
  currentRightViewMode = RightViewType::clearButton;
}

void QueryVCSearchBar::addVoiceSearchButton() {
  installRightView(kVoiceButtonIdentifier, &QueryVCSearchBar::didVoiceSearchTapped);
  currentRightViewMode = RightViewType::voiceSearch;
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
  if (const auto table = screen->suggestionTableView()) table->reloadData();
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [](SuggestionActionListener& listener) { listener.onShowServiceSectionClick(); });
}

void QueryVCSearchBar::deleteBackward() {
  if (text().empty() && QueryVC::isAtMensionSelected) {
    QueryVC::isAtMensionSelected = false;
    serviceTapped();
    awakeFromNib();
    QueryVC::suggestionKUID = -1;
  }
  TextField::deleteBackward();
}

}  // namespace searchkit
