/*
 * Gives a text field the theme's font once, on waking from the nib, and its clear button the kit's
 * look on each layout pass.
 */
#include "search_ui/Views/FilterSearchBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kClearImageInset = 2;

}  // namespace

void FilterSearchBar::awakeFromNib() {
  TextField::awakeFromNib();
  setClearButtonMode(ui::TextFieldViewMode::always);
  setFont(ThemeService::sharedInstance().theme()->largeSubTitleFont());
}

void FilterSearchBar::layoutSubviews() {
  TextField::layoutSubviews();
  const auto clearImage = ui::Image::named("searchsdk-close", KeloSearchKit::frameworkBundle());
  for (const auto& subview : subviews()) {
    // The clear button is found by its type, so any button directly inside the field takes this
    // style; while there is none, the loop changes nothing.
    const auto button = std::dynamic_pointer_cast<ui::Button>(subview);
    if (!button) continue;
    setClearButtonMode(ui::TextFieldViewMode::always);
    button->setImage(clearImage, ui::ControlState::normal);
    button->setBackgroundColor(ui::Color::rgba(0.9, 0.9, 0.9, 1));
    button->setImageEdgeInsets({kClearImageInset, kClearImageInset, kClearImageInset, kClearImageInset});
    // Half the width turns a square button into a circle: 20 wide gives a radius of 10.
    button->layer().cornerRadius = button->frame().width() / 2;
  }
}

}  // namespace searchkit
