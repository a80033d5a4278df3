#include "extension/NotificationViewController.h"
#include "extension/PVUtilExtensionBuild.h"
#include "app/PVUtil.h"

// The platform's content-extension host makes the extension's screen through this one symbol.
extern "C" __attribute__((visibility("default"))) std::shared_ptr<platform::notifications::NotificationContentExtension>
platform_make_notification_content_extension(
    std::shared_ptr<platform::notifications::NotificationExtensionContext> context) {
  keyvant::PVUtil::shared()->setBuild(std::make_shared<keyvant::PVUtilExtensionBuild>());
  return std::make_shared<keyvant::NotificationViewController>(context);
}
