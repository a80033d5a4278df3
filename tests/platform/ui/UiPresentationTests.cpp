#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/WindowKeeper.h"

namespace ui = platform::ui;
using uitest::RecordingScreen;

namespace {

class UiPresentation : public uitest::UiFixture {
 protected:
  UiPresentation() { window = showInKeyWindow(home); }

  std::shared_ptr<RecordingScreen> screen(const std::string& name) {
    return std::make_shared<RecordingScreen>(name, journal);
  }

  uitest::Journal journal = uitest::makeJournal();
  std::shared_ptr<RecordingScreen> home = screen("home");
  std::shared_ptr<ui::Window> window;
};

TEST_F(UiPresentation, OnlyStylesThatCoverThePresenterMakeItDisappearAndReappear) {
  const struct {
    ui::ModalPresentationStyle style;
    std::vector<std::string> onPresent;
    std::vector<std::string> onDismiss;
    bool presenterLeavesWindow;
  } cases[] = {
      {ui::ModalPresentationStyle::fullScreen,
       {"sheet.load", "sheet.willAppear", "home.willDisappear", "sheet.didAppear", "home.didDisappear",
        "presented"},
       {"sheet.willDisappear", "home.willAppear", "sheet.didDisappear", "home.didAppear", "dismissed"},
       true},
      {ui::ModalPresentationStyle::overFullScreen,
       {"sheet.load", "sheet.willAppear", "sheet.didAppear", "presented"},
       {"sheet.willDisappear", "sheet.didDisappear", "dismissed"},
       false},
      {ui::ModalPresentationStyle::automatic,
       {"sheet.load", "sheet.willAppear", "sheet.didAppear", "presented"},
       {"sheet.willDisappear", "sheet.didDisappear", "dismissed"},
       false},
  };
  for (const auto& [style, onPresent, onDismiss, presenterLeavesWindow] : cases) {
    journal->clear();
    auto sheet = screen("sheet");
    sheet->setModalPresentationStyle(style);
    home->present(sheet, true, [&] { journal->push_back("presented"); });
    EXPECT_EQ(home->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), home);
    drainMain();
    EXPECT_EQ(*journal, onPresent);
    EXPECT_EQ(home->view()->window() == nullptr, presenterLeavesWindow);

    journal->clear();
    sheet->dismiss(true, [&] { journal->push_back("dismissed"); });
    EXPECT_EQ(home->presentedViewController(), sheet) << "still presenting until the dismissal completes";
    drainMain();
    EXPECT_EQ(*journal, onDismiss);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(home->view()->superview(), window);
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<ui::View>>{home->view()}));
  }
}

TEST_F(UiPresentation, APresentingScreenRefusesASecondPresentation) {
  auto first = screen("first");
  auto second = screen("second");
  bool secondCompleted = false;
  home->present(first, true);
  home->present(second, true, [&] { secondCompleted = true; });  // while the first is still arriving
  drainMain();
  home->present(second, false, [&] { secondCompleted = true; });
  drainMain();

  EXPECT_FALSE(secondCompleted);
  EXPECT_EQ(home->presentedViewController(), first);
  EXPECT_FALSE(second->isViewLoaded());
  EXPECT_TRUE(consoleMentions("already presenting first"));

  bool thirdCompleted = false;
  first->present(second, false, [&] { thirdCompleted = true; });  // the top screen may present
  drainMain();
  EXPECT_TRUE(thirdCompleted);
  EXPECT_EQ(second->presentingViewController(), first);
}

