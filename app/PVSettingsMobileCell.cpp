/*
 * Builds the row for one recovery number and leaves its content to PVSettingsRecoveryController,
 * which sets the text, the mark's colour, the spinner and the button's action in cellForRow.
 */
#include "app/PVSettingsMobileCell.h"

#include "app/PVSettingsRecoveryController.h"
#include "app/RoundedButton.h"
#include "app/Utils/Localized.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kIndicatorMargin = 20;

}  // namespace

PVSettingsMobileCell::PVSettingsMobileCell() : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  auto indicator = std::make_shared<ui::View>(ui::Rect{kIndicatorMargin, 17, 10, 10});
  auto title = std::make_shared<ui::Label>(ui::Rect{40, 0, 220, PVSettingsRecoveryController::kRowHeight});
  auto remove = std::make_shared<RoundedButton>();
  remove->setFrame({270, 7, 90, 30});
  remove->setTitle(Localized::string("Common_delete"));
  content->addSubview(indicator);
  content->addSubview(title);
  content->addSubview(remove);
  auto spinner = std::make_shared<ui::ActivityIndicatorView>();
  // Covers 236 to 256 across, inside the title's 40 to 260, so it is added after the title to be
  // drawn on top of a long number.
  spinner->setFrame({236, 12, 20, 20});
  content->addSubview(spinner);
  deletionSpinner = spinner;
  primaryIndicator = indicator;
  titleLabel = title;
  buttonAction = remove;
}

}  // namespace keyvant
