#pragma once

#include <optional>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// The spinner a person pulls down at the top of a list.
class RefreshControl : public Control {
 public:
  using Control::Control;

  bool isRefreshing() const { return refreshing_; }
  // In code: no actions are sent.
  void beginRefreshing() { refreshing_ = true; }
  void endRefreshing() { refreshing_ = false; }
  const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(std::optional<AttributedString> title) { attributedTitle_ = std::move(title); }

  // A person pulling the list down: refreshing starts and value-changed is sent, unless it is
  // refreshing already.
  void pull();

 private:
  bool refreshing_ = false;
  std::optional<AttributedString> attributedTitle_;
};

}  // namespace platform::ui