// While the root keeps its window, what is asked over the root's own screen or over the root, and
// whatever else is asked to show there, waits; once the root lets go each shows in the order asked,
// over what is on top by then, and its completion runs: a screen that waited shows once the one
// that waited before it has been dismissed, never over it.
TEST_F(UiPresentation, AWindowKeptByItsRootShowsWhatWaitedInTurnOnceItLetsGo) {
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  lock->keeping = false;
  window->setRootViewController(lock);
  const auto own = screen("own");
  lock->present(own, false);
  drainMain();
  lock->keeping = true;
  const auto offer = screen("offer");
  const auto later = screen("later");
  std::vector<std::string> shown;
  own->present(offer, true, [&] { shown.emplace_back("offer"); });
  window->showWhenFree([&](ui::Window&) { shown.emplace_back("overlay"); });
  lock->present(later, true, [&] { shown.emplace_back("later"); });
  drainMain();
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(own->presentedViewController());
  EXPECT_FALSE(offer->isViewLoaded());

  lock->keeping = false;
  window->showWaiting();
  drainMain();
  EXPECT_EQ(shown, (std::vector<std::string>{"offer"}));
  EXPECT_EQ(own->presentedViewController(), offer);
  EXPECT_FALSE(offer->presentedViewController());

  offer->dismiss(true);
  drainMain();
  EXPECT_EQ(shown, (std::vector<std::string>{"offer", "overlay", "later"}));
  EXPECT_EQ(own->presentedViewController(), later);
}

// A screen that waited is not put over one on its way out: it shows over what stays once that
// screen has gone.
TEST_F(UiPresentation, AScreenThatWaitedShowsOnceTheScreenLeavingHasGone) {
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  lock->keeping = false;
  window->setRootViewController(lock);
  const auto card = screen("card");
  lock->present(card, false);
  drainMain();
  lock->keeping = true;
  const auto offer = screen("offer");
  card->present(offer, true);
  lock->keeping = false;
  card->dismiss(true);
  window->showWaiting();
  EXPECT_FALSE(offer->presentingViewController()) << "not over the card on its way out";
  drainMain();
  EXPECT_FALSE(card->presentingViewController());
  EXPECT_EQ(lock->presentedViewController(), offer);
}

// Only a root that keeps the window may take the place of one that keeps it; another new root
// waits, and takes the place once the root there lets go.
TEST_F(UiPresentation, AKeptWindowTakesANewRootOnlyOnceItsRootLetsGo) {
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(lock);
  const auto next = screen("next");
  window->setRootViewController(next);
  EXPECT_EQ(window->rootViewController(), lock);
  const auto secondLock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(secondLock);
  EXPECT_EQ(window->rootViewController(), secondLock);

  window->showWaiting();
  EXPECT_EQ(window->rootViewController(), secondLock) << "nothing shows while the root keeps the window";
  secondLock->keeping = false;
  window->showWaiting();
  EXPECT_EQ(window->rootViewController(), next);
}

// A screen the person must answer stays, presented or as the root: a new root waits until it has
// gone, and of two asked meanwhile the last comes, one that keeps its place before one that does
// not. Screens still go over it, and a lock takes the root at once, the waiting root then waiting
// on behind it.
TEST_F(UiPresentation, ARootWaitsUntilTheScreenKeepingItsPlaceHasGone) {
  const auto card = screen("card");
  card->setKeepsPlace(true);
  home->present(card, false);
  drainMain();
  const auto first = screen("first");
  const auto second = screen("second");
  window->setRootViewController(first);
  window->setRootViewController(second);
  EXPECT_EQ(window->rootViewController(), home);
  const auto sheet = screen("sheet");
  card->present(sheet, false);
  drainMain();
  EXPECT_EQ(card->presentedViewController(), sheet) << "screens still go over it";

  sheet->dismiss(false);
  drainMain();
  EXPECT_EQ(window->rootViewController(), home) << "the card is still there";
  card->dismiss(true);
  drainMain();
  EXPECT_EQ(window->rootViewController(), second);
  EXPECT_FALSE(first->isViewLoaded());

  second->present(card, false);
  drainMain();
  const auto update = screen("update");
  update->setKeepsPlace(true);
  window->setRootViewController(update);
  window->setRootViewController(screen("link"));
  EXPECT_EQ(window->rootViewController(), second);
  card->dismiss(false);
  drainMain();
  EXPECT_EQ(window->rootViewController(), update) << "the screen that keeps its place came";
  const auto third = screen("third");
  window->setRootViewController(third);
  EXPECT_EQ(window->rootViewController(), update);
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(lock);
  EXPECT_EQ(window->rootViewController(), lock);
  lock->keeping = false;
  window->showWaiting();
  EXPECT_EQ(window->rootViewController(), third) << "once the lock lets go";
}

