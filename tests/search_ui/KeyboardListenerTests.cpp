/*
 * Drives the shared keyboard listener with notifications and checks its stored frame, its on flag
 * and the calls it makes to a delegate. One test posts hand-made payloads, some without a usable
 * frame, which must leave the state as it was. The other goes through ui::Keyboard, so the names
 * and payload it posts have to match what the listener expects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSKeyBoardListener;

// Turns each call into one string, such as "show 0,400,320,168", so the kind, frame, number and
// order of calls are compared in one step.
class RecordingKeyboardDelegate : public searchkit::KSKeyBoardDelegate {
 public:
  void keyboardWillShow(ui::Rect frame) override { calls.push_back("show " + describe(frame)); }
  void keyboardWillHide(ui::Rect frame) override { calls.push_back("hide " + describe(frame)); }
  static std::string describe(ui::Rect r) {
    return std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + "," + std::to_string(int(r.width())) +
           "," + std::to_string(int(r.height()));
  }
  std::vector<std::string> calls;
};

class KeyboardListenerTest : public SearchKitFixture {
 protected:
  // The listener is shared by the process, and the first test expects it off with an empty frame,
  // so it is reset on both sides of a test.
  KeyboardListenerTest() { KSKeyBoardListener::reset(); }
  ~KeyboardListenerTest() override { KSKeyBoardListener::reset(); }
};

nlohmann::json frame(double x, double y, double width, double height) {
  return {{ui::Keyboard::kFrameEndUserInfoKey, {{"x", x}, {"y", y}, {"width", width}, {"height", height}}}};
}

struct KeyboardNotificationCase {
  std::string what;
  const char* name;
  // Empty means posting with no user info at all, which is a different case from user info that
  // lacks the frame key.
  std::optional<nlohmann::json> userInfo;
  bool withDelegate;
  // Expected afterwards, starting from a keyboard shown at (0, 476, 375, 291).
  ui::Rect frame;
  bool on;
  std::vector<std::string> calls;
};

TEST_F(KeyboardListenerTest, NotificationsWithAFinalFrameUpdateTheStateAndTellTheDelegateOnce) {
  auto& listener = KSKeyBoardListener::shared();
  EXPECT_FALSE(listener.isKeyBoardOn());
  EXPECT_EQ(listener.keyboardFrame(), ui::Rect());

  const ui::Rect shown(0, 476, 375, 291);
  // The shown frame ends at 476 + 291 = 767, where the hidden one begins. The four unusable
  // payloads are all sent as hide notifications: had one been accepted, the flag would have turned
  // false.
  const std::vector<KeyboardNotificationCase> cases = {
      {"show", ui::Keyboard::kWillShowNotification, frame(0, 400, 320, 168), true, {0, 400, 320, 168}, true,
       {"show 0,400,320,168"}},
      {"hide", ui::Keyboard::kWillHideNotification, frame(0, 767, 375, 291), true, {0, 767, 375, 291}, false,
       {"hide 0,767,375,291"}},
      {"no delegate", ui::Keyboard::kWillHideNotification, frame(0, 767, 375, 291), false, {0, 767, 375, 291}, false,
       {}},
      {"no user info", ui::Keyboard::kWillHideNotification, std::nullopt, true, shown, true, {}},
      {"no frame", ui::Keyboard::kWillHideNotification, nlohmann::json{{"other", 1}}, true, shown, true, {}},
      {"not a rectangle", ui::Keyboard::kWillHideNotification,
       nlohmann::json{{ui::Keyboard::kFrameEndUserInfoKey, "0 0 10 10"}}, true, shown, true, {}},
      {"rectangle missing a side", ui::Keyboard::kWillHideNotification,
       nlohmann::json{{ui::Keyboard::kFrameEndUserInfoKey, {{"x", 0}, {"y", 0}, {"width", 5}}}}, true, shown, true,
       {}},
  };
  auto& center = platform::NotificationCenter::defaultCenter();
  for (const auto& c : cases) {
    // The delegate is taken off before the show that sets the starting state, so the recorded
    // calls come from the notification under test alone.
    listener.setDelegate(nullptr);
    center.post(ui::Keyboard::kWillShowNotification, nullptr, frame(0, 476, 375, 291));
    // This pointer keeps the delegate alive until the checks at the end of the round, whatever the
    // listener itself holds.
    const auto delegate = std::make_shared<RecordingKeyboardDelegate>();
    if (c.withDelegate) listener.setDelegate(delegate);
    if (c.userInfo) {
      center.post(c.name, this, *c.userInfo);
    } else {
      center.post(c.name, this);
    }
    EXPECT_EQ(listener.keyboardFrame(), c.frame) << c.what;
    EXPECT_EQ(listener.isKeyBoardOn(), c.on) << c.what;
    EXPECT_EQ(delegate->calls, c.calls) << c.what;
  }
}

TEST_F(KeyboardListenerTest, TheKeyboardOfAWindowReachesTheListener) {
  ui::Keyboard::postWillShow(this, ui::Rect(0, 0, 375, 812));
  EXPECT_TRUE(KSKeyBoardListener::shared().isKeyBoardOn());
  // The keyboard fills the window's width and stands on its bottom edge, so its top is the window
  // height of 812 less kHeight.
  EXPECT_EQ(KSKeyBoardListener::shared().keyboardFrame(), ui::Rect(0, 812 - ui::Keyboard::kHeight, 375, ui::Keyboard::kHeight));
}

}  // namespace
}  // namespace searchkittest
