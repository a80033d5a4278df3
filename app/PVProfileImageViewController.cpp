#include "app/PVProfileImageViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"

namespace keyvant {

namespace ui = platform::ui;

void PVProfileImageViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::black());
  auto photo = std::make_shared<ui::ImageView>(root->bounds());
  photo->setContentMode(ui::ContentMode::scaleAspectFit);
  root->addSubview(photo);
  setView(root);
  imageView_ = photo;
  registerOutlet("imageView", photo);
}

void PVProfileImageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (const auto photo = imageView_.lock()) photo->setImage(image);
}

}  // namespace keyvant