// What the person typed and has not sent keeps the place of its screen, in a navigation stack or
// presented, until the screen goes: then the waiting root comes. Text set by code does not.
TEST_F(UiPresentation, TypedInputKeepsItsScreensPlaceUntilItGoes) {
  const auto form = screen("form");
  const auto field = std::make_shared<ui::TextField>();
  form->view()->addSubview(field);
  const auto stack = ui::NavigationController::withRootViewController(screen("list"));
  home->present(stack, false);
  stack->pushViewController(form, false);
  drainMain();
  field->setText("filled in by the app");
  const auto link = screen("link");
  window->setRootViewController(link);
  EXPECT_EQ(window->rootViewController(), link) << "nothing typed";

  link->present(stack, false);
  drainMain();
  field->replaceCharacters({field->text().size(), 0}, " and the person");
  const auto next = screen("next");
  window->setRootViewController(next);
  EXPECT_EQ(window->rootViewController(), link);
  stack->popViewController(false);
  drainMain();
  EXPECT_EQ(window->rootViewController(), next) << "once the form is closed";
}

// A form that says it holds what the person entered, wherever it stands.
class UnsentForm : public RecordingScreen {
 public:
  using RecordingScreen::RecordingScreen;
  bool holdsUnsentInput() const override { return true; }
};

// A form's own answer keeps a way in waiting though the form does not show (under the next step,
// in a tab not chosen), until it goes, though it never showed again; a new root the app makes
// takes what does not show.
TEST_F(UiPresentation, AFormOutOfSightKeepsAWayInWaitingButNotTheAppsOwnRoot) {
  const auto form = std::make_shared<UnsentForm>("form", journal);
  const auto stack = ui::NavigationController::withRootViewController(screen("list"));
  window->setRootViewController(stack);
  stack->pushViewController(form, false);
  stack->pushViewController(screen("next step"), false);
  drainMain();
  int opened = 0;
  window->showWhenPlaceFree([&opened](ui::Window&) { ++opened; });
  drainMain();
  EXPECT_EQ(opened, 0) << "the form beneath the next step";
  stack->popToRootViewController(false);
  drainMain();
  EXPECT_EQ(opened, 1) << "once the form has gone";

  stack->pushViewController(form, false);
  stack->pushViewController(screen("next step"), false);
  drainMain();
  const auto next = screen("next");
  window->setRootViewController(next);
  EXPECT_EQ(window->rootViewController(), next);
}

// A panel shown inside a screen that keeps its place lets what waited for it come once it is taken
// out. A way in that opens something over what shows, rather than making a new root, waits the same
// way, and comes after the root that waited.
TEST_F(UiPresentation, WhatWaitedForAPanelComesOnceItIsTakenOut) {
  const auto panel = screen("panel");
  panel->setKeepsPlace(true);
  home->addChild(panel);
  home->view()->addSubview(panel->view());
  std::vector<std::string> opened;
  const auto openOver = [&](ui::Window& shownIn) {
    opened.push_back(shownIn.rootViewController()->displayName());
  };
  window->showWhenPlaceFree(openOver);
  window->setRootViewController(screen("link"));
  window->showWhenPlaceFree(openOver);
  drainMain();
  EXPECT_EQ(window->rootViewController(), home);
  EXPECT_TRUE(opened.empty());

  panel->view()->removeFromSuperview();
  panel->removeFromParent();
  drainMain();
  EXPECT_EQ(opened, (std::vector<std::string>{"link", "link"}));
  window->showWhenPlaceFree(openOver);
  EXPECT_EQ(opened.size(), 3u) << "nothing keeps the place: at once";
}

