#include "search_ui/Views/KSLabel.h"

#include "search_ui/ThemeService.h"
#include "search_ui/Utils/LabelExtensions.h"

namespace searchkit {
namespace {

using ColorGetter = platform::ui::Color (Theme::*)() const;
using FontGetter = platform::ui::Font (Theme::*)() const;

void style(platform::ui::Label& label, ColorGetter color, FontGetter font) {
  const auto theme = ThemeService::sharedInstance().theme();
  label.setTextColor(((*theme).*color)());
  customFontScaleFactor(label, ((*theme).*font)());
}

}  // namespace

void KSTitleLabel::setupLabel() { style(*this, &Theme::titleColor, &Theme::titleFont); }
void KSSubtitleLabel::setupLabel() { style(*this, &Theme::subTitleColor, &Theme::subTitleFont); }
void KSLargeSubtitleLabel::setupLabel() { style(*this, &Theme::largeSubTitleColor, &Theme::largeSubTitleFont); }
void KSHeaderLabel::setupLabel() { style(*this, &Theme::headerTitleColor, &Theme::headerTitleFont); }

}  // namespace searchkit
