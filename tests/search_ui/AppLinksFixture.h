#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {

// The screens the kit presents the store's product sheet and the mail composer from. The results
// screen comes without its tabs and searches: only its part as a presenter is wanted.
class IdleResultsScreen : public searchkit::SearchResultsViewController {
 public:
  void viewDidLoad() override {}
  void viewWillAppear(bool) override {}
  void viewDidAppear(bool) override {}
};
class PresentingCallout : public searchkit::AbstractCalloutViewController {};
class PresentingTableCallout : public searchkit::AbstractCalloutTableViewController {};

// A phone with none of the maker's apps until a case installs them, what the app asked it to
// open, and the snackbar of the key window.
class AppLinksFixture : public SearchKitFixture {
 protected:
  AppLinksFixture() { freshPhone(); }
  ~AppLinksFixture() override {
    searchkit::KSSnackBar::reset();
    platform::ui::Application::shared().reset();
  }

  // A fresh phone, no snackbar, a plain screen in the key window.
  void freshPhone() {
    platform::ui::Application::shared().reset();
    searchkit::KSSnackBar::reset();
    window = showInKeyWindow(std::make_shared<platform::ui::ViewController>());
  }
  // A new key window whose navigation shows `screen`.
  void showInNavigation(const std::shared_ptr<platform::ui::ViewController>& screen) {
    auto navigation = std::make_shared<platform::ui::NavigationController>();
    navigation->setViewControllers({screen}, false);
    window = showInKeyWindow(navigation);
  }

  // Every address the app asked the phone to open, in order, and those after the first `before`.
  static std::vector<std::string> asked(std::size_t before = 0) {
    return texts(platform::ui::Application::shared().openRequests(), before);
  }
  // Those the phone opened.
  static std::vector<std::string> opened() {
    return texts(platform::ui::Application::shared().openedURLs(), 0);
  }
  static std::optional<std::string> snackbarText() {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    if (!bar) return std::nullopt;
    return bar->messageLabel()->text();
  }
  static std::optional<std::string> snackbarButton() {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    if (!bar) return std::nullopt;
    return bar->actionButton()->currentTitle();
  }
  std::size_t linesWith(const std::string& text) const {
    const auto lines = consoleLines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; }));
  }

  std::shared_ptr<platform::ui::Window> window;

 private:
  static std::vector<std::string> texts(const std::vector<platform::URL>& urls, std::size_t from) {
    std::vector<std::string> all;
    for (auto index = from; index < urls.size(); ++index) all.push_back(urls[index].absoluteString());
    return all;
  }
};

}  // namespace searchkittest
