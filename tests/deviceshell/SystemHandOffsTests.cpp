/*
 * Checks which openings and copied texts the shell reports as handed to the system by a command. A
 * case runs an optional earlier step, constructs SystemHandOffs, runs the command's step and
 * compares what write prints. Construction marks the start of the command, so the earlier step
 * must leave no line. The application and the pasteboard are shared by the process, which is why
 * the fixture resets the environment before and after a case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "deviceshell/SystemHandOffs.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Pasteboard.h"
#include "tests/support/PlatformFixture.h"

namespace {

namespace ui = platform::ui;

void open(const std::string& address) {
  const auto url = platform::URL::make(address);
  // A failed assertion leaves this helper but not the test that called it, which goes on and is
  // reported as failed.
  ASSERT_TRUE(url) << address;
  ui::Application::shared().open(*url, nlohmann::json::object());
}

// No text and the empty text are different input: the cases expect no line for nullopt and "copied
// " for "".
void copy(std::optional<std::string> text) { ui::Pasteboard::general().setString(std::move(text)); }

// What the app did before the command and during it, and the lines the shell shows after it.
struct HandOff {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::function<void()> before;
  std::function<void()> during;
  std::string shown;
};

// GoogleTest prints the parameter through this operator; a struct without one would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& stream, const HandOff& each) { return stream << each.name; }

class SystemHandOffsAfterACommand : public testsupport::PlatformFixture,
                                    public testing::WithParamInterface<HandOff> {
 protected:
  SystemHandOffsAfterACommand() { ui::Environment::reset(); }
  ~SystemHandOffsAfterACommand() override { ui::Environment::reset(); }
};

TEST_P(SystemHandOffsAfterACommand, ShowsWhatTheCommandHandedTheSystem) {
  // Calling an empty std::function throws, and several cases leave a step out.
  if (GetParam().before) GetParam().before();
  const deviceshell::SystemHandOffs handOffs;
  if (GetParam().during) GetParam().during();
  std::ostringstream shown;

  handOffs.write(shown);

  EXPECT_EQ(shown.str(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemHandOffsAfterACommand,
    testing::Values(
        HandOff{"Nothing", {}, {}, ""},
        HandOff{"AnAddressAPhoneAppTakes",
                {},
                [] { open("https://kelo.test/a?b=1#c"); },
                "opens https://kelo.test/a?b=1#c\nopened https://kelo.test/a?b=1#c\n"},
        HandOff{"AnAppNotInstalled", {}, [] { open("kelomail://compose"); }, "opens kelomail://compose\n"},
        HandOff{
            "AnAppInstalledBefore", [] { ui::Application::shared().installURLScheme("kelojabbro"); },
            [] {
              // Both openings are listed before the one that succeeded. Only the first scheme was
              // installed, so the second address gets no "opened" line.
              open("kelojabbro://chat?CT_1#17");
              open("kelomail://compose");
            },
            "opens kelojabbro://chat?CT_1#17\nopens kelomail://compose\nopened kelojabbro://chat?CT_1#17\n"},
        HandOff{"OnlyWhatTheCommandOpened", [] { open("https://kelo.test/earlier"); },
                [] { open("https://kelo.test/later"); },
                "opens https://kelo.test/later\nopened https://kelo.test/later\n"},
        HandOff{
            "AText", {}, [] { copy("https://help.kelo.test/a b"); }, "copied https://help.kelo.test/a b\n"},
        HandOff{"AnotherText", [] { copy("first"); }, [] { copy("second"); }, "copied second\n"},
        HandOff{"TheEmptyText", {}, [] { copy(""); }, "copied \n"},
        HandOff{"TheSameTextAgain", [] { copy("same"); }, [] { copy("same"); }, ""},
        HandOff{"AnEmptiedPasteboard", [] { copy("gone"); }, [] { copy(std::nullopt); }, ""},
        HandOff{"EverythingAfterAReinstall", [] { open("https://kelo.test/before"); },
                [] {
                  // A reset in the middle of the command must neither bring back the earlier
                  // address nor hide the one opened after it.
                  ui::Application::shared().reset();
                  open("https://kelo.test/after");
                },
                "opens https://kelo.test/after\nopened https://kelo.test/after\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
