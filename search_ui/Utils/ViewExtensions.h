#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Size.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace searchkit {

// An edge of a view that gets an inner shadow.
enum class ShadowEdge { top, left, bottom, right, none };

// The visual format's constraints over `views`, named "v0", "v1", ... by their place, added to
// `view`.
void addConstraintwithFormate(platform::ui::View& view, const std::string& format,
                              const std::vector<std::shared_ptr<platform::ui::View>>& views);
// The first view of the nib named after the view's class, with the view as owner. A nib without
// a view is a packaging fault: the program stops.
std::shared_ptr<platform::ui::View> loadNib(const std::shared_ptr<platform::ui::View>& view);
// Edges equal to `to`'s, active.
void pin(platform::ui::View& view, platform::ui::View& to);
// A card in the result card colour with rounded corners behind the view's other subviews, pinned
// to its edges.
void insertCardBackdrop(platform::ui::View& view, double cornerRadius);
// A gradient from the shadow colour into the card colour along each edge, `radius` thick.
void addInnerShadow(platform::ui::View& view, const std::vector<ShadowEdge>& to, double radius);
void removeAllSublayers(platform::ui::View& view);
// Each of `stack`'s shown arranged views under the one before, where a nib places them, as nothing
// lays a stack out headlessly; a hidden view takes no room. Answers the height they take together.
double placeOneUnderAnother(platform::ui::StackView& stack);
// Takes out the image views placed directly inside `view`; its other subviews stay.
void removeImageSubviews(platform::ui::View& view);
// A section header's separator strip: its inner shadow along the top edge, the strip raised just
// above siblings at 0 and below anything raised on purpose.
void addSeparatorShadow(platform::ui::View& strip, double radius);
// A view of `frame`, known to tests and screen readers by `identifier`, whose tap calls `method` of
// `target` (held weakly).
template <class Target>
std::shared_ptr<platform::ui::View> tappableView(platform::ui::Rect frame, const char* identifier,
                                                 const std::shared_ptr<Target>& target, void (Target::*method)()) {
  auto view = std::make_shared<platform::ui::View>(frame);
  view->setAccessibilityIdentifier(identifier);
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
  tap->addTarget(target, method);
  view->addGestureRecognizer(tap);
  return view;
}
// A soft dark-grey shadow; `scale` is not used.
void shadow(platform::ui::View& view, bool scale);
void shadow(platform::ui::View& view, const platform::ui::Color& color, double opacity,
            platform::ui::Size offSet, double radius, bool scale);

}  // namespace searchkit
