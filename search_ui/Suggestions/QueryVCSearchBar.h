#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "search_ui/Suggestions/RightViewType.h"

namespace searchkit {

class SearchQueryViewController;

// The query screen's text field. It keeps no query state: the text, the service and the mention
// live in the shared search state, and every rebuild (awakeFromNib) redraws the placeholder and
// the right-hand control from it. Main queue only.
class QueryVCSearchBar : public platform::ui::TextField {
 public:
  static constexpr const char* kVoiceButtonIdentifier = "searchVoiceButton";
  static constexpr const char* kClearButtonIdentifier = "searchClearButton";

  explicit QueryVCSearchBar(platform::ui::Rect frame = {});

  // The query screen that owns the bar; weak, so that the two do not keep each other.
  std::weak_ptr<SearchQueryViewController> parentVC;
  RightViewType currentRightViewMode = RightViewType::voiceSearch;

  void awakeFromNib() override;
  void setUp();
  // The clear button as the right view.
  void configureRightView();
  // The microphone as the right view.
  void addVoiceSearchButton();
  void didVoiceSearchTapped();
  void isclearButtonTapped();
  void serviceTapped();
  // Backspace in an empty field removes the mention first.
  void deleteBackward() override;

  // The key of the selected service in the user's order; none without an order.
  static std::optional<std::string> selectedServiceKey();

 private:
  void installRightView(const char* identifier, void (QueryVCSearchBar::*action)());

  bool askedForServiceOrder_ = false;
};

}  // namespace searchkit
