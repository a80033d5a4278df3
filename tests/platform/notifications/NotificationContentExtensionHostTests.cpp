/*
 * Loads notification content extensions as shared libraries into a host and checks both sides of
 * the exchange. What the host made of an answer is read from its interface; what the extension
 * received is read from a transcript inside the library, reached through symbols looked up by
 * name. That lookup works only once a host has loaded the library. Further tests cover libraries
 * that must be refused, and the app's own extension, whose dependencies are read straight from its
 * ELF file before it is loaded and rendered.
 */
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationContentExtensionHost.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Window.h"
#include "tests/platform/notifications/NotificationFixture.h"

using platform::Error;
using platform::notifications::Notification;
using platform::notifications::NotificationContentExtensionHost;
using Option = platform::notifications::NotificationContentExtensionResponseOption;

namespace {

// The test extension library, and what it wrote down so far.
class RecordingExtensionLibrary {
 public:
  static constexpr const char* kPath = DEVICE_TEST_NOTIFICATION_EXTENSION;

  static std::string transcript() {
    using Transcript = const char* (*)();
    // The symbol comes back as an untyped pointer, so nothing checks this signature against the
    // library's: the two must be changed together. The returned text is copied into a string at
    // once, as the pointer refers to a buffer the library goes on changing.
    return reinterpret_cast<Transcript>(symbol("recording_extension_transcript"))();
  }
  static bool answerHeldAction(Option option) {
    using Answer = bool (*)(int);
    // The option crosses the library boundary as a plain int and is cast back on the other side.
    return reinterpret_cast<Answer>(symbol("recording_extension_answer_later"))(static_cast<int>(option));
  }

 private:
  // The host keeps the library loaded; this only finds it again.
  static void* symbol(const char* name) {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this can't
    // bring it in by accident. A successful call still adds a reference, which the dlclose below
    // gives back.
    void* handle = ::dlopen(kPath, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr) << "the extension library is not loaded";
    void* found = handle ? ::dlsym(handle, name) : nullptr;
    if (handle) ::dlclose(handle);
    return found;
  }
};

// The transcript and the rendered screen are compared with these texts literally, so a change here
// needs the same change in those expectations.
Notification signInNotification() {
  Notification notification;
  notification.request.identifier = "push-1";
  notification.request.content.title = "Sign-in attempt";
  notification.request.content.body = "Chrome on Mac";
  notification.request.content.categoryIdentifier = "SIGNIN_PUSH";
  notification.request.content.userInfo = {{"rfid", "tokenid=t1&kuid=42"}};
  return notification;
}

class DeviceNotificationExtensionHost : public notificationstest::NotificationFixture {
 protected:
  // A fatal assertion can't be used in a constructor, so a failed load is only recorded here, and
  // each test begins by asserting that the host exists.
  DeviceNotificationExtensionHost() {
    std::optional<Error> error;
    host = NotificationContentExtensionHost::load(RecordingExtensionLibrary::kPath, &error);
    EXPECT_FALSE(error) << error->description();
  }

  std::unique_ptr<NotificationContentExtensionHost> host;
};

// The notification's action buttons are the system's, outside any screen: the host's
// performAction, which stands for a person choosing one, is the contract under test here.
TEST_F(DeviceNotificationExtensionHost, HandsTheExtensionTheNotificationAndTheTappedAction) {
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->interface().isShown());

  host->present(signInNotification());
  EXPECT_TRUE(host->interface().isShown());
  EXPECT_EQ(host->notification(), signInNotification());
  EXPECT_TRUE(host->performAction("Allow"));

  // The user info is expected as compact JSON, written as a raw string. The line break sits in its
  // own literal because a raw string would keep the backslash and the n as two characters.
  EXPECT_EQ(RecordingExtensionLibrary::transcript(),
            "notification push-1 | Sign-in attempt | Chrome on Mac | SIGNIN_PUSH | "
            R"({"rfid":"tokenid=t1&kuid=42"})"
            "\n"
            "action Allow on push-1\n");
  EXPECT_EQ(host->interface().responseOptions(), std::vector<Option>{Option::dismiss});
  // The extension's "Allow" branch answers with dismiss and then also asks its context to dismiss,
  // yet the count must be one.
  EXPECT_EQ(host->interface().dismissRequests(), 1);
  EXPECT_FALSE(host->interface().isShown());
  EXPECT_FALSE(host->performAction("Deny")) << "an action reached a dismissed interface";
}

