#include "search_ui/Suggestions/SuggestionCellStyle.h"

#include "platform/ui/TableViewCell.h"
#include "search_ui/ThemeService.h"

namespace searchkit {

void SuggestionCellStyle::apply(platform::ui::TableViewCell& cell) {
  cell.setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
}

}  // namespace searchkit
