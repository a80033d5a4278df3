#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

class FilterViewController;
class QueryVCSearchBar;

// Whether the chip's filter screen is up.
enum class FilterButtonState { on, off };

// The filter chip of the search bars: a filter icon, with a dot while the selected service has
// filters applied. Its tap slides the service's filter screen in from the right over three
// quarters of the search screen, dimming the rest; a tap on the dimmed part or a sideways drag
// takes the screen away without applying. Main queue.
class FilterButtonView : public platform::ui::View {
 public:
  static constexpr const char* kAccessibilityIdentifier = "searchFilterButton";
  static constexpr int kDimmingViewTag = 654321;
  static constexpr int kAppliedDotTag = 1234321;

  // A chip with its icon and, when filters are applied, its dot.
  static std::shared_ptr<FilterButtonView> make(platform::ui::Rect frame);
  // Without its icon: `make` gives it one once the chip can be referred to.
  explicit FilterButtonView(platform::ui::Rect frame);

  // The bar that shows the chip; weak, as the bar holds the chip.
  std::weak_ptr<QueryVCSearchBar> queryVCsearchbar;
  std::shared_ptr<platform::ui::Button> filterButton;
  FilterButtonState filterButtonState = FilterButtonState::off;
  // The screen of the last tap.
  std::weak_ptr<FilterViewController> filterVC;

  // The search screen hosting the panel: the results or query screen of the navigation controller
  // the chip lives in; found once. None elsewhere.
  std::shared_ptr<platform::ui::ViewController> parentVC();
  // The dimming view laid over the search screen while the panel is up; made once.
  const std::shared_ptr<platform::ui::View>& transparentView();

  void configureFilterIcon(platform::ui::Rect frame);
  // The pan on the dimming view: the panel follows the finger rightward; released far enough
  // from its place it goes, else it springs back.
  void dismisFilterVC(platform::ui::GestureRecognizer& recognizer);
  void dismisFilterVCforTap();
  // The icon's tap: nothing while the panel is up, nor without a selected service, a filter
  // screen or a search screen to host it.
  void FilterJabbroed();
  void presentChildViewController(const std::shared_ptr<FilterViewController>& screen,
                                  const std::shared_ptr<platform::ui::ViewController>& host);

 private:
  std::optional<std::weak_ptr<platform::ui::ViewController>> parentVC_;
  std::shared_ptr<platform::ui::View> transparentView_;
};

}  // namespace searchkit
