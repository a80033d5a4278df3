/*
 * Lays out and fills the page that presents one app. loadView builds the views inside a scroll
 * view and keeps weak references to them; viewDidLoad then copies the texts of `app` into the
 * labels and hands its image locations to LauncherImages. Both `app` and `backColor` are read
 * once, in viewDidLoad, so they must be set before the view loads. The Install button opens one
 * store address whichever app is shown.
 */
#include "app/PVAppDetailViewController.h"

#include <nlohmann/json.hpp>

#include "app/LauncherImages.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/PVEnvironment.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Detail = PVAppDetailViewController;

constexpr double kAppDetailFadeSeconds = 0.2;

}  // namespace

void Detail::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  const auto self = sharedAs<Detail>();
  auto scroller = std::make_shared<ui::ScrollView>(root->bounds());
  root->addSubview(scroller);
  auto descArea = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, 260}});
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{{20, 20}, {width - 40, 160}});
  auto drawing = std::make_shared<ui::ImageView>(ui::Rect{{20, 20}, {width - 40, 160}});
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{{20, 280}, {60, 60}});
  auto name = std::make_shared<ui::Label>(ui::Rect{{96, 280}, {width - 116, 30}});
  auto desc = std::make_shared<ui::Label>(ui::Rect{{96, 312}, {width - 116, 30}});
  auto longDesc = std::make_shared<ui::Label>(ui::Rect{{20, 356}, {width - 40, 120}});
  auto install = std::make_shared<ui::Button>(ui::Rect{{20, 490}, {width - 40, 48}});
  install->setTitle("Install");
  install->addTarget(self, &Detail::installApp, ui::ControlEvent::touchUpInside);
  auto closeButton = std::make_shared<ui::Button>(ui::Rect{{20, 550}, {width - 40, 40}});
  closeButton->setTitle("Close");
  closeButton->addTarget(self, &Detail::close, ui::ControlEvent::touchUpInside);
  descArea->addSubview(picture);
  // Shares the picture's frame and is added after it, so the drawing lies over the picture.
  descArea->addSubview(drawing);
  // The list's type is spelled out because its elements are pointers to different view classes;
  // each is converted to a plain View pointer.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{descArea, icon, name, desc, longDesc, install,
                                                                          closeButton})
    scroller->addSubview(view);
  scroller->setDelegate(self);
  registerOutlet("buttonInstall", install);
  registerOutlet("buttonClose", closeButton);
  // These fields are weak, so the view tree has to hold the views by now: the local pointers end
  // with this method.
  scrollView = scroller;
  viewAppDesc = descArea;
  imageAppDesc = picture;
  imageAppLineDrawing = drawing;
  imageAppIcon = icon;
  labelAppName = name;
  labelAppDesc = desc;
  labelAppLongDesc = longDesc;
}

void Detail::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Without an app the labels and pictures stay as loadView made them; the background colour below
  // is still set.
  if (app) {
    if (const auto name = labelAppName.lock()) name->setText(app->displayName());
    if (const auto desc = labelAppDesc.lock()) desc->setText(app->longTitle);
    if (const auto longDesc = labelAppLongDesc.lock()) {
      longDesc->setText(app->appDescription.value_or(""));
    }
    LauncherImages::load(app->smallImageURL, imageAppDesc.lock());
    LauncherImages::load(app->logoImagePath, imageAppIcon.lock());
    LauncherImages::loadOrHide(app->lineDrawingDetailImageURL, imageAppLineDrawing.lock());
  }
  if (const auto area = viewAppDesc.lock()) area->setBackgroundColor(backColor);
}

void Detail::close() { dismiss(true); }

void Detail::dismissPage() {
  const auto root = view();
  // The closure captures the root view and not the controller. The dismissal on the next line does
  // not wait for the fade to end.
  ui::View::animate(kAppDetailFadeSeconds, [root] { root->setAlpha(0); });
  dismiss(true);
}

void Detail::installApp() {
  // Runs on a later turn of the main queue and captures nothing, so it no longer depends on the
  // page. An address that cannot be parsed opens nothing.
  platform::DispatchQueue::main()->async([] {
    if (const auto store = platform::URL::make(PVEnvironment::kLauncherStoreURL))
      ui::Application::shared().open(*store, nlohmann::json::object());
  });
}

}  // namespace keyvant