// A lock covers what shows and keeps it: once it is taken away, the root and what was presented
// over it are there as they were, and the roots asked meanwhile wait for what keeps its place.
TEST_F(UiPresentation, ACoverKeepsWhatItCovers) {
  const auto form = screen("form");
  const auto field = std::make_shared<ui::TextField>();
  form->view()->addSubview(field);
  home->present(form, false);
  drainMain();
  field->replaceCharacters({0, 0}, "draft");
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->cover(lock);
  EXPECT_EQ(window->rootViewController(), lock);
  EXPECT_TRUE(form->view()->superview()->isHidden());
  const auto link = screen("link");
  window->setRootViewController(link);
  EXPECT_EQ(window->rootViewController(), lock);
  lock->keeping = false;
  window->uncover();
  window->showWaiting();
  drainMain();
  EXPECT_EQ(window->rootViewController(), home);
  EXPECT_EQ(home->presentedViewController(), form);
  EXPECT_FALSE(form->view()->superview()->isHidden());
  EXPECT_EQ(field->text(), "draft");
  form->dismiss(false);
  drainMain();
  EXPECT_EQ(window->rootViewController(), link);
}

// A screen that notes each time it comes to the front or leaves it.
class FrontScreen : public ui::ViewController {
 public:
  void frontDidChange(bool inFront) override { told.push_back(inFront ? "front" : "away"); }
  std::vector<std::string> told;
};

// Whatever comes over a screen, presented in any style, put in the root's place or the app leaving
// the front, the screen is told it has gone and told again once it shows.
TEST_F(UiPresentation, AScreenIsToldWhenItLeavesTheFrontAndWhenItIsBack) {
  const auto card = [](ui::ModalPresentationStyle style) {
    return [style](ui::Window&, ui::ViewController& under) {
      auto over = std::make_shared<ui::ViewController>();
      over->setModalPresentationStyle(style);
      under.present(over, true);
    };
  };
  const auto dismissOver = [](ui::Window&, ui::ViewController& under) { under.dismiss(true); };
  const struct {
    const char* name;
    std::function<void(ui::Window&, ui::ViewController&)> comes;
    std::function<void(ui::Window&, ui::ViewController&)> goes;
  } covers[] = {
      {"card over the screen", card(ui::ModalPresentationStyle::overFullScreen), dismissOver},
      {"full-screen presentation", card(ui::ModalPresentationStyle::fullScreen), dismissOver},
      {"sheet", card(ui::ModalPresentationStyle::pageSheet), dismissOver},
      {"lock in the root's place",
       [](ui::Window& window, ui::ViewController&) {
         window.cover(std::make_shared<testsupport::WindowKeeper>());
       },
       [](ui::Window& window, ui::ViewController&) { window.uncover(); }},
      {"app in the background",
       [](ui::Window&, ui::ViewController&) { ui::Application::shared().enterBackground(); },
       [](ui::Window&, ui::ViewController&) { ui::Application::shared().enterForeground(); }},
  };
  // Presented itself, and inside a navigation stack presented, as the live screens are shown.
  const auto scanner = std::make_shared<FrontScreen>();
  const auto inStack = std::make_shared<FrontScreen>();
  home->present(scanner, true);
  drainMain();
  scanner->present(ui::NavigationController::withRootViewController(inStack), true);
  drainMain();
  EXPECT_EQ(scanner->told, (std::vector<std::string>{"front", "away"}));
  for (const auto& cover : covers) {
    SCOPED_TRACE(cover.name);
    inStack->told.clear();
    cover.comes(*window, *inStack->navigationController());
    drainMain();
    EXPECT_FALSE(inStack->isInFront());
    cover.goes(*window, *inStack->navigationController());
    drainMain();
    EXPECT_TRUE(inStack->isInFront());
    EXPECT_EQ(inStack->told, (std::vector<std::string>{"away", "front"}));
  }
  inStack->navigationController()->dismiss(true);
  drainMain();
  EXPECT_EQ(scanner->told, (std::vector<std::string>{"front", "away", "front"}));
  EXPECT_EQ(inStack->told.back(), "away") << "gone with its stack";
}

