/*
 * Returns the process-wide UI state to its starting point by telling the shared objects and the
 * class-wide settings, one after another, to reset or clear themselves.
 */
#include "platform/ui/Environment.h"

#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/HapticLog.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TextSize.h"

namespace platform::ui {

void Environment::reset() {
  Application::shared().reset();
  AssetCatalog::shared().reset();
  // FontManager lists font files, while their names are registered with the asset catalog. A file
  // still listed here would be refused on its next registration, before its name reached the
  // catalog again.
  FontManager::shared().reset();
  AnimationLog::shared().clear();
  HapticLog::shared().clear();
  Pasteboard::general().setString(std::nullopt);
  MenuController::shared().reset();
  NavigationBar::resetAppearance();
  TabBar::resetAppearance();
  BarButtonItem::resetAppearance();
  NibRegistry::shared().reset();
  StoryboardRegistry::shared().reset();
  TextSize::reset();
  LayoutConstraint::setDescriber({});
}

}  // namespace platform::ui
