/*
 * Builds the row's views in code and turns a tap on its button into a mail or a phone call.
 * registerNib stores a factory under the nib name, and awakeFromNib connects the button that the
 * factory put into actionButton. The value is read from rowData at the moment of the tap, so the
 * button acts on whatever the row holds then.
 */
#include "search_ui/Callouts/StaffaCalloutCellWithAction.h"

#include <algorithm>
#include <vector>

#include "platform/ui/NibRegistry.h"
#include "search_ui/QuickActions/IntentActionHandler.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kActionRowWidth = 375;
constexpr double kActionRowHeight = 64;
constexpr double kActionButtonSide = 44;
constexpr double kActionLabelGap = 4;

}  // namespace

void StaffaCalloutCellWithAction::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<StaffaCalloutCellWithAction>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kActionRowWidth, kActionRowHeight));
    // Three gaps are taken off: left of the text, between text and button, and right of the
    // button. That leaves 375 - 44 - 12 = 319, so the text ends at 323 and the button starts at
    // 327.
    const double textWidth = kActionRowWidth - kActionButtonSide - 3 * kActionLabelGap;
    auto field = std::make_shared<ui::Label>(ui::Rect(kActionLabelGap, kActionLabelGap, textWidth, 24));
    // The first label ends at 4 + 24 = 28, and one more gap puts this one at 32, in line with the
    // constraint below.
    auto value = std::make_shared<ui::Label>(ui::Rect(kActionLabelGap, 28 + kActionLabelGap, textWidth, 24));
    auto button = std::make_shared<ui::Button>(ui::Rect(kActionRowWidth - kActionButtonSide - kActionLabelGap,
                                                        (kActionRowHeight - kActionButtonSide) / 2,
                                                        kActionButtonSide, kActionButtonSide));
    button->setAccessibilityIdentifier("actionButton");
    auto gap = value->topAnchor().constraintEqualTo(field->bottomAnchor(), kActionLabelGap);
    // The cell's own pointers are weak, so it is the content view that keeps these views alive
    // once the factory returns. Both labels must be in it before the constraint between them is
    // activated.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{field, value, button}) {
      cell->contentView()->addSubview(view);
    }
    ui::LayoutConstraint::activate({gap});
    cell->fieldLabel = field;
    cell->fieldDataLabel = value;
    cell->actionButton = button;
    cell->labelGap = gap;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void StaffaCalloutCellWithAction::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto button = actionButton.lock()) {
    button->addTarget(sharedAs<StaffaCalloutCellWithAction>(),
                      &StaffaCalloutCellWithAction::actionButtonPressed, ui::ControlEvent::touchUpInside);
  }
}

void StaffaCalloutCellWithAction::actionButtonPressed() {
  if (!rowData) return;
  switch (rowData->dataType) {
    case RowDataType::Email:
      IntentActionHandler::sendNewMail(rowData->rowDataText);
      break;
    case RowDataType::PhoneNumber: {
      auto number = rowData->rowDataText;
      // Works on a copy, so the row's text keeps its spaces: "555 01 23" is dialled as "5550123".
      // Other punctuation is left in.
      std::erase(number, ' ');
      IntentActionHandler::makePhoneCall(number);
      break;
    }
    case RowDataType::RawData:
      break;
  }
}

}  // namespace searchkit