TEST_F(UiPresentation, RefusesScreensThatCannotBePresented) {
  auto loose = screen("loose");
  auto sheet = screen("sheet");
  bool completed = false;
  loose->present(sheet, false, [&] { completed = true; });
  home->present(home, false, [&] { completed = true; });
  home->present(nullptr, false, [&] { completed = true; });
  home->dismiss(false, [&] { completed = true; });
  drainMain();
  EXPECT_FALSE(completed);
  EXPECT_TRUE(consoleMentions("its view is not in a window"));
  EXPECT_TRUE(consoleMentions("already shown elsewhere"));
  EXPECT_TRUE(consoleMentions("Nothing to dismiss"));
}

TEST_F(UiPresentation, AChildPresentsFromItsTopMostAncestor) {
  auto list = screen("list");
  auto navigation = ui::NavigationController::withRootViewController(list);
  window->setRootViewController(navigation);
  auto detail = screen("detail");
  list->present(detail, false);
  drainMain();
  EXPECT_EQ(detail->presentingViewController(), navigation);
  EXPECT_EQ(list->presentedViewController(), detail);

  auto nested = std::make_shared<ui::NavigationController>();
  nested->setViewControllers({screen("inner")}, false);
  detail->present(nested, false);
  drainMain();
  nested->viewControllers().front()->dismiss(false);  // dismisses the screen its ancestor is
  drainMain();
  EXPECT_EQ(detail->presentedViewController(), nullptr);
}

TEST_F(UiPresentation, DismissingFromBelowTakesDownTheWholeStack) {
  auto first = screen("first"), second = screen("second");
  second->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  home->present(first, false);
  drainMain();
  first->present(second, false);
  drainMain();
  journal->clear();

  home->dismiss(false);
  drainMain();
  EXPECT_EQ(*journal, (std::vector<std::string>{"second.willDisappear", "second.didDisappear"}));
  EXPECT_EQ(home->presentedViewController(), nullptr);
  EXPECT_EQ(first->presentedViewController(), nullptr);
  EXPECT_EQ(window->subviews().size(), 1U);
}

// A screen that closes itself goes alone: what came over it stays, over the screen beneath, in its
// order; what was already leaving does not come back.
TEST_F(UiPresentation, AScreenDismissingItselfLeavesWhatStaysOverItOverTheScreenBeneath) {
  for (const bool cardLeaving : {false, true}) {
    SCOPED_TRACE(cardLeaving ? "the card on its way out" : "the card staying");
    auto form = screen("form"), card = screen("card"), note = screen("note");
    home->present(form, false);
    drainMain();
    form->present(card, false);
    drainMain();
    card->present(note, false);
    drainMain();
    if (cardLeaving) form->dismiss(true);
    int closed = 0;
    form->dismissItself(true, [&] { ++closed; });
    drainMain();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(form->presentingViewController(), nullptr);
    EXPECT_EQ(form->presentedViewController(), nullptr);
    EXPECT_EQ(home->presentedViewController(), cardLeaving ? nullptr : card);
    EXPECT_EQ(card->presentedViewController(), cardLeaving ? nullptr : note);
    if (cardLeaving) continue;
    home->dismiss(false);
    drainMain();
  }
  // Nothing presents home: it stays, and says so.
  int closed = 0;
  home->dismissItself(false, [&] { ++closed; });
  drainMain();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(home->view()->window(), window);
}

TEST_F(UiPresentation, ReplacingTheRootDropsEverythingPresentedOverIt) {
  auto sheet = screen("sheet");
  home->present(sheet, true);
  drainMain();
  std::weak_ptr<ui::ViewController> weakSheet = sheet;
  sheet.reset();
  journal->clear();

  window->setRootViewController(screen("next"));
  EXPECT_EQ(*journal, (std::vector<std::string>{"sheet.willDisappear", "sheet.didDisappear",
                                                "home.willDisappear", "home.didDisappear", "next.load",
                                                "next.willAppear", "next.didAppear"}));
  EXPECT_TRUE(weakSheet.expired());
  EXPECT_EQ(home->presentedViewController(), nullptr);
  EXPECT_EQ(window->subviews().size(), 1U);
}