// One tapped action with the complete state expected of the interface afterwards. The answer and
// the visibility are separate fields because they can differ: "Deny" answers doNotDismiss, yet the
// interface is gone, as the extension also requests the default action.
struct ActionCase {
  const char* action;
  Option option;
  bool shownAfterwards;
  int defaultActionRequests;
  bool mediaPlaying;
  bool forwarded;
};

class DeviceNotificationExtensionAction : public DeviceNotificationExtensionHost,
                                          public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DeviceNotificationExtensionAction, TheExtensionsAnswerAndContextCallsShapeTheInterface) {
  const auto& param = GetParam();
  ASSERT_TRUE(host);
  host->present(signInNotification());

  EXPECT_TRUE(host->performAction(param.action));

  const auto& interface = host->interface();
  EXPECT_EQ(interface.responseOptions(), std::vector<Option>{param.option});
  EXPECT_EQ(interface.isShown(), param.shownAfterwards);
  EXPECT_EQ(interface.defaultActionRequests(), param.defaultActionRequests);
  EXPECT_EQ(interface.isMediaPlaying(), param.mediaPlaying);
  // Fatal on a wrong count, because the first element is indexed below.
  ASSERT_EQ(interface.forwardedResponses().size(), param.forwarded ? 1U : 0U);
  if (param.forwarded) {
    EXPECT_EQ(interface.forwardedResponses()[0].actionIdentifier, param.action);
    EXPECT_EQ(interface.forwardedResponses()[0].notification, signInNotification());
  }
}

// Each row runs with a newly loaded host, so "Pause" starts from media that never played. The
// action also becomes the test's name suffix, so it must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Device, DeviceNotificationExtensionAction,
                         ::testing::Values(ActionCase{"Deny", Option::doNotDismiss, false, 1, false, false},
                                           ActionCase{"Play", Option::doNotDismiss, true, 0, true, false},
                                           ActionCase{"Pause", Option::doNotDismiss, true, 0, false, false},
                                           // Left to the system: dismissed and handed on to the app.
                                           ActionCase{"Open", Option::dismissAndForwardAction, false, 0,
                                                      false, true}),
                         [](const auto& info) { return std::string(info.param.action); });

TEST_F(DeviceNotificationExtensionHost, AnAnswerThatComesAfterTheHostIsGoneIsStillTakenSafely) {
  ASSERT_TRUE(host);
  host->present(signInNotification());
  EXPECT_TRUE(host->performAction("Later"));
  // "Later" makes the extension keep the completion, so the action counts as performed although no
  // answer has come yet.
  EXPECT_TRUE(host->interface().responseOptions().empty());

  host.reset();

  // The held completion is called after its host has been destroyed, so it must not depend on the
  // host being alive. True means that a completion was held and that the call returned. The lookup
  // also needs the library to remain loaded at this point.
  EXPECT_TRUE(RecordingExtensionLibrary::answerHeldAction(Option::dismiss));
}

TEST_F(DeviceNotificationExtensionHost, NothingHappensBeforeANotificationIsShown) {
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->performAction("Allow"));
  // The library clears its transcript whenever it makes an extension, so lines from an earlier
  // test in the same process can't appear here.
  EXPECT_EQ(RecordingExtensionLibrary::transcript(), "");
}

struct LoadFailureCase {
  const char* name;
  const char* library;
  int code;
};

class DeviceNotificationExtensionLoading : public notificationstest::NotificationFixture,
                                           public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(DeviceNotificationExtensionLoading, ALibraryThatMakesNoExtensionIsRefusedWithTheReason) {
  std::optional<Error> error;

  EXPECT_EQ(NotificationContentExtensionHost::load(GetParam().library, &error), nullptr);

  // Fatal when no error was set, since the lines below dereference it.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, NotificationContentExtensionHost::kErrorDomain);
  EXPECT_EQ(error->code, GetParam().code);
  EXPECT_FALSE(error->localizedDescription().empty());
}

