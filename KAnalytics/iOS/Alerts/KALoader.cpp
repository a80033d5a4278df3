/*
 * Shows a dimmed square with a spinner in the first window and switches that window's touches off
 * until hideLoadingView is called. Showing and hiding move the view in and out of the window, and
 * the superview callbacks register it with LoaderManager or take it out again, so registration
 * follows the view hierarchy. One shared loader is made on demand and kept until reset.
 */
#include "KAnalytics/iOS/Alerts/KALoader.h"

#include "KAnalytics/iOS/Alerts/LoaderManager.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace kanalytics {

namespace {

// Returned by reference so that sharedInstance can fill the slot and reset can empty it.
std::shared_ptr<KALoader>& sharedLoader() {
  static std::shared_ptr<KALoader> loader;
  return loader;
}

std::shared_ptr<platform::ui::Window> firstWindow() {
  const auto windows = platform::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

KALoader::KALoader(platform::ui::Rect frame) : View(frame) {
  setClipsToBounds(true);
  layer().cornerRadius = 8;
  tintLayer_ = std::make_shared<platform::ui::Layer>();
  tintLayer_->frame = bounds();
  tintLayer_->opacity = 0.8;
  tintLayer_->backgroundColor = tint_;
  layer().addSublayer(tintLayer_);
  indicator_ = std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorStyle::large);
  indicator_->setFrame({{32, 32}, {37, 37}});
  indicator_->setColor(platform::ui::Color::white());
  indicator_->setHidesWhenStopped(true);
  indicator_->startAnimating();
  setAutoresizingMask(platform::ui::AutoresizingMask::flexibleTopMargin |
                      platform::ui::AutoresizingMask::flexibleBottomMargin);
}

std::shared_ptr<KALoader> KALoader::make(platform::ui::Rect frame) {
  auto loader = std::make_shared<KALoader>(frame);
  // The constructor only creates the spinner; a loader made without this function has it
  // unattached.
  loader->addSubview(loader->indicator_);
  return loader;
}

std::shared_ptr<KALoader> KALoader::sharedInstance() {
  auto& loader = sharedLoader();
  if (!loader) loader = make();
  return loader;
}

void KALoader::reset() {
  // Taken off the screen first, because the window holds its subviews too and would go on showing
  // the square after the slot is emptied.
  if (auto& loader = sharedLoader()) loader->removeFromSuperview();
  sharedLoader().reset();
  LoaderManager::sharedManager().reset();
}

void KALoader::displayLoadingView() {
  if (superview()) return;
  const auto window = firstWindow();
  if (!window) return;
  // Adding the view runs willMoveToSuperview, which centres the square, and didMoveToSuperview,
  // which registers it unless it is static.
  window->addSubview(sharedAs<View>());
  setAlpha(0);
  window->setUserInteractionEnabled(false);
  View::animate(0.5, [this] { setAlpha(1); });
}

void KALoader::hideLoadingView() {
  // The loader stays alive for its fade's completion even if the shared one is reset meanwhile.
  auto self = std::static_pointer_cast<KALoader>(sharedAs<View>());
  View::animate(0.2, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
  // Touches come back at once, without waiting for the 0.2-second fade.
  if (const auto window = firstWindow()) window->setUserInteractionEnabled(true);
}

void KALoader::setRenderStatic(bool renderStatic) {
  renderStatic_ = renderStatic;
  if (renderStatic) {
    LoaderManager::sharedManager().deregView(*this);
  } else {
    LoaderManager::sharedManager().regView(std::static_pointer_cast<KALoader>(sharedAs<View>()));
  }
}

void KALoader::setTint(platform::ui::Color tint) {
  tint_ = std::move(tint);
  tintLayer_->backgroundColor = tint_;
}

void KALoader::renderLayerWithView(const std::shared_ptr<platform::ui::View>& view) {
  // Read before the first pass, which also sets this loader to 0 when it sits directly inside
  // `view`; read later, the second pass would restore 0.
  const auto currentAlpha = alpha();
  toggleBlurViewsInView(view, true, currentAlpha);
  toggleBlurViewsInView(view, false, currentAlpha);
}

void KALoader::toggleBlurViewsInView(const std::shared_ptr<platform::ui::View>& view, bool hidden, double alpha) {
  // A null view arrives through willMoveToSuperview when a loader is being removed.
  if (!view) return;
  for (const auto& subview : view->subviews()) {
    if (auto loader = std::dynamic_pointer_cast<KALoader>(subview)) loader->setAlpha(hidden ? 0 : alpha);
  }
}

void KALoader::willMoveToSuperview(const std::shared_ptr<platform::ui::View>& newSuperview) {
  renderLayerWithView(newSuperview);
  if (newSuperview) {
    const auto frame = newSuperview->bounds();
    setCenter({frame.midX(), frame.midY()});
  }
}

void KALoader::didMoveToSuperview() {
  if (!superview()) {
    LoaderManager::sharedManager().deregView(*this);
  } else if (!renderStatic_) {
    LoaderManager::sharedManager().regView(std::static_pointer_cast<KALoader>(sharedAs<View>()));
  }
}

}  // namespace kanalytics
