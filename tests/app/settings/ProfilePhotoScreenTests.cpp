/*
 * Checks the profile photo screen from choosing a source to the stored result, with account 1001
 * signed in. open() presents the screen from the settings tab, choose() answers its bottom sheet,
 * and the picker that follows is fed a picture or cancelled. A successful upload is then looked
 * for on the server, in the account's record, in the single-sign-on user details, on the screen
 * and in the callback; a failed one must leave the photo and the callback untouched. Uploads end
 * later than the pick, so tests pump until a visible effect appears before they compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVBottomSheetController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVProfileImageViewController.h"
#include "app/PVSettingsViewController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRenderer.h"
#include "tests/app/settings/SettingsFixture.h"
#include "tests/app/support/AppUtility.h"
#include "tests/app/support/SignedInAccount.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using platform::device::PermissionStatus;
using keyvant::PVProfileImageViewController;

constexpr const char* kProfilePhotoPath = "/api/v1/user/self/photo";

// Signs the account in as it is built, so the account exists before a screen opens or a test
// changes the server.
class ProfilePhotoScreenTest : public SettingsFixture {
 protected:
  ProfilePhotoScreenTest() { signInAccount("1001"); }

  // The photo screen presented from the settings tab, with a callback that counts its pictures.
  std::shared_ptr<PVProfileImageViewController> open() {
    auto settings =
        keyvant::UIStoryboardExtension::instantiate<keyvant::PVSettingsViewController>("PVSettingsViewController");
    showRoot(ui::NavigationController::withRootViewController(settings));
    // The named picture "avatar" is what the screen shows at first; tests of failed uploads look
    // for it to prove that nothing replaced it.
    PVProfileImageViewController::presentFrom(settings, ui::Image::named("avatar"),
                                               [this](std::shared_ptr<const ui::Image> image) {
                                                 called.push_back(image);
                                               });
    // The presentation is queued on the main loop; without draining it, the settings screen would
    // not yet present anything.
    drainMain();
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(settings->presentedViewController());
    // The photo screen sits inside a navigation controller of its own. The result is null if that
    // stack was not presented.
    return stack ? std::dynamic_pointer_cast<PVProfileImageViewController>(stack->topViewController()) : nullptr;
  }
  // Changes the device's profile, so it has to run before choose() picks the camera. userAllows is
  // the person's answer if asked, and so matters while the status is notDetermined.
  static void camera(PermissionStatus status, bool userAllows = true) {
    platform::device::DeviceProfile::update([&](auto& settings) {
      settings.camera.status = status;
      settings.camera.userAllows = userAllows;
    });
  }
  // Picks the sheet's option, then waits for what it leads to.
  void choose(const std::shared_ptr<PVProfileImageViewController>& photo, int option) {
    // In these tests option 0 leads to the camera and option 1 to the photo library.
    photo->edit();
    drainMain();
    const auto sheet = std::dynamic_pointer_cast<keyvant::PVBottomSheetController>(photo->presentedViewController());
    // A failed assertion here leaves this helper, not the test that called it.
    ASSERT_TRUE(sheet);
    photo->didSelectOptions(sheet, option);
    settle();
  }
  // Null when nothing or something else is presented, so it serves both to reach the picker and to
  // check that it has gone.
  static std::shared_ptr<ui::ImagePickerController> picker(const std::shared_ptr<PVProfileImageViewController>& photo) {
    return std::dynamic_pointer_cast<ui::ImagePickerController>(photo->presentedViewController());
  }

  // Grows by one for each time the screen hands a picture back. Tests wait on it as the sign of
  // success and expect it empty after a failure.
  std::vector<std::shared_ptr<const ui::Image>> called;
};

// pickerShown and popUp are separate expectations, since a refusal can end in neither of them.
struct CameraCase {
  const char* name;
  PermissionStatus status;
  bool userAllows;
  bool pickerShown;
  bool popUp;
};

// GoogleTest finds this by its name and prints the case's name in a failure instead of the
// struct's bytes.
void PrintTo(const CameraCase& each, std::ostream* out) { *out << each.name; }

class ProfilePhotoCameraTest : public ProfilePhotoScreenTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(ProfilePhotoCameraTest, TheCameraOpensOnlyWithPermission) {
  camera(GetParam().status, GetParam().userAllows);
  const auto photo = open();
  ASSERT_TRUE(photo);
  choose(photo, 0);
  // Waits only where a picker is due; in the other cases there is nothing to wait for, and
  // choose() has already settled.
  if (GetParam().pickerShown) {
    ASSERT_TRUE(pumpUntil([&] { return picker(photo) != nullptr; }));
  }
  const auto shown = picker(photo);
  EXPECT_EQ(shown != nullptr, GetParam().pickerShown);
  if (shown) {
    EXPECT_EQ(shown->sourceType(), ui::ImagePickerSourceType::camera);
    EXPECT_TRUE(shown->allowsEditing());
  }
  // Reads the same presented controller as the picker check, so a case can show one of the two at
  // most.
  const auto popUp = std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(photo->presentedViewController());
  EXPECT_EQ(popUp != nullptr, GetParam().popUp);
  if (popUp) {
    EXPECT_EQ(popUp->titleString, "Permissions needed");
    EXPECT_EQ(popUp->subTitleString, "Please allow camera access in the settings app.");
    EXPECT_EQ(popUp->primaryActionTitle, "Settings");
    EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");
  }
}

// A person who has just refused gets no pop-up, while one who refused earlier is told the way to
// the settings. A restricted camera stays silent even with userAllows true, because the person is
// not asked.
INSTANTIATE_TEST_SUITE_P(
    Permissions, ProfilePhotoCameraTest,
    ::testing::Values(CameraCase{"AskedAndGranted", PermissionStatus::notDetermined, true, true, false},
                      CameraCase{"AskedAndRefused", PermissionStatus::notDetermined, false, false, false},
                      CameraCase{"Restricted", PermissionStatus::restricted, true, false, false},
                      CameraCase{"Denied", PermissionStatus::denied, true, false, true},
                      CameraCase{"Authorized", PermissionStatus::authorized, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfilePhotoScreenTest, TheDeniedPopUpLeadsToTheSettingsPage) {
  camera(PermissionStatus::denied);
  // Installed before the tap, so that the settings address can be opened and is recorded.
  ui::Application::shared().installURLScheme("device-settings");
  const auto photo = open();
  choose(photo, 0);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title("Settings")));
  drainMain();
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(ui::Application::shared().openedURLs()[0].absoluteString(), ui::Application::kOpenSettingsURLString);
}

TEST_F(ProfilePhotoScreenTest, APickedPictureIsUploadedAsJPEGThenStoredAndHandedBack) {
  const auto photo = open();
  // Opening the screen records event 26 as its latest.
  EXPECT_EQ(analytics->events.back(), 26);
  choose(photo, 1);
  const auto library = picker(photo);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->sourceType(), ui::ImagePickerSourceType::photoLibrary);

  const auto picture = ui::Image::fromData(apptest::onePixelPNG());
  library->pick(picture);
  // Fetched before the main loop is drained, while the upload is still under way. Holding the
  // pointer lets the test ask later whether the overlay was taken off.
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->superview(), photo->view()) << "the overlay covers the photo while it uploads";
  EXPECT_EQ(overlay->frame(), photo->imageView.lock()->frame());
  drainMain();
  EXPECT_FALSE(picker(photo)) << "the picker goes at once";
  pumpUntil([&] { return !called.empty(); });
  settle();

  // Encodes the same picture at the same quality as the expected upload, so server and phone can
  // be compared byte for byte.
  const auto jpeg = ui::jpegData(*picture, 1.0);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(server().accounts().photo("1001"), jpeg);
  EXPECT_EQ(stored("1001")->photoData, jpeg);
  // The screen and the callback get the very picture that was picked, not one decoded again from
  // the JPEG: these are comparisons of pointers.
  EXPECT_EQ(photo->imageView.lock()->image(), picture);
  EXPECT_EQ(called, std::vector<std::shared_ptr<const ui::Image>>{picture});
  EXPECT_FALSE(overlay->superview());
  // The single-sign-on user details carry the same photo.
  const auto details = apptest::userDetailsOf(servicestest::kConfiguration, "1001");
  ASSERT_TRUE(details);
  // The photo is the third of the four details. The size is asserted first because the next line
  // indexes it.
  ASSERT_EQ(details->size(), 4u);
  // A detail without data becomes nullopt, so a missing photo fails the comparison instead of
  // being dereferenced.
  EXPECT_EQ((*details)[2].dataValue() ? std::optional(*(*details)[2].dataValue()) : std::nullopt, jpeg);
}

// The photo goes, shows and is kept no larger than the photo screen shows it, the whole picture fitted
// into the screen's pixels; a picture that fits already goes as it was picked.
TEST_F(ProfilePhotoScreenTest, APictureIsSentNoLargerThanTheScreenShowsIt) {
  const auto device = ui::Application::shared().device();
  // The limit is in pixels, so the width in points is multiplied by the scale.
  const double screenWidth = device.screenSize.width * device.screenScale;
  // The strip shows that proportions are kept: at twice the screen's width it is halved, and its
  // height of 600 becomes 300. The 300 by 200 picture fits already and must not be enlarged.
  const struct Case {
    const char* name;
    ui::Size picked;
    ui::Size sent;
  } cases[] = {
      {"a square wider than the screen", {screenWidth + 30, screenWidth + 30}, {screenWidth, screenWidth}},
      {"a strip twice the screen's width", {2 * screenWidth, 600}, {screenWidth, 300}},
      {"a picture within the screen", {300, 200}, {300, 200}},
  };
  for (const auto& each : cases) {
    // Emptied for each case, or the wait below would end at once on the previous case's picture.
    called.clear();
    const auto photo = open();
    choose(photo, 1);
    const auto library = picker(photo);
    ASSERT_TRUE(library) << each.name;
    platform::images::RGBAPixels pixels{static_cast<std::uint32_t>(each.picked.width),
                                        static_cast<std::uint32_t>(each.picked.height), {}};
    // Four bytes for each pixel, so 300 by 200 takes 240000. The width is widened before
    // multiplying, so the product is not worked out in 32 bits.
    pixels.bytes.assign(static_cast<std::size_t>(pixels.width) * pixels.height * 4, 0x80);
    library->pick(ui::Image::fromData(pixels.encodePNG()));
    ASSERT_TRUE(pumpUntil([&] { return !called.empty(); })) << each.name;
    settle();

    const auto sent = server().accounts().photo("1001");
    ASSERT_TRUE(sent) << each.name;
    // The size is read from the bytes the server received, so it measures what was really sent.
    EXPECT_EQ(ui::decodedImageSize(*sent), each.sent) << each.name;
    const auto shown = photo->imageView.lock()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ui::decodedImageSize(shown->data()), each.sent) << each.name;
    EXPECT_EQ(stored("1001")->photoData, sent) << each.name;
    // Closes the photo screen before the next case opens its own.
    photo->dismiss(false);
    drainMain();
  }
}

// An upload that succeeds once its account is no longer the current one is that account's all the
// same: its record and its user details take the photo. The screens shown are no longer its own:
// they draw nothing of it and the presenter hears nothing.
TEST_F(ProfilePhotoScreenTest, ASuccessOnceTheAccountIsNotCurrentIsKeptForItAndNotShown) {
  const auto photo = open();
  choose(photo, 1);
  const auto picture = ui::Image::fromData(apptest::onePixelPNG());
  picker(photo)->pick(picture);
  // Runs right after the pick, before the upload's result has been handled, so the answer arrives
  // when 1001 is no longer the current account.
  ASSERT_TRUE(keyvant::KVKeyChainWrapper::removeItemForKey(
      "KKeyvant_U0", servicestest::kConfiguration.bundleService(), servicestest::kConfiguration.appGroup()));
  // The server is watched because the callback, which other tests wait on, must stay silent here.
  ASSERT_TRUE(pumpUntil([&] { return server().accounts().photo("1001").has_value(); }));
  // The server having the photo does not mean the phone has handled the answer; the record and
  // details are written after it, so the test waits for that work too.
  ASSERT_TRUE(waitUntilIdle());
  settle();

  const auto jpeg = ui::jpegData(*picture, 1.0);
  EXPECT_EQ(server().accounts().photo("1001"), jpeg);
  EXPECT_EQ(stored("1001")->photoData, jpeg);
  const auto details = apptest::userDetailsOf(servicestest::kConfiguration, "1001");
  ASSERT_TRUE(details && details->size() == 4u);
  EXPECT_EQ((*details)[2].dataValue() ? std::optional(*(*details)[2].dataValue()) : std::nullopt, jpeg);
  EXPECT_TRUE(called.empty());
  EXPECT_EQ(photo->imageView.lock()->image(), ui::Image::named("avatar"));
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
}

TEST_F(ProfilePhotoScreenTest, ACancelOrAResultWithoutAnEditedImageUploadsNothing) {
  const auto photo = open();
  choose(photo, 1);
  picker(photo)->cancel();
  drainMain();
  EXPECT_FALSE(picker(photo));

  // The same screen is used again, which also shows that a cancel leaves it ready for another
  // choice.
  choose(photo, 1);
  const auto library = picker(photo);
  // With editing off, the pick returns a result that holds no edited image, and the screen must
  // treat it like a cancel.
  library->setAllowsEditing(false);
  library->pick(ui::Image::fromData(apptest::onePixelPNG()));
  settle();
  EXPECT_FALSE(picker(photo));
  EXPECT_TRUE(requestsTo(kProfilePhotoPath).empty());
  EXPECT_TRUE(called.empty());
}

TEST_F(ProfilePhotoScreenTest, AFailedUploadToastsAndStoresNothing) {
  // Set up before the pick, so the upload meets this answer.
  failOnServer("PUT", kProfilePhotoPath, 500, "Photos are unavailable");
  const auto photo = open();
  choose(photo, 1);
  picker(photo)->pick(ui::Image::fromData(apptest::onePixelPNG()));
  // A failure never reaches the callback, so the toast is the sign that the answer has been
  // handled.
  ASSERT_TRUE(pumpUntil([&] { return !toastTexts().empty(); }));
  settle();
  EXPECT_FALSE(stored("1001")->photoData);
  EXPECT_EQ(photo->imageView.lock()->image(), ui::Image::named("avatar"));
  EXPECT_TRUE(called.empty());
}

// A photo the accounts server could not keep for its next run is refused as it comes, and the app
// says the server's reason; nothing is stored, on the server or the phone.
TEST_F(ProfilePhotoScreenTest, APhotoTheServerCannotKeepIsSaidInTheServersWords) {
  auto& accounts = server();
  const auto measured = [&accounts] { return localkelo::AccountsStateFile::snapshot(accounts).size(); };
  // Measured with the account already signed in, so the 100 spare bytes are all that is left for
  // the photo. Even a one-pixel JPEG needs more, with its headers and tables.
  const auto room = measured() + 100;
  accounts.stateRoom().measureWith(measured, room);
  const auto photo = open();
  choose(photo, 1);
  picker(photo)->pick(ui::Image::fromData(apptest::onePixelPNG()));
  // The limit depends on the measured state, so the expected sentence is built from it and not
  // written out.
  const std::string reason = "The accounts server keeps at most " + std::to_string(room) +
                             " bytes for its next run, and this would take it past that";
  EXPECT_TRUE(pumpUntil([&] { return ui::ScreenRenderer::renderKeyWindow().find(reason) != std::string::npos; }))
      << ui::ScreenRenderer::renderKeyWindow();
  EXPECT_FALSE(accounts.accounts().photo("1001"));
  EXPECT_FALSE(stored("1001")->photoData);
  EXPECT_EQ(photo->imageView.lock()->image(), ui::Image::named("avatar"));
  EXPECT_TRUE(called.empty());
  // Takes the measure away again, so the server no longer holds a function made for this test.
  accounts.stateRoom().measureWith({});
}

}  // namespace
}  // namespace settingstest
