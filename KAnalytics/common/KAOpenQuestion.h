#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

// One question the SDK puts to the person over the app: consent, a crash report, an update offer.
// It stays open from the moment it is asked until it is answered. Its screen is out from the moment
// it is handed to a presenter (a window a lock keeps may hold it back a while) until it leaves the
// window; an open question whose screen is not out was never shown or was taken away unanswered,
// and is put again at the next chance. Main thread only.
class KAOpenQuestion {
 public:
  void open() { open_ = true; }
  // Answered, or no longer the person's to answer.
  void close() { open_ = false; }
  bool isOpen() const { return open_; }
  bool isOut() const;
  // Open, and neither on screen nor on its way there.
  bool isUnseen() const { return open_ && !isOut(); }

  // `screen` is on its way: shown now, or once the window lets it.
  void noteOut(const std::shared_ptr<platform::ui::ViewController>& screen);
  void noteShown(const std::shared_ptr<platform::ui::ViewController>& screen);
  // Back to a process that asked nothing.
  void reset();

 private:
  bool open_ = false;
  std::weak_ptr<platform::ui::ViewController> screen_;
  bool shown_ = false;
};

}  // namespace kanalytics