// The two rows fail at different stages: the first has no file to load, the second loads but lacks
// the symbol. The second therefore needs zlib to be present on the machine that runs the test.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceNotificationExtensionLoading,
    ::testing::Values(LoadFailureCase{"missing_file", "/nonexistent/extension.so",
                                      NotificationContentExtensionHost::kCannotLoadLibrary},
                      // A real library without the entry point.
                      LoadFailureCase{"no_entry_point", "libz.so.1",
                                      NotificationContentExtensionHost::kNoEntryPoint}),
    [](const auto& info) { return std::string(info.param.name); });

// The libraries a shared object names as its dynamic dependencies, read from its file.
std::vector<std::string> neededLibraries(const char* path) {
  std::ifstream file(path, std::ios::binary);
  // Once a read fails, the stream stays in its failed state, so later reads fail as well. A
  // missing file therefore ends in an empty list.
  const auto read = [&](std::uint64_t offset, void* into, std::size_t size) {
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(static_cast<char*>(into), static_cast<std::streamsize>(size)));
  };
  std::vector<std::string> needed;
  Elf64_Ehdr header;
  if (!read(0, &header, sizeof header)) return needed;
  const auto section = [&](std::uint64_t index) {
    // Zeroed first, so a header that can't be read at all has type 0 and is skipped by the search
    // for the dynamic section.
    Elf64_Shdr found{};
    read(header.e_shoff + index * sizeof found, &found, sizeof found);
    return found;
  };
  for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
    const auto dynamic = section(i);
    if (dynamic.sh_type != SHT_DYNAMIC) continue;
    // For a dynamic section, sh_link is the index of the string table that holds its names.
    const auto strings = section(dynamic.sh_link);
    // The extra zero byte ends the last name even if the table itself doesn't.
    std::vector<char> names(strings.sh_size + 1, '\0');
    read(strings.sh_offset, names.data(), strings.sh_size);
    std::vector<Elf64_Dyn> entries(dynamic.sh_size / sizeof(Elf64_Dyn));
    read(dynamic.sh_offset, entries.data(), entries.size() * sizeof(Elf64_Dyn));
    for (const auto& entry : entries) {
      // DT_NULL ends the list; the section may hold unused entries after it.
      if (entry.d_tag == DT_NULL) break;
      // The value is a byte offset into the string table, not a pointer. The bound keeps the
      // name's start inside the table.
      if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.sh_size) needed.emplace_back(&names[entry.d_un.d_val]);
    }
  }
  return needed;
}

// The app's own notification extension needs none of the app's frameworks: a host made of the
// platform alone loads it, and it shows the notification in its view.
TEST_F(DeviceNotificationExtensionHost, TheAppsExtensionLoadsIntoAHostOfThePlatformAlone) {
  const auto needed = neededLibraries(KEYVANT_NOTIFICATION_EXTENSION);
  // An empty list would let the loop below pass without checking anything, for instance when the
  // file couldn't be read.
  ASSERT_FALSE(needed.empty());
  for (const auto& library : needed) {
    for (const char* framework : {"KeloSearchKit", "KeloSearchClientKit", "KAnalytics"}) {
      // Searches for a part of the name, because a dependency is listed as a file name:
      // "libKAnalytics.so" would be caught by "KAnalytics".
      EXPECT_EQ(library.find(framework), std::string::npos) << library;
    }
  }

  std::optional<Error> error;
  const auto appsExtension = NotificationContentExtensionHost::load(KEYVANT_NOTIFICATION_EXTENSION, &error);
  ASSERT_TRUE(appsExtension) << error->description();
  ASSERT_TRUE(appsExtension->window());
  appsExtension->present(signInNotification());
  // Only the title and the body are expected on screen; the category and the user info leave no
  // trace in the view.
  EXPECT_EQ(platform::ui::ScreenRenderer::render(*appsExtension->window()),
            "NotificationViewController\n"
            "  Label \"Sign-in attempt\"\n"
            "  Label \"Chrome on Mac\"\n");
}

}  // namespace
