/*
 * Exercises the log list, the log viewer and the diagnostics table on a test device. Files written
 * under the device's Logs folder are listed, decoded, opened and shown in batches, and an
 * appearance change is followed through both themes to the screens' colours. The fixture prepares
 * the folder and the expected texts, and clears the shared theme manager afterwards. Where no
 * window is shown, a test loads the view itself and, for the viewer, calls viewDidAppear before
 * reading the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KADiagnosticInfoViewController.h"
#include "KAnalytics/BugSquashKit/KASystemLogListViewController.h"
#include "KAnalytics/BugSquashKit/KASystemLogsViewController.h"
#include "KAnalytics/BugSquashKit/Picker/KADiagnosticInfoCell.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"

namespace {

namespace fs = std::filesystem;
using kanalytics::KASystemLogsViewController;
using platform::PropertyValue;

// Themes that answer by the appearance they last heard of, and count what they heard.
class AppearanceCountingTheme : public kanalytics::KATheme {
 public:
  // The appearance test reads this fixed answer back from each screen's navigation bar.
  std::optional<bool> translucent() const override { return false; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++changes;
    return true;
  }
  int changes = 0;
};

class AppearanceCountingFeedbackTheme : public kanalytics::KAFeedbackTheme {
 public:
  kanalytics::KAThemeAnswer<platform::ui::Color> systemLogViewBGColor() const override { return colour(); }
  kanalytics::KAThemeAnswer<platform::ui::Color> diagnosticInfoBGColor() const override { return colour(); }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++changes;
    return true;
  }
  // White until a change has been heard and black afterwards, so a black background proves that
  // the screen asked for its colour again after the theme was told. Setting the counter back to 0
  // makes the answer white again.
  platform::ui::Color colour() const { return changes ? platform::ui::Color::black() : platform::ui::Color::white(); }
  int changes = 0;
};

class SystemLogScreensTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // The theme manager is static state, so themes set by one test would otherwise still be in force
  // in the next.
  ~SystemLogScreensTest() override { kanalytics::KAThemeManager::reset(); }

  fs::path logs() {
    const auto folder = device.path() / "Logs";
    // An existing folder is no error here, so a test may ask for the folder more than once.
    fs::create_directories(folder);
    return folder;
  }
  // Newlines stand between the numbers and not after the last, so splitting the text gives exactly
  // `count` lines: 3 gives 1, 2 and 3 with no empty fourth line.
  static std::string numberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += (line > 1 ? "\n" : "") + std::to_string(line);
    return text;
  }
  // The text expected for one batch: its line numbers joined by commas, with none at either end,
  // so joined(1, 3) is "1,2,3".
  static std::string joined(int from, int to) {
    std::string text;
    for (int line = from; line <= to; ++line) text += (line > from ? "," : "") + std::to_string(line);
    return text;
  }
  // A drag that ends at the bottom of the text.
  static void dragToTheEnd(const std::shared_ptr<KASystemLogsViewController>& viewer) {
    const auto& text = viewer->textView();
    // The last offset is the content height less the frame height, so content of 900 in a frame of
    // 400 ends at 500. Text shorter than its frame would give a negative offset, which the lower
    // bound of 0 prevents. The offset is set before the drag ends, so the view is already at the
    // bottom when the viewer hears of it.
    text->setContentOffset({0, std::max(0.0, text->contentSize().height - text->frame().size.height)});
    text->endDragging(false);
  }
};

TEST_F(SystemLogScreensTest, TheListShowsTheLogFilesAndOpensOne) {
  const auto folder = logs();
  // This hidden file must not show up in the list. The two logs are written with b before a, so
  // the expected order is by name and not by creation.
  std::ofstream(folder / ".DS_Store") << "x";
  std::ofstream(folder / "b.log") << "two\nlines";
  std::ofstream(folder / "a.log") << "one";
  auto list = std::make_shared<kanalytics::KASystemLogListViewController>();
  list->setLogsDirPath(folder);
  auto navigation = platform::ui::NavigationController::withRootViewController(list);
  const auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  drainMain();
  EXPECT_EQ(list->logInfo(), (std::vector<std::string>{"a.log", "b.log"}));
  EXPECT_EQ(list->title(), "System logs");
  auto& table = *list->tableView();
  EXPECT_EQ(list->numberOfRows(table, 0), 2);
  EXPECT_EQ(list->cellForRow(table, {0, 1})->textLabel()->text(), "b.log");
  EXPECT_EQ(list->getLogs("b.log"), "two\nlines");
  // A name with no file behind it reads as empty text rather than raising an error.
  EXPECT_EQ(list->getLogs("gone.log"), "");
  // Row 1 is b.log. A successful tap does not by itself show that the viewer has been pushed, so
  // the size of the navigation stack is awaited before its last entry is used.
  ASSERT_TRUE(platform::ui::ScreenDriver().tapRow({0, 1}).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return navigation->viewControllers().size() == 2; }));
  const auto viewer = std::dynamic_pointer_cast<KASystemLogsViewController>(navigation->viewControllers().back());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->fileName(), "b.log");
  viewer->loadViewIfNeeded();
  EXPECT_EQ(viewer->title(), "b.log");
}

TEST_F(SystemLogScreensTest, BytesThatDoNotDecodeOrAMissingFolderShowNothing) {
  const auto folder = logs();
  // The byte E9 is é in Latin-1, but in UTF-8 it opens a longer sequence that the file never
  // completes, so the text cannot be decoded as UTF-8.
  std::ofstream(folder / "latin.log", std::ios::binary) << "caf\xE9";
  kanalytics::KASystemLogListViewController list;
  list.setLogsDirPath(folder);
  EXPECT_EQ(list.getLogs("latin.log"), "");
  list.setLogEncoding(5);
  // With the encoding changed, the same single byte is read as é and returned as its two UTF-8
  // bytes, C3 A9.
  EXPECT_EQ(list.getLogs("latin.log"), "caf\xC3\xA9");
  list.setLogsDirPath(folder / "missing");
  EXPECT_TRUE(list.getFilesList().empty());
}

TEST_F(SystemLogScreensTest, TheViewerShowsAThousandLinesAndOneMoreBatchPerDragToTheEnd) {
  auto viewer = std::make_shared<KASystemLogsViewController>();
  viewer->setFileName("app.log");
  // 2500 lines make batches of 1000, 1000 and 500, so the first showing and two drags use them up.
  viewer->setLogText(numberedLines(2500));
  viewer->loadViewIfNeeded();
  viewer->viewDidAppear(false);
  const auto& text = viewer->textView();
  EXPECT_EQ(text->text(), joined(1, 1000));
  EXPECT_EQ(text->contentOffset().y, 0);
  EXPECT_EQ(text->scrollIndicatorFlashes(), 1);
  dragToTheEnd(viewer);
  // Each batch is joined by itself and then appended, so no comma stands where two batches meet:
  // "1000" is followed directly by "1001".
  EXPECT_EQ(text->text(), joined(1, 1000) + joined(1001, 2000));
  dragToTheEnd(viewer);
  EXPECT_EQ(text->text(), joined(1, 1000) + joined(1001, 2000) + joined(2001, 2500));
  dragToTheEnd(viewer);
  // The third drag finds no batch left, and maxOffset stands at 3, the number of batches. The
  // length check further down confirms that this drag added no text.
  EXPECT_EQ(viewer->maxOffset(), 3);
  // A later showing neither empties the batches nor adds anything; the drags went on as before.
  viewer->viewDidAppear(false);
  EXPECT_EQ(viewer->logtextarray().size(), 3u);
  EXPECT_EQ(text->text().size(), (joined(1, 1000) + joined(1001, 2000) + joined(2001, 2500)).size());

  auto other = std::make_shared<KASystemLogsViewController>();
  other->loadViewIfNeeded();
  // Without a file name the viewer uses the same title as the list screen.
  EXPECT_EQ(other->title(), "System logs");
}

TEST_F(SystemLogScreensTest, BatchesSliceInOrderAndAnEmptyFileShowsNoText) {
  const std::vector<std::string> lines = {"a", "b", "c", "d", "e"};
  // Five lines in twos leave one over, which forms a shorter last batch.
  EXPECT_EQ(KASystemLogsViewController::splitArrayToBatches(lines, 2),
            (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}, {"e"}}));
  EXPECT_TRUE(KASystemLogsViewController::splitArrayToBatches({}, 2).empty());
  auto viewer = std::make_shared<KASystemLogsViewController>();
  viewer->setLogText("");
  viewer->loadViewIfNeeded();
  viewer->viewDidAppear(false);
  // An empty text still makes one batch, whereas the empty array above makes none.
  EXPECT_EQ(viewer->logtextarray().size(), 1u);
  EXPECT_EQ(viewer->textView()->text(), "");
  auto crlf = std::make_shared<KASystemLogsViewController>();
  crlf->setLogText("a\r\nb");
  crlf->loadViewIfNeeded();
  crlf->viewDidAppear(false);
  // Only the newline splits lines, so the carriage return stays at the end of the first line,
  // ahead of the joining comma.
  EXPECT_EQ(crlf->textView()->text(), "a\r,b");
}

TEST_F(SystemLogScreensTest, DiagnosticsShowTheirSectionsAndLeaveOutRowsOfAnotherShape) {
  const auto row = [](const char* key, const char* value) {
    return PropertyValue(PropertyValue::Dictionary{{"key", PropertyValue(key)}, {"value", PropertyValue(value)}});
  };
  auto screen = std::make_shared<kanalytics::KADiagnosticInfoViewController>();
  // The first section holds three proper rows, a bare string and a dictionary with a numeric key
  // and no value, and only the three are counted. The last entry is a string instead of an array,
  // which leaves two sections.
  screen->setDignoInfo(PropertyValue::Array{
      PropertyValue(PropertyValue::Array{row("User", "asha"), row("Plan", "free"), row("Region", "eu"),
                                         PropertyValue("not a row"),
                                         PropertyValue(PropertyValue::Dictionary{{"key", PropertyValue(1)}})}),
      PropertyValue(PropertyValue::Array{row("Build", "42")}),
      PropertyValue("not a section")});
  screen->loadViewIfNeeded();
  auto& table = *screen->tableView();
  ASSERT_EQ(screen->numberOfSections(table), 2);
  EXPECT_EQ(screen->numberOfRows(table, 0), 3);
  EXPECT_EQ(screen->numberOfRows(table, 1), 1);
  EXPECT_FALSE(screen->titleForHeader(table, 0));
  const auto cell = std::dynamic_pointer_cast<kanalytics::KADiagnosticInfoCell>(screen->cellForRow(table, {1, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->headerLabel()->text(), "Build");
  EXPECT_EQ(cell->subHeaderLabel()->text(), "42");
  EXPECT_EQ(screen->title(), "Diagnostic information");
  // With the info unset the section count falls to 0 straight away, so the count follows the
  // current info and not what was loaded with the view.
  screen->setDignoInfo(std::nullopt);
  EXPECT_EQ(screen->numberOfSections(table), 0);
}

TEST_F(SystemLogScreensTest, AnAppearanceChangeReachesBothThemesAndRestylesEachScreen) {
  auto theme = std::make_shared<AppearanceCountingTheme>();
  auto feedbackTheme = std::make_shared<AppearanceCountingFeedbackTheme>();
  kanalytics::KAThemeManager::setTheme(theme);
  kanalytics::KAThemeManager::setFeedbackTheme(feedbackTheme);
  auto list = std::make_shared<kanalytics::KASystemLogListViewController>();
  list->setLogsDirPath(logs());
  auto viewer = std::make_shared<KASystemLogsViewController>();
  auto diagnostics = std::make_shared<kanalytics::KADiagnosticInfoViewController>();
  const std::vector<std::shared_ptr<platform::ui::ViewController>> screens = {list, viewer, diagnostics};
  // The screens share the two themes and the application's style, so each pass must put these back
  // before the next screen starts out white.
  for (const auto& screen : screens) {
    const auto navigation = platform::ui::NavigationController::withRootViewController(screen);
    screen->loadViewIfNeeded();
    EXPECT_FALSE(navigation->navigationBar()->isTranslucent());
    EXPECT_EQ(screen->view()->backgroundColor(), platform::ui::Color::white());

    // The same appearance again changes nothing.
    screen->traitCollectionDidChange(screen->traitCollection());
    EXPECT_EQ(theme->changes, 0);
    EXPECT_EQ(screen->view()->backgroundColor(), platform::ui::Color::white());

    platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::dark);
    // The argument is the earlier appearance. Light against the style that is now dark counts as a
    // change, while the call above passed the current appearance and so changed nothing.
    screen->traitCollectionDidChange({platform::ui::UserInterfaceStyle::light});
    EXPECT_EQ(theme->changes, 1);
    EXPECT_EQ(feedbackTheme->changes, 1);
    // Black is possible only if the feedback theme heard of the change before the screen read its
    // colour, so this also checks that order.
    EXPECT_EQ(screen->view()->backgroundColor(), platform::ui::Color::black());
    platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::light);
    // Resetting after the style goes back to light also discards any count that the switch itself
    // may have caused, and it turns the feedback theme white for the next screen.
    theme->changes = feedbackTheme->changes = 0;
  }
}

}  // namespace
