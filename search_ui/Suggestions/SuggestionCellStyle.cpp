/*
 * Gives suggestion rows their common background, icon and append arrow. The functions hold no
 * state and work on views the caller passes in, so a row can use just the parts it needs.
 */
#include "search_ui/Suggestions/SuggestionCellStyle.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/CircularImageView.h"

namespace searchkit {
namespace {

// Taken from both sides of the 40-point circle, this leaves 20 points for the image.
constexpr double kSuggestionIconPadding = 10;
constexpr double kSuggestionIconSide = 40;
constexpr const char* kAppendArrowImage = "searchsdk-append";

}  // namespace

void SuggestionCellStyle::apply(platform::ui::TableViewCell& cell) {
  cell.setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  // A new view is made for the cell on each call, since a view can sit in just one parent.
  auto selected = std::make_shared<platform::ui::View>();
  selected->setBackgroundColor(ColorConstants::SettingsVC::SelectedServiceTableBGColor());
  cell.setSelectedBackgroundView(std::move(selected));
}

void SuggestionCellStyle::addIcon(platform::ui::View& holder, const std::string& imageName) {
  addTintedRoundIcon(holder, imageName, platform::ui::Color::white(), kSuggestionIconPadding,
                     kSuggestionIconSide);
}

void SuggestionCellStyle::styleAppendArrow(platform::ui::Button& button) {
  // The arrow is looked up in the kit's own bundle, not the host app's.
  button.setImage(platform::ui::Image::named(kAppendArrowImage, KeloSearchKit::frameworkBundle()));
  button.setAccessibilityIdentifier(kAppendButtonIdentifier);
}

}  // namespace searchkit
