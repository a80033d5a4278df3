#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}  // namespace platform::ui

namespace keyvant {

// What the rows of the recent activity list share: a title, a place and how long ago.
class PVActivityCell : public platform::ui::TableViewCell {
 public:
  // Sets each label, clearing those whose value is missing, so that a reused row keeps nothing
  // of the entry it showed before.
  void show(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
            const std::optional<std::string>& date);

 protected:
  static constexpr double kRowWidth = 390;
  static constexpr double kMargin = 10;
  static constexpr double kLineHeight = 20;

  explicit PVActivityCell(const char* reuseIdentifier);

  std::weak_ptr<platform::ui::Label> title_;
  std::weak_ptr<platform::ui::Label> subtitle_;
  std::weak_ptr<platform::ui::Label> date_;
};

}  // namespace keyvant
