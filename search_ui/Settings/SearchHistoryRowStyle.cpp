/*
 * Draws the two shared pieces of a history row: a round tinted icon, and a label that takes
 * highlighted text when a search is active and the plain string otherwise.
 */
#include "search_ui/Settings/SearchHistoryRowStyle.h"

#include "platform/foundation/TextMatching.h"
#include "platform/ui/Label.h"
#include "search_ui/SearchResults/ResultHighlighter.h"
#include "search_ui/Utils/CircularImageView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kRowIconPadding = 10;
constexpr double kRowIconSide = 50;

}  // namespace

void SearchHistoryRowStyle::addIcon(ui::View& holder, const std::string& imageName) {
  addTintedRoundIcon(holder, imageName, std::nullopt, kRowIconPadding, kRowIconSide);
}

void SearchHistoryRowStyle::showText(ui::Label& label, const std::string& text, bool searching,
                                     const std::optional<std::string>& searchText) {
  // An absent search text becomes an empty view and so ends on the plain path, as does one of
  // blanks only: two spaces trim to nothing, and nothing is marked.
  const auto trimmed = searchText ? platform::TextMatching::trimming(
                                        *searchText, platform::WhitespaceSet::whitespacesAndNewlines)
                                  : std::string_view();
  if (searching && !trimmed.empty()) {
    // A search text that makes no pattern marks nothing.
    if (auto marked = ResultHighlighter::genAutosuggestHighlightedString(trimmed, text, label.font(), 0)) {
      label.setAttributedText(std::move(marked));
      return;
    }
  }
  label.setText(text);
}

}  // namespace searchkit
