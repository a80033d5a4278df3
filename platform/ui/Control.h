#pragma once

#include <map>
#include <memory>

#include "platform/ui/ActionList.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class ControlState { normal, highlighted, disabled, selected, focused };
enum class ControlEvent {
  touchDown,
  touchUpInside,
  valueChanged,
  primaryActionTriggered,
  editingDidBegin,
  editingChanged,
  editingDidEnd,
  editingDidEndOnExit,
};

// A view a person acts on: enabled, selected and highlighted states, and target-actions per event.
class Control : public View {
 public:
  using Action = ActionList<Control>::Action;

  using View::View;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // Disabled, else selected, else highlighted, else normal.
  ControlState state() const;

  void addAction(Action action, ControlEvent event) { actions_[event].add(std::move(action)); }
  template <class Target, class Method>
  void addTarget(const std::shared_ptr<Target>& target, Method method, ControlEvent event) {
    actions_[event].add(ActionList<Control>::bind(target, method));
  }
  void removeActions(ControlEvent event) { actions_.erase(event); }
  bool hasActions(ControlEvent event) const;
  // Runs the event's actions, whatever the control's state, as the platform does.
  void sendActions(ControlEvent event);

  // What a person's tap on the control does; the default sends touch-up-inside.
  virtual void handleTap();

 private:
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  std::map<ControlEvent, ActionList<Control>> actions_;
};

}  // namespace platform::ui
