/*
 * Runs shell command lines against small screens and delegates built in the tests, and checks what
 * the app looks like afterwards or the exact words of a refusal. Lines go through the fixture's
 * `run`, which parses them and hands them to a runner sharing the fixture's clock, so moves of
 * time can be checked to the millisecond. Commands look for their target in what is showing, which
 * is why the screen tests reset the UI environment before they put up a window. Several tests add
 * a hidden or off-screen twin ahead of the real target, to catch a command that takes the first
 * match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/CommandRunner.h"
#include "deviceshell/ShellCommand.h"
#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserActivity.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDataSourcePrefetching.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "tests/support/PlatformFixture.h"

using namespace std::chrono_literals;
using deviceshell::ShellCommand;
using platform::DispatchQueue;

namespace {

class CommandRunnerSettle : public testsupport::PlatformFixture {
 protected:
  // A line that does not parse is recorded as a test failure and comes back as a failed result
  // with the parser's message, so the optional command is never dereferenced empty.
  platform::ui::ActionResult run(const std::string& line) {
    std::string error;
    const auto command = ShellCommand::parse(line, error);
    EXPECT_TRUE(command) << error;
    return command ? runner.run(*command) : platform::ui::ActionResult::failure(error);
  }

  // `screen` at the root of the key window, which the test keeps.
  void show(const std::shared_ptr<platform::ui::ViewController>& screen) {
    // The reset comes before the window is made, since afterwards it would undo what was just
    // shown. The member keeps the window alive once this method returns, for the commands that
    // follow.
    platform::ui::Environment::reset();
    window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
  }

  // The base fixture is constructed before this member, so `clock` can already be dereferenced
  // here.
  deviceshell::CommandRunner runner{*clock, nullptr};
  std::shared_ptr<platform::ui::Window> window;
};

// Work as a command sets it off, ending with a step on the main thread.
struct SetOff {
  const char* name;
  const char* line;
  // Must only set the work off and return. `arrive` belongs on the main queue as the very last
  // step: it writes a plain bool that the test reads without a lock.
  std::function<void(std::function<void()> arrive)> start;
};

// Lets the test framework print a case by its name when it fails, rather than as raw bytes.
std::ostream& operator<<(std::ostream& stream, const SetOff& each) { return stream << each.name; }

// The step is queued and not called, so it takes a later turn of the main queue even when the
// caller is already on it.
void onMain(std::function<void()> step) { DispatchQueue::main()->async(std::move(step)); }

class CommandRunnerSetOff : public CommandRunnerSettle, public testing::WithParamInterface<SetOff> {};

// The work is set off before the command is sent, and the test itself never waits for it.
// `arrived` can therefore be true only when the runner saw the work through on the other queues
// and on the main one. The flag lives on this test's stack and is captured by reference.
TEST_P(CommandRunnerSetOff, ReturnsOnceTheWorkHasEndedOnEveryThread) {
  bool arrived = false;
  GetParam().start([&arrived] { arrived = true; });

  const auto result = run(GetParam().line);
  EXPECT_TRUE(result) << result.failureReason();
  EXPECT_TRUE(arrived) << "the screen printed next would not show the end of the work";
}

// The timer case is due exactly one second ahead, so `clock +1` has to run what falls due at the
// very moment it reaches, not only what lies before it. Each case's name becomes part of the
// test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRunnerSetOff,
    testing::Values(SetOff{"ScreenAfterAChainOfQueues", "screen",
                           [](auto arrive) {
                             // The work passes from the global queue through the main queue to a
                             // serial queue and back to the main queue. Between two hops the main
                             // queue can be empty while another queue still has work, so a runner
                             // that watched the main queue alone could return too early.
                             DispatchQueue::global()->async([arrive] {
                               // A round trip through the main queue before the last hop, as a reply handled
                               // in steps does.
                               DispatchQueue::main()->sync([] {});
                               // The block captures `serial` as well, because the local pointer
                               // ends with the outer block, which may be before the inner one has
                               // run.
                               auto serial = DispatchQueue::makeSerial("test.shell.settle");
                               serial->async([serial, arrive] { onMain(arrive); });
                             });
                           }},
                    SetOff{"WaitForAnAnswerFromAnotherThread", "wait",
                           [](auto arrive) { DispatchQueue::global()->async([arrive] { onMain(arrive); }); }},
                    SetOff{"ClockReachingATimer", "clock +1",
                           [](auto arrive) { DispatchQueue::main()->asyncAfter(1s, arrive); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandRunnerSettle, WaitFailsWhenTheAppIsStillBusyAtItsLimit) {
  // An activity held open keeps the app busy for as long as the test likes, so the wait can end
  // only at its limit. The limit is given in seconds and reported in milliseconds: 0.05 becomes 50
  // ms.
  auto busy = platform::ActivityTracker::shared().begin();
  const auto result = run("wait 0.05");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "the app was still busy after 50 ms");

  // Once the activity ends the same runner can wait with success, so a wait that ran out leaves it
  // usable.
  busy.end();
  EXPECT_TRUE(run("wait"));
}

// Both times are milliseconds since 1970, as the clock counts them.
struct AlignCase {
  std::int64_t startMilliseconds;
  std::int64_t expectedMilliseconds;
};

// Codes change on whole multiples of their period, so a script counts seconds from one.
TEST_F(CommandRunnerSettle, ClockNextMovesOnToTheNextWholeMultiple) {
  // On a multiple already, a whole period on: `clock next` always moves the clock.
  const AlignCase cases[] = {{1'700'000'010'000, 1'700'000'040'000},
                             {1'700'000'010'001, 1'700'000'040'000},
                             {1'700'000'039'999, 1'700'000'040'000},
                             {1'700'000'025'500, 1'700'000'040'000}};
  // With a period of 30 seconds, 1'700'000'010 s is exactly 56'666'667 periods, so the first start
  // moves a whole period on, to 1'700'000'040 s. The other starts lie inside that period and reach
  // the same end; the one at 039'999 ms moves by a single millisecond.
  for (const auto& [start, expected] : cases) {
    clock->setMilliseconds(start);
    EXPECT_TRUE(run("clock next 30"));
    EXPECT_EQ(clock->nowMilliseconds(), expected) << start;
  }
}

// A person setting the phone's date, later or earlier: the day shown changes, and what the phone
// does each second runs within the second, at the time set; a later timer still runs its own time.
TEST_F(CommandRunnerSettle, ClockSetsTheDateAndTimeAndRunsTheSecondAfter) {
  // One start lies before the date set below and the other after it, so the clock jumps forward in
  // one round and back in the other, and the timers must behave alike in both.
  for (const std::int64_t start : {1'600'000'000'000, 1'800'000'000'000}) {
    clock->setMilliseconds(start);
    std::optional<std::int64_t> everySecond;
    bool later = false;
    // Records what the clock reads while the timer runs. An empty value afterwards would mean that
    // the timer had not run at all, and the old time that it ran before the date was set.
    DispatchQueue::main()->asyncAfter(1s, [&] { everySecond = clock->nowMilliseconds(); });
    DispatchQueue::main()->asyncAfter(2s, [&later] { later = true; });

    // The date is read as day, month, year in UTC: 12:00 on 5 March 2024 is 1'709'640'000'000 ms.
    EXPECT_TRUE(run("clock 5-3-2024 12:00"));
    EXPECT_EQ(clock->nowMilliseconds(), 1'709'640'000'000) << start;
    EXPECT_EQ(everySecond, 1'709'640'000'000) << start;
    EXPECT_FALSE(later) << start;
    // The set command already ran one second's worth of timers, so one second more reaches the
    // timer of two seconds. If timers were measured by the date, the jump would make this one due
    // at once in one round and years late in the other.
    EXPECT_TRUE(run("clock +1"));
    EXPECT_TRUE(later) << start;
  }
}

// A day the phone's clock cannot hold, before 1970 or of a five-digit year, set or moved on to, is
// refused in words and leaves the clock where it was; the first and last it holds are taken.
TEST_F(CommandRunnerSettle, ClockRefusesADayThePhoneCannotHold) {
  struct Case {
    const char* line;
    std::int64_t from;
    std::optional<std::int64_t> to;  // none when refused
  };
  // The last moment the clock holds is 253'402'300'799'999 ms. From 23:59:00 on the last day,
  // 253'402'300'740'000, a move of 60 s would give 253'402'300'800'000, one millisecond too far,
  // while 59.999 s lands exactly on the last moment. That refused value is also the next whole
  // multiple of 3600 s, so `clock next 3600` fails for the same reason.
  const Case cases[] = {
      {"clock 31-12-1969 23:59", 1'709'640'000'000, std::nullopt},
      {"clock 1-1-1969 12:00", 1'709'640'000'000, std::nullopt},
      {"clock 1-1-10000 00:00", 1'709'640'000'000, std::nullopt},
      {"clock 1-1-1970 00:00", 1'709'640'000'000, 0},
      {"clock 31-12-9999 23:59", 1'709'640'000'000, 253'402'300'740'000},
      {"clock +60", 253'402'300'740'000, std::nullopt},
      {"clock next 3600", 253'402'300'740'000, std::nullopt},
      {"clock +59.999", 253'402'300'740'000, 253'402'300'799'999},
  };
  for (const auto& step : cases) {
    // Each case sets its own start, so it does not depend on where the case before left the clock.
    clock->setMilliseconds(step.from);
    const auto result = run(step.line);
    if (step.to) {
      EXPECT_TRUE(result) << step.line << ": " << result.failureReason();
      EXPECT_EQ(clock->nowMilliseconds(), *step.to) << step.line;
      continue;
    }
    // A date set and a move onwards are refused in the same words, so one text serves all the
    // refused cases.
    EXPECT_EQ(
        result.failureReason(),
        "the phone's clock holds no such day: it runs from 1-1-1970 00:00 to 31-12-9999 23:59 UTC, and stays "
        "where it was")
        << step.line;
    EXPECT_EQ(clock->nowMilliseconds(), step.from) << step.line;
  }
}

// What stands at a picture's path and is no picture, a folder among them, is refused in words and
// leaves the picker waiting.
TEST_F(CommandRunnerSettle, PhotoRefusesAPathThatHoldsNoPicture) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  show(screen);
  auto picker = std::make_shared<platform::ui::ImagePickerController>();
  // Presented without animation, and the main queue is drained after it, so the picker is in place
  // before the first command looks for one.
  screen->present(picker, false);
  drainMain();
  std::filesystem::create_directory(device.path() / "folder");
  // The stream is a temporary: it is closed at the end of this statement, and the text is in the
  // file before the command reads it.
  std::ofstream(device.path() / "note.txt") << "no picture";
  // The cases fail at different stages. A missing file and a folder cannot be read at all and
  // share one wording, while the text file is read and only then found to hold no picture.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {(device.path() / "missing.png").string(), "cannot read " + (device.path() / "missing.png").string()},
      {(device.path() / "folder").string(), "cannot read " + (device.path() / "folder").string()},
      {(device.path() / "note.txt").string(), (device.path() / "note.txt").string() + " holds no picture"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(run("photo " + each.path).failureReason(), each.reason);
  }
  // The very same picker is still presented after the three refusals, so none of them dismissed or
  // replaced it.
  EXPECT_EQ(screen->presentedViewController(), picker);
}

TEST_F(CommandRunnerSettle, PullToRefreshPullsTheShownListThatRefreshes) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  show(screen);
  const auto result = run("pull-to-refresh");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "no list on the screen refreshes when pulled");

  // The shown list, scrolled down, is dragged back to its top before the pull.
  std::vector<std::string> pulled;
  // The hidden list is added first, so a search that took the first list with a refresh control
  // would pull the wrong one.
  for (const bool hidden : {true, false}) {
    auto list = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 390, 600));
    list->setContentSize({390, 2000});
    list->setContentOffset({0, 800});
    list->setHidden(hidden);
    auto control = std::make_shared<platform::ui::RefreshControl>();
    // The list holds the control and the control holds this action, so a strong capture of the
    // list would close a ring that keeps all of them alive. The offset is read inside the action,
    // to record where the list stood at the moment it refreshed.
    control->addAction(
        [&pulled, hidden, weak = std::weak_ptr<platform::ui::ScrollView>(list)](platform::ui::Control&) {
          pulled.push_back(std::string(hidden ? "hidden" : "shown") + " at " +
                           std::to_string(static_cast<int>(weak.lock()->contentOffset().y)));
        },
        platform::ui::ControlEvent::valueChanged);
    list->setRefreshControl(control);
    // The holder puts the list one level below the screen's own view, so the command has to search
    // deeper than the direct subviews.
    auto holder = std::make_shared<platform::ui::View>();
    holder->addSubview(list);
    screen->view()->addSubview(holder);
  }
  EXPECT_TRUE(run("pull-to-refresh"));
  // One entry means the hidden list stayed silent. The 0, where the list began at 800, shows that
  // the drag to the top came before the refresh.
  EXPECT_EQ(pulled, std::vector<std::string>{"shown at 0"});
  platform::ui::Environment::reset();
}

// A list that pages: the row after the last asks, on a later turn, for the next page, as a
// results list does.
class PagedRows : public platform::ui::TableViewDataSource,
                  public platform::ui::TableViewDelegate,
                  public platform::ui::TableViewDataSourcePrefetching {
 public:
  int numberOfRows(platform::ui::TableView&, int) override { return rows; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView&,
                                                          const platform::ui::IndexPath&) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
  void willDisplay(platform::ui::TableView& table, platform::ui::TableViewCell&,
                   const platform::ui::IndexPath& at) override {
    lastShown = std::max(lastShown, at.row);
    // Only the last row there is asks for more, and only while fewer than kAll exist, which is
    // what ends the growth. Row 24 takes the list from 25 rows to 50, row 49 takes it to 60, and
    // row 59 asks for nothing.
    if (at.row + 1 != rows || rows >= kAll) return;
    // Put off to a later turn so that the table is not reloaded while it is still displaying the
    // row it reports. The block keeps the table alive but holds the data source only through
    // `this`, so the owner of the rows must keep them until the queue has run.
    DispatchQueue::main()->async([this, table = table.shared_from_this()] {
      rows = std::min(kAll, rows + kPage);
      // shared_from_this gives a pointer to a base type, so it is cast back before the reload.
      std::static_pointer_cast<platform::ui::TableView>(table)->reloadData();
    });
  }
  void prefetchRows(platform::ui::TableView&, const std::vector<platform::ui::IndexPath>& indexPaths) override {
    for (const auto& at : indexPaths) lastPrefetched = std::max(lastPrefetched, at.row);
  }

  static constexpr int kPage = 25;
  // Not a multiple of kPage, so the last page is a short one: the row count goes 25, 50, 60, with
  // std::min cutting off what would be 75.
  static constexpr int kAll = 60;
  int rows = kPage;
  // -1 means no row yet. It lies below the first row, 0, so std::max takes the first report as it
  // comes.
  int lastShown = -1;
  int lastPrefetched = -1;
};

TEST_F(CommandRunnerSettle, ScrollToEndScrollsTheListShowingWhileItGrows) {
  platform::ui::Environment::reset();
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 320, 480));
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  const auto none = run("scroll-to-end");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.failureReason(), "no list is showing");

  // The page beside the one showing, as a pager lays them out, comes first and is not scrolled.
  std::vector<std::shared_ptr<PagedRows>> pages;
  std::vector<std::shared_ptr<platform::ui::TableView>> tables;
  // The window is 320 wide, so the table at x = 320 lies wholly outside it and the one at x = 0 is
  // in view. Index 0 in both vectors is therefore the page beside, and index 1 the one showing.
  for (const double x : {320.0, 0.0}) {
    auto rows = pages.emplace_back(std::make_shared<PagedRows>());
    auto table = tables.emplace_back(std::make_shared<platform::ui::TableView>(platform::ui::Rect(x, 0, 320, 440)));
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setPrefetchDataSource(rows);
    screen->view()->addSubview(table);
  }
  const auto result = run("scroll-to-end");
  ASSERT_TRUE(result) << result.failureReason();
  EXPECT_EQ(pages[1]->rows, PagedRows::kAll);
  EXPECT_EQ(pages[1]->lastShown, PagedRows::kAll - 1) << "every row came into view";
  // Rows from 25 on exist only after the first growth, so this also shows that prefetching went on
  // for the pages added later.
  EXPECT_GE(pages[1]->lastPrefetched, PagedRows::kPage) << "rows were told before they showed";
  // Sixty rows of 44 make 2640, less the 440 the table shows, which is 2200. A command that
  // stopped at the end of the first page would stand at 25 * 44 - 440 = 660.
  EXPECT_EQ(tables[1]->contentOffset().y, PagedRows::kAll * 44 - 440);
  EXPECT_EQ(tables[0]->contentOffset().y, 0);
  // Had the last row of this table come into view, it would have asked for another page, so the
  // count of 25 shows that it was left alone.
  EXPECT_EQ(pages[0]->rows, PagedRows::kPage);

  // Back up to the top of the same list, its first row drawn again; the page beside it stays.
  ASSERT_FALSE(tables[1]->cellForRow({0, 0}));
  const auto back = run("scroll-to-top");
  ASSERT_TRUE(back) << back.failureReason();
  EXPECT_EQ(tables[1]->contentOffset().y, 0);
  // This row had no cell while the list stood at its end, so finding one shows that the rows were
  // laid out again and not just the offset changed.
  EXPECT_TRUE(tables[1]->cellForRow({0, 0})) << "the first row shows again";
  EXPECT_EQ(tables[0]->contentOffset().y, 0);
  platform::ui::Environment::reset();
}

// Counts the drags a scroll view reports, so that a test can tell a swipe carried out as a drag
// from an offset that was simply set.
class DragJournal : public platform::ui::ScrollViewDelegate {
 public:
  void willBeginDragging(platform::ui::ScrollView&) override { ++drags; }
  int drags = 0;
};

TEST_F(CommandRunnerSettle, SwipeDragsThePagerShowingAPageAndItSettlesOnAPage) {
  platform::ui::Environment::reset();
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 320, 480));
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  EXPECT_EQ(run("swipe left").failureReason(), "no pager is showing");

  auto journal = std::make_shared<DragJournal>();
  std::vector<std::shared_ptr<platform::ui::ScrollView>> pagers;
  // Both pagers cover the same rectangle and share one journal, so a drag of the hidden one would
  // push the count above four.
  for (const bool hidden : {true, false}) {
    auto pager = pagers.emplace_back(std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 320, 400)));
    pager->setPagingEnabled(true);
    // Three pages of 320 each, so a settled pager stands at 0, 320 or 640.
    pager->setContentSize({3 * 320, 400});
    pager->setHidden(hidden);
    pager->setDelegate(journal);
    screen->view()->addSubview(pager);
  }
  // The third swipe left starts on the last page. It still succeeds and counts as a drag, but the
  // pager settles back at 640, and the swipe right then returns it to 320.
  const struct {
    const char* line;
    double page;
  } steps[] = {{"swipe left", 320}, {"swipe left", 640}, {"swipe left", 640}, {"swipe right", 320}};
  for (const auto& [line, page] : steps) {
    ASSERT_TRUE(run(line)) << line;
    EXPECT_EQ(pagers[1]->contentOffset().x, page) << line;
  }
  EXPECT_EQ(journal->drags, 4) << "a person's drag each time";
  EXPECT_EQ(pagers[0]->contentOffset().x, 0) << "a hidden pager is not touched";
  platform::ui::Environment::reset();
}

// Three pages in a row.
class ThreePages : public platform::ui::PageViewControllerDataSource {
 public:
  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController&, const std::shared_ptr<platform::ui::ViewController>& page) override {
    const auto at = std::find(pages.begin(), pages.end(), page);
    // Null means there is no page that way. A page that is not in the row makes find return end(),
    // which must be ruled out too, or `at - 1` would name the last page as its neighbour.
    return at == pages.begin() || at == pages.end() ? nullptr : *(at - 1);
  }
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController&, const std::shared_ptr<platform::ui::ViewController>& page) override {
    const auto at = std::find(pages.begin(), pages.end(), page);
    // end() is ruled out first, because `at + 1` must not be formed from it.
    return at == pages.end() || at + 1 == pages.end() ? nullptr : *(at + 1);
  }
  std::vector<std::shared_ptr<platform::ui::ViewController>> pages{
      std::make_shared<platform::ui::ViewController>(), std::make_shared<platform::ui::ViewController>(),
      std::make_shared<platform::ui::ViewController>()};
};

TEST_F(CommandRunnerSettle, SwipeTurnsAPageControllerShowingSidewaysOnly) {
  platform::ui::Environment::reset();
  auto pages = std::make_shared<ThreePages>();
  // The two controllers differ only in orientation and share the same three pages, so the
  // different outcomes can come only from the way they turn.
  for (const auto orientation :
       {platform::ui::PageNavigationOrientation::vertical, platform::ui::PageNavigationOrientation::horizontal}) {
    auto pager = std::make_shared<platform::ui::PageViewController>(platform::ui::PageTransitionStyle::scroll,
                                                                    orientation);
    pager->setDataSource(pages);
    pager->setViewControllers({pages->pages[0]}, platform::ui::PageNavigationDirection::forward, false);
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 320, 480));
    window->setRootViewController(pager);
    window->makeKeyAndVisible();
    if (orientation == platform::ui::PageNavigationOrientation::vertical) {
      // A pager that turns up and down cannot answer a sideways swipe, so the command speaks as if
      // there were none.
      EXPECT_EQ(run("swipe left").failureReason(), "no pager is showing");
      continue;
    }
    // An empty failure text stands for success. Unlike the paging scroll view, which settles back
    // on its last page and succeeds, a page controller at its end refuses the swipe and stays on
    // page 2.
    const struct {
      const char* line;
      int page;
      const char* failure;
    } steps[] = {{"swipe left", 1, ""},
                 {"swipe left", 2, ""},
                 {"swipe left", 2, "the pager has no page that way"},
                 {"swipe right", 1, ""}};
    for (const auto& [line, page, failure] : steps) {
      EXPECT_EQ(run(line).failureReason(), failure) << line;
      ASSERT_EQ(pager->viewControllers().size(), 1u);
      EXPECT_EQ(pager->viewControllers().front(), pages->pages[page]) << line;
    }
  }
  platform::ui::Environment::reset();
}

// Hears the links a person activates in a page, keeping the page.
class LinkJournal : public platform::web::WebNavigationDelegate {
 public:
  void decidePolicyFor(platform::web::WebView&, const platform::web::WebNavigationAction& action,
                       PolicyHandler handler) override {
    // Loads that no link started are let through, the page's own HTML among them; otherwise there
    // would be no link to tap. Each path calls the handler exactly once.
    if (action.navigationType != platform::web::WebNavigationType::linkActivated) {
      return handler(platform::web::WebNavigationActionPolicy::allow);
    }
    links.push_back(action.request.url());
    // Cancelling keeps the page where it is, so the same link is still there for the later taps.
    handler(platform::web::WebNavigationActionPolicy::cancel);
  }
  std::vector<std::string> links;
};

TEST_F(CommandRunnerSettle, TapOnALinksTextInAPageActivatesThatLink) {
  platform::ui::Environment::reset();
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 320, 480));
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  auto page = std::make_shared<platform::web::WebView>(platform::ui::Rect(0, 0, 320, 400));
  auto journal = std::make_shared<LinkJournal>();
  page->setNavigationDelegate(journal);
  screen->view()->addSubview(page);
  // The base ends in a slash, so the relative guide/1 is added below articles/. Without that slash
  // the last part of the path would be replaced instead.
  page->loadHTMLString("<p>Read <a href=\"guide/1\">the guide</a> first</p>",
                       platform::URL::make("https://help.kelo.test/articles/"));
  // Lets the load end before the page's text is looked at or tapped.
  ASSERT_TRUE(run("wait"));
  EXPECT_NE(platform::ui::ScreenRenderer::renderKeyWindow().find("WebView \"Read the guide first\""),
            std::string::npos)
      << "the shell prints the page's text";

  EXPECT_TRUE(run("tap the guide"));
  EXPECT_EQ(journal->links, std::vector<std::string>{"https://help.kelo.test/articles/guide/1"});
  // These words stand on the page, but they begin outside the link, so no link has them as its
  // text.
  EXPECT_FALSE(run("tap Read the guide")) << "only a link's own text";
  // A view laid over the page takes the finger.
  auto cover = std::make_shared<platform::ui::View>(window->bounds());
  // Added to the window after the root screen and as large as the window, so it lies above the
  // page wherever the link is.
  window->addSubview(cover);
  EXPECT_EQ(run("tap the guide").failureReason(),
            "the page with the link \"the guide\" is covered by another view");
  EXPECT_EQ(journal->links.size(), 1U);
  cover->removeFromSuperview();
  // The cover is gone by now, so the refusal that follows comes from the page being hidden and
  // from nothing else.
  page->setHidden(true);
  EXPECT_FALSE(run("tap the guide")) << "a hidden page is not touched";
  EXPECT_EQ(journal->links.size(), 1U);
  platform::ui::Environment::reset();
}

// Takes up the entries the phone hands it, as far as it knows them.
class ContinuingApp : public platform::ui::ApplicationDelegate {
 public:
  bool continueUserActivity(platform::ui::Application&,
                            const std::shared_ptr<platform::UserActivity>& userActivity) override {
    continued.push_back(userActivity);
    return true;
  }
  // The identifier of the item the last entry opened; empty for any other activity.
  std::string lastItem() const {
    using platform::searchindex::SearchableIndex;
    // The empty check comes first because back() must not be called on an empty vector.
    if (continued.empty() || continued.back()->activityType() != SearchableIndex::kSearchableItemActionType)
      return {};
    const auto found = continued.back()->userInfo.find(SearchableIndex::kSearchableItemActivityIdentifier);
    // A missing identifier reads as empty, but one that is present must be a string, since the
    // result is dereferenced unchecked.
    return found == continued.back()->userInfo.end() ? "" : *found->second.stringValue();
  }
  std::vector<std::shared_ptr<platform::UserActivity>> continued;
};

// `made` becomes the creation date, by which the search chooses between items of one title.
platform::searchindex::SearchableItem entry(const std::string& identifier, const std::string& title,
                                            double made) {
  platform::searchindex::SearchableItemAttributeSet attributes{
      platform::searchindex::SearchableIndex::kGenericItemContentType};
  attributes.title = title;
  attributes.contentCreationDate = made;
  return {identifier, "SavedSearches", std::move(attributes)};
}

// The entry of a title is the newest item of that title, else the activity the app offered to the
// search; the app comes to the front, or starts anew with --launch, and takes it up.
TEST_F(CommandRunnerSettle, PhoneSearchHandsTheAppTheEntryOfThatTitle) {
  auto& application = platform::ui::Application::shared();
  auto& index = platform::searchindex::SearchableIndex::defaultSearchableIndex();
  // The phone as the next test finds it, however this one ends.
  struct FreshPhone {
    // A destructor also runs when an ASSERT returns from the test early, which resets at the end
    // of the body would not.
    ~FreshPhone() {
      platform::ui::Application::shared().reset();
      platform::searchindex::SearchableIndex::defaultSearchableIndex().reset();
      platform::UserActivity::resetCurrent();
    }
  } fresh;
  const auto app = std::make_shared<ContinuingApp>();
  application.setDelegate(app);
  index.reset();
  // The newest "Weekly", made at 300, is neither the first nor the last of its title in the list,
  // so taking either end would give a wrong answer.
  index.indexSearchableItems({entry("100", "Weekly", 100), entry("300", "Weekly", 300),
                              entry("200", "Weekly", 200), entry("400", "Monthly", 400)});
  const auto offered = std::make_shared<platform::UserActivity>("app.offered");
  offered->title = "Say Hi";
  offered->isEligibleForSearch = true;
  offered->becomeCurrent();

  ASSERT_TRUE(run("phone-search Weekly"));
  EXPECT_EQ(app->lastItem(), "300");
  ASSERT_TRUE(run("phone-search \"Say Hi\""));
  EXPECT_EQ(app->continued.back(), offered);
  // Sent to the background first, so that the active state checked below can only come from the
  // command.
  application.enterBackground();
  ASSERT_TRUE(run("phone-search Monthly"));
  EXPECT_EQ(app->lastItem(), "400");
  EXPECT_EQ(application.applicationState(), platform::ui::ApplicationState::active) << "brought to the front";

  // The title found a moment ago must now be refused in the same words as one that was never
  // offered.
  offered->isEligibleForSearch = false;
  for (const auto* unknown : {"Say Hi", "Yearly"}) {
    const auto none = run(std::string("phone-search \"") + unknown + "\"");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.failureReason(),
              std::string("the phone's search shows no entry of the app titled \"") + unknown + "\"");
  }
  // The three are item 300, the offered activity and item 400; the refused searches handed the app
  // nothing.
  EXPECT_EQ(app->continued.size(), 3U);
  // The fixture's runner was made without a function that starts the app, so --launch is refused
  // although the title exists.
  const auto cannot = run("phone-search --launch Weekly");
  ASSERT_FALSE(cannot);
  EXPECT_EQ(cannot.failureReason(), "this app cannot be started again");

  int launches = 0;
  // This runner is given a way to start the app. The count is checked inside the launch, where it
  // must still be three, because the entry may be handed over only once the app has started.
  deviceshell::CommandRunner launching(*clock, nullptr, {}, [&](const nlohmann::json&) {
    ++launches;
    EXPECT_EQ(app->continued.size(), 3U) << "started before it is handed the entry";
    return platform::ui::ActionResult::success();
  });
  std::string error;
  ASSERT_TRUE(launching.run(*ShellCommand::parse("phone-search --launch Weekly", error)));
  EXPECT_EQ(launches, 1);
  // The last item before this launch was 400, so reading 300 shows that the entry came with this
  // command.
  EXPECT_EQ(app->lastItem(), "300");
}

}  // namespace