class BottomSheetPresentation : public ui::PresentationController {
 public:
  BottomSheetPresentation(const std::shared_ptr<ui::ViewController>& presented,
                          const std::shared_ptr<ui::ViewController>& presenting, uitest::Journal journal)
      : PresentationController(presented, presenting), journal_(std::move(journal)) {}

  ui::Rect frameOfPresentedViewInContainerView() const override {
    auto bounds = containerView()->bounds();
    return {0, bounds.height() - 200, bounds.width(), 200};
  }
  void presentationTransitionWillBegin() override {
    dimming = std::make_shared<ui::View>(containerView()->bounds());
    containerView()->addSubview(dimming);
    journal_->push_back("willBegin");
  }
  void presentationTransitionDidEnd(bool completed) override {
    journal_->push_back(std::string("didEnd:") + (completed ? "yes" : "no"));
  }
  void dismissalTransitionWillBegin() override { journal_->push_back("dismissalWillBegin"); }
  void dismissalTransitionDidEnd(bool) override { journal_->push_back("dismissalDidEnd"); }

  std::shared_ptr<ui::View> dimming;

 private:
  uitest::Journal journal_;
};

class BottomSheetManager : public ui::ViewControllerTransitioningDelegate {
 public:
  explicit BottomSheetManager(uitest::Journal journal) : journal_(std::move(journal)) {}
  std::shared_ptr<ui::PresentationController> presentationController(
      const std::shared_ptr<ui::ViewController>& presented,
      const std::shared_ptr<ui::ViewController>& presenting,
      const std::shared_ptr<ui::ViewController>&) override {
    return std::make_shared<BottomSheetPresentation>(presented, presenting, journal_);
  }

 private:
  uitest::Journal journal_;
};

TEST_F(UiPresentation, ACustomPresentationPlacesThePresentedViewWhereItsControllerSays) {
  journal->clear();
  auto manager = std::make_shared<BottomSheetManager>(journal);
  auto sheet = screen("sheet");
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
  sheet->setTransitioningDelegate(manager);
  home->present(sheet, true);
  auto controller = std::dynamic_pointer_cast<BottomSheetPresentation>(sheet->presentationController());
  ASSERT_NE(controller, nullptr);
  drainMain();

  auto container = controller->containerView();
  EXPECT_EQ(container->superview(), window);
  EXPECT_EQ(sheet->view()->superview(), container);
  EXPECT_EQ(sheet->view()->frame(),
            ui::Rect(0, window->bounds().height() - 200, window->bounds().width(), 200));
  EXPECT_EQ(container->subviews().front(), controller->dimming);
  EXPECT_EQ(home->view()->window(), window);

  sheet->dismiss(true);
  drainMain();
  EXPECT_EQ(*journal,
            (std::vector<std::string>{"sheet.load", "willBegin", "sheet.willAppear", "sheet.didAppear",
                                      "didEnd:yes", "dismissalWillBegin", "sheet.willDisappear",
                                      "sheet.didDisappear", "dismissalDidEnd"}));
  EXPECT_EQ(container->superview(), nullptr);
  EXPECT_EQ(sheet->presentationController(), nullptr);
}

TEST_F(UiPresentation, OnlyAnimatedTransitionsAreLoggedButAllCompleteOnALaterTurn) {
  auto sheet = screen("sheet");
  bool presented = false;
  home->present(sheet, false, [&] { presented = true; });
  EXPECT_FALSE(presented);
  drainMain();
  EXPECT_TRUE(presented);
  EXPECT_TRUE(ui::AnimationLog::shared().records().empty());

  sheet->dismiss(true);
  drainMain();
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 1U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[0].kind, ui::AnimationKind::dismissal);
}

}  // namespace
