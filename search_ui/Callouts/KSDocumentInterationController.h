#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/DocumentInteractionController.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

// A document preview through the system's document interaction that nothing in the kit creates:
// the preview shows over the parent's navigation, or over the parent itself without one. Main
// thread.
class KSDocumentInterationController : public platform::ui::DocumentInteractionControllerDelegate {
 public:
  static constexpr const char* kLoadingTitle = "Please wait... ";
  static constexpr const char* kLoadingMessage = "we are loading the file";

  // Held weakly: the parent keeps the preview, not the other way round.
  explicit KSDocumentInterationController(std::weak_ptr<platform::ui::ViewController> parentVC = {});

  std::shared_ptr<platform::ui::DocumentInteractionController> documentInteractionController =
      std::make_shared<platform::ui::DocumentInteractionController>();
  std::weak_ptr<platform::ui::ViewController> parentVC;
  std::shared_ptr<platform::net::URLSessionTask> dataTask;
  std::optional<platform::URL> tmpFileURL;
  // Sample documents of each kind.
  std::string image;
  std::string pdfView = "https://docs.kelo.test/samples/sample.pdf";
  std::string html = "https://docs.kelo.test/samples/sample.html";
  std::string ppt = "https://docs.kelo.test/samples/sample.ppt";
  std::string docx = "https://docs.kelo.test/samples/sample.docx";
  std::shared_ptr<platform::ui::AlertController> alert;

  std::shared_ptr<platform::ui::ViewController> viewControllerForPreview(
      platform::ui::DocumentInteractionController& controller) override;
};

}  // namespace searchkit
