#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "search_ui/Suggestions/RightViewType.h"

namespace searchkit {

class SearchQueryViewController;

// The query screen's text field: the selected service's chip and the mentioned contact's chip on
// the left, the microphone or clear button (and the service's filter button) on the right. It
// keeps no query state: the text, the service and the mention live in the shared search state, and
// every rebuild (awakeFromNib) redraws both sides and the placeholder from it. Main queue only.
class QueryVCSearchBar : public platform::ui::TextField {
 public:
  static constexpr const char* kVoiceButtonIdentifier = "searchVoiceButton";
  static constexpr const char* kClearButtonIdentifier = "searchClearButton";
  static constexpr const char* kServiceChipIdentifier = "searchServiceChip";
  static constexpr const char* kContactChipIdentifier = "searchContactChip";
  static constexpr const char* kNamePillIdentifier = "searchMentionName";
  static constexpr const char* kNamePillCloseIdentifier = "searchMentionClose";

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
  // The filter button to the right of `view`, for the services that have filters.
  void addFilterButton(const std::shared_ptr<platform::ui::View>& after);
  void didVoiceSearchTapped();
  void isclearButtonTapped();
  void serviceTapped();
  void updateLeftView();
  std::shared_ptr<platform::ui::View> createServiceView();
  std::shared_ptr<platform::ui::View> createContactView();
  // Unfolds or folds the mentioned contact's name.
  void contactTouched();
  // Removes the mention from the name pill.
  void CloseNameLable();

  bool canBecomeFirstResponder() const override { return true; }
  // Copy and cut only while the host allows copying text.
  bool canPerformAction(const std::string& action) const override;
  platform::ui::Size intrinsicContentSize() const override;
  // Backspace in an empty field removes the mention first.
  void deleteBackward() override;
  platform::ui::Rect textRect(platform::ui::Rect bounds) const override;
  platform::ui::Rect placeholderRect(platform::ui::Rect bounds) const override { return textRect(bounds); }
  platform::ui::Rect editingRect(platform::ui::Rect bounds) const override { return textRect(bounds); }
  platform::ui::Rect clearButtonRect(platform::ui::Rect bounds) const override;
  void layoutSubviews() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  // The key of the selected service in the user's order, the index clamped to the tabs; none
  // without an order.
  static std::optional<std::string> selectedServiceKey();

 private:
  // A control of the bar's right side, `side` square, calling `action` when tapped.
  std::shared_ptr<platform::ui::View> tappable(platform::ui::Rect frame, const char* identifier,
                                               void (QueryVCSearchBar::*action)());
  void installLeftView(std::shared_ptr<platform::ui::View> view);

  bool askedForServiceOrder_ = false;
};

}  // namespace searchkit
