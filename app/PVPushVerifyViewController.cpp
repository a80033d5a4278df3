#include "app/PVPushVerifyViewController.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

std::optional<std::string> valueOf(const RoutingQuery::RequestDictionary& request, const std::string& key) {
  const auto found = request.find(key);
  if (found == request.end()) return std::nullopt;
  return found->second;
}

// "city, browser, os" without the parts that are empty or "null".
std::string attemptDetails(const RoutingQuery::RequestDictionary& request) {
  std::string line;
  for (const char* key : {"city", "browser", "os"}) {
    const auto part = valueOf(request, key);
    if (!part || part->empty() || *part == "null") continue;
    line += (line.empty() ? "" : ", ") + *part;
  }
  return line;
}

std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& root, double top) {
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect{{20, top}, {root.bounds().size.width - 40, 40}});
  label->setNumberOfLines(0);
  root.addSubview(label);
  return label;
}

}  // namespace

void PVPushVerifyViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const auto account = addLabel(*root, 200);
  const auto details = addLabel(*root, 250);
  registerOutlet("labelEmail", account);
  registerOutlet("labelDetails", details);
  accountLabel_ = account;
  detailsLabel_ = details;
}

void PVPushVerifyViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  if (!pushInfo.empty()) setLabels();
}

void PVPushVerifyViewController::setLabels() {
  const auto kuid = valueOf(pushInfo, "kuid");
  const auto user = kuid ? PVUserHandler::shared()->getUser(*kuid) : nullptr;
  if (!user) {
    // Queued, so that a screen still being presented is on screen when it goes.
    platform::DispatchQueue::main()->async(
        [weak = std::weak_ptr<PVPushVerifyViewController>(sharedAs<PVPushVerifyViewController>())] {
          if (const auto screen = weak.lock()) screen->dismiss(true, screen->onClosedUnanswered);
        });
    return;
  }
  const auto label = valueOf(pushInfo, "label");
  if (const auto account = accountLabel_.lock())
    account->setText(thirdPartyPush && label ? label : user->userEmail);
  if (const auto details = detailsLabel_.lock()) details->setText(attemptDetails(pushInfo));
}

}  // namespace keyvant
