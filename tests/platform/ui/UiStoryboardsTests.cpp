/*
 * Checks how screens and views are built from registered factories. The fixture fills the shared
 * registry with the scenes and one segue of a storyboard called Main, and the tests instantiate
 * scenes by name or through the initial scene. The screens record what happened to them, so a test
 * can tell in what order a segue prepares, loads and shows its destination. The last test does the
 * same for nibs, whose factories connect an owner and are picked by the device's idiom.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

class DetailScreen : public ui::ViewController {
 public:
  void awakeFromNib() override { awoke = true; }
  // Copies the account as it stands when the view loads. A value handed over after the load would
  // reach account but not loadedWithAccount, which is how the order is tested.
  void viewDidLoad() override { loadedWithAccount = account; }

  bool awoke = false;
  std::string account;
  std::string loadedWithAccount;
};

class ListScreen : public ui::ViewController {
 public:
  // The sender must hold exactly a std::string, since any_cast throws on another type. That is why
  // callers wrap their literals in std::string.
  void prepare(ui::StoryboardSegue& segue, const std::any& sender) override {
    auto detail = std::dynamic_pointer_cast<DetailScreen>(segue.destination());
    // Read before the destination is touched, so it shows the state in which the segue hands it
    // over.
    detailWasLoaded = detail->isViewLoaded();
    detail->account = std::any_cast<std::string>(sender);
    preparedSegue = segue.identifier();
    if (presentCustom) detail->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
  }

  bool presentCustom = false;
  // Starts true so that the test's expectation of false also proves that prepare ran.
  bool detailWasLoaded = true;
  std::string preparedSegue;
};

class UiStoryboards : public uitest::UiFixture {
 protected:
  UiStoryboards() {
    auto& registry = ui::StoryboardRegistry::shared();
    registry.registerScene("Main", "List",
                           [](const ui::Storyboard&) { return std::make_shared<ListScreen>(); });
    registry.registerScene("Main", "Detail",
                           [](const ui::Storyboard&) { return std::make_shared<DetailScreen>(); });
    // The list is made through the storyboard, not with make_shared, so that it carries its scene
    // identifier and can find its segues.
    registry.registerScene("Main", "ListInNavigation", [](const ui::Storyboard& storyboard) {
      return ui::NavigationController::withRootViewController(storyboard.instantiateViewController("List"));
    });
    registry.setInitialScene("Main", "ListInNavigation");
    registry.registerSegue("Main", "List", "showDetail", "Detail");
  }
};

TEST_F(UiStoryboards, ScenesAreMadeByTheirFactoriesAndRememberWhereTheyCameFrom) {
  EXPECT_FALSE(ui::Storyboard::named("Missing"));
  auto main = ui::Storyboard::named("Main");
  ASSERT_TRUE(main);

  auto detail = main->instantiate<DetailScreen>("Detail");
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->awoke);
  EXPECT_FALSE(detail->isViewLoaded());
  EXPECT_EQ(detail->storyboard(), main);
  EXPECT_EQ(detail->storyboardIdentifier(), "Detail");

  // Asking for a scene as another type gives null, just as an unknown scene name does.
  EXPECT_EQ(main->instantiate<ListScreen>("Detail"), nullptr);
  EXPECT_EQ(main->instantiateViewController("Nowhere"), nullptr);
  EXPECT_TRUE(consoleMentions("Storyboard Main has no scene Nowhere"));

  auto initial =
      std::dynamic_pointer_cast<ui::NavigationController>(main->instantiateInitialViewController());
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(initial->topViewController()->storyboardIdentifier(), "List");
}

TEST_F(UiStoryboards, ASeguePreparesTheDestinationBeforeItLoadsThenShowsIt) {
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
      ui::Storyboard::named("Main")->instantiateInitialViewController());
  auto window = showInKeyWindow(navigation);
  auto list = std::dynamic_pointer_cast<ListScreen>(navigation->topViewController());

  EXPECT_TRUE(list->performSegue("showDetail", std::string("ann@example.test")));
  drainMain();
  auto detail = std::dynamic_pointer_cast<DetailScreen>(navigation->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(list->detailWasLoaded);
  EXPECT_EQ(list->preparedSegue, "showDetail");
  EXPECT_EQ(detail->loadedWithAccount, "ann@example.test");

  EXPECT_FALSE(list->performSegue("nowhere"));
  EXPECT_TRUE(consoleMentions("ListScreen has no segue nowhere"));
  // The segue is registered, but this screen did not come from a scene, so it has no segues to
  // perform.
  EXPECT_FALSE(std::make_shared<ListScreen>()->performSegue("showDetail"));
}

TEST_F(UiStoryboards, OutsideANavigationStackASeguePresents) {
  auto list = ui::Storyboard::named("Main")->instantiate<ListScreen>("List");
  auto window = showInKeyWindow(list);
  EXPECT_TRUE(list->performSegue("showDetail", std::string("bob")));
  drainMain();
  EXPECT_NE(std::dynamic_pointer_cast<DetailScreen>(list->presentedViewController()), nullptr);
}

TEST_F(UiStoryboards, ADestinationGivenACustomPresentationIsPresentedEvenInsideANavigationStack) {
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
      ui::Storyboard::named("Main")->instantiateInitialViewController());
  auto window = showInKeyWindow(navigation);
  auto list = std::dynamic_pointer_cast<ListScreen>(navigation->topViewController());
  // Must be set before the segue is performed, because prepare reads it to choose the
  // destination's style.
  list->presentCustom = true;
  EXPECT_TRUE(list->performSegue("showDetail", std::string("cy")));
  drainMain();
  EXPECT_EQ(navigation->topViewController(), list);
  // The navigation controller does the presenting here, not the list that performed the segue.
  EXPECT_NE(std::dynamic_pointer_cast<DetailScreen>(navigation->presentedViewController()), nullptr);
}

class AwakeningLabel : public ui::Label {
 public:
  void awakeFromNib() override { awoke = true; }
  bool awoke = false;
};

class PopUpOwner : public ui::ViewController {
 public:
  std::shared_ptr<AwakeningLabel> message;
};

TEST_F(UiStoryboards, NibsConnectTheirOwnerAndPreferThePadVariantOnAPad) {
  // Makes a nib factory that keeps its own copy of the text, so the two variants differ in the
  // label alone.
  auto factory = [](const std::string& text) {
    return [text](const std::shared_ptr<ui::Responder>& owner) -> std::vector<std::shared_ptr<ui::View>> {
      auto root = std::make_shared<ui::View>();
      auto message = std::make_shared<AwakeningLabel>();
      message->setText(text);
      root->addSubview(message);
      // An owner of another type, or none, is left unconnected and the views are still built.
      if (auto popUp = std::dynamic_pointer_cast<PopUpOwner>(owner)) popUp->message = message;
      return {root};
    };
  };
  ui::NibRegistry::shared().registerNib("PopUp", factory("phone"));
  ui::NibRegistry::shared().registerNib("PopUp~ipad", factory("pad"));
  EXPECT_FALSE(ui::Nib::named("Missing"));

  auto owner = std::make_shared<PopUpOwner>();
  auto views = ui::Nib::named("PopUp")->instantiate(owner);
  ASSERT_EQ(views.size(), 1U);
  ASSERT_NE(owner->message, nullptr);
  EXPECT_EQ(owner->message->text(), "phone");
  EXPECT_TRUE(owner->message->awoke);

  // This is a copy of the device, so the new idiom takes effect when it is handed back through
  // setDevice.
  auto device = ui::Application::shared().device();
  device.idiom = ui::UserInterfaceIdiom::pad;
  ui::Application::shared().setDevice(device);
  // The nib is looked up again under its plain name. The returned views are dropped, but the
  // owner's shared pointer keeps the new label alive.
  ui::Nib::named("PopUp")->instantiate(owner);
  EXPECT_EQ(owner->message->text(), "pad");
}

}  // namespace
