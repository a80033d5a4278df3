#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVApps;

// The page of one app that is not installed, with a button to the store.
class PVAppDetailViewController : public platform::ui::ViewController, public platform::ui::ScrollViewDelegate {
 public:
  std::weak_ptr<platform::ui::ScrollView> scrollView;
  std::weak_ptr<platform::ui::ImageView> imageAppIcon;
  std::weak_ptr<platform::ui::ImageView> imageAppLineDrawing;
  std::weak_ptr<platform::ui::Label> labelAppName;
  std::weak_ptr<platform::ui::Label> labelAppDesc;
  std::weak_ptr<platform::ui::ImageView> imageAppDesc;
  std::weak_ptr<platform::ui::Label> labelAppLongDesc;
  std::weak_ptr<platform::ui::View> viewAppDesc;
  // The tile's colour, set before the page shows.
  platform::ui::Color backColor = platform::ui::Color::red().withAlphaComponent(0.1);
  std::shared_ptr<PVApps> app;

  void loadView() override;
  void viewDidLoad() override;
  void close();
  // Fades the page out while it goes.
  void dismissPage();
  // Opens the store's page of the maker's apps.
  void installApp();
};

}  // namespace keyvant
