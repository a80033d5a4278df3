#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

// A device row: its name, model, icon, creation time, the mark of this phone and the recovery label.
class PVDeviceCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "cell";
  static constexpr double kRowHeight = 84;

  PVDeviceCell();

  std::weak_ptr<platform::ui::Label> labelDeviceName;
  std::weak_ptr<platform::ui::Label> labelDeviceModel;
  std::weak_ptr<platform::ui::ImageView> imageDeviceIcon;
  std::weak_ptr<platform::ui::ImageView> imageCurrentDevice;
  std::weak_ptr<platform::ui::Label> labelSecondary;
  std::weak_ptr<platform::ui::Label> labelCreatedTime;
};

}  // namespace keyvant
