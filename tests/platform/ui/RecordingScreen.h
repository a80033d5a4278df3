#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace uitest {

// One journal shared by several screens, so that tests can check the order across them.
using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

// A screen that writes its life-cycle calls, as "<name>.<call>", into a journal.
class RecordingScreen : public platform::ui::ViewController {
 public:
  RecordingScreen(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}

  void viewDidLoad() override { note("load"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  void traitCollectionDidChange(const platform::ui::TraitCollection&) override { note("traits"); }
  std::string displayName() const override { return name_; }

 private:
  void note(const std::string& call) { journal_->push_back(name_ + "." + call); }

  std::string name_;
  Journal journal_;
};

}  // namespace uitest
