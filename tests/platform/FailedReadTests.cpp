#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/crashreport/CrashReporter.h"
#include "platform/crypto/Hex.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsTableCache.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/StoreFileCheck.h"
#include "platform/security/Keychain.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/Image.h"
#include "tests/platform/security/KeychainTestItems.h"
#include "tests/support/BytesRead.h"
#include "tests/support/FailingReads.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestImages.h"

namespace {

namespace fs = std::filesystem;
using keyvanttest::FailingReads;
using platform::AtomicFile;
using platform::Bundle;

constexpr const char* kVendorIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* kPushToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";

// One of the phone's files, and what a caller sees of it: while a read of it fails, and once it
// can be read.
struct FailedReadCase {
  const char* name;
  fs::path (*file)(const fs::path& bundle);
  std::string (*contents)();
  std::string (*seen)(const fs::path& bundle);
  std::string seenWhileReadsFail;
  std::string seenOnceRead;
};

std::ostream& operator<<(std::ostream& stream, const FailedReadCase& each) { return stream << each.name; }

class FailedRead : public testsupport::PlatformFixture, public testing::WithParamInterface<FailedReadCase> {
 protected:
  ~FailedRead() override {
    platform::StringsTableCache::shared().reset();
    platform::ui::FontManager::shared().reset();
  }

  const fs::path bundle = device.path() / "Keyvant.app";
};

// The call fails as when the file cannot be opened, and neither it nor any later call writes over
// the file, moves it or removes it; the next call after the disk recovers reads it.
TEST_P(FailedRead, FailsTheCallKeepsTheFileAndTheNextCallReadsIt) {
  const auto file = GetParam().file(bundle);
  ASSERT_TRUE(FailingReads::putAt(file));

  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenWhileReadsFail);
  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenWhileReadsFail);
  EXPECT_TRUE(FailingReads::stillAt(file)) << "nothing written over it";

  ASSERT_TRUE(AtomicFile::write(file, GetParam().contents()));
  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenOnceRead);
}

// A file far past what its kind may hold (a damaged disk, another program's file in its place)
// fails the call as one that cannot be read, with nothing of it read, and it is kept.
TEST_P(FailedRead, AFilePastItsBoundFailsTheCallUnreadAndKeepsTheFile) {
  constexpr std::uintmax_t kFarPastAnyBound = 64 * 1024 * 1024;
  const auto file = GetParam().file(bundle);
  fs::create_directories(file.parent_path());
  std::ofstream(file).close();
  fs::resize_file(file, kFarPastAnyBound);  // sparse: cheap to make, dear to read

  const auto before = keyvanttest::bytesReadByThisThread();
  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenWhileReadsFail);
  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenWhileReadsFail);
  EXPECT_LT(keyvanttest::bytesReadByThisThread() - before, 64u * 1024) << "read past its bound";
  EXPECT_EQ(fs::file_size(file), kFarPastAnyBound) << "nothing written over it";

  ASSERT_TRUE(AtomicFile::write(file, GetParam().contents()));
  EXPECT_EQ(GetParam().seen(bundle), GetParam().seenOnceRead);
}

INSTANTIATE_TEST_SUITE_P(
    PhoneFiles, FailedRead,
    testing::Values(
        FailedReadCase{
            "VendorIdentifier",
            [](const fs::path&) { return platform::DeviceDirectory::appContainer() / "vendor-identifier"; },
            [] { return std::string(kVendorIdentifier); },
            [](const fs::path&) {
              const auto identifier = platform::device::DeviceProfile::identifierForVendor();
              return identifier == kVendorIdentifier ? identifier : "another, for now";
            },
            "another, for now", kVendorIdentifier},
        FailedReadCase{
            "PushToken",
            [](const fs::path&) {
              return platform::DeviceDirectory::root() / "System" / "RemoteNotificationDeviceToken";
            },
            [] { return std::string(kPushToken); },
            [](const fs::path&) {
              const auto token = platform::notifications::RemoteNotificationRegistrar::deviceToken();
              return token ? platform::crypto::Hex::encode(*token) : "none";
            },
            "none", kPushToken},
        FailedReadCase{"InfoDictionary", [](const fs::path& bundle) { return bundle / "Info.plist"; },
                       [] {
                         return platform::PropertyList::serialize(platform::PropertyValue::Dictionary{
                                                                      {Bundle::kIdentifierKey, "com.keyvant.app"}})
                             .value_or("");
                       },
                       [](const fs::path& bundle) {
                         const auto info = Bundle(bundle).infoDictionaryIfKnown();
                         return info ? Bundle(bundle).bundleIdentifier().value_or("none") : "not known";
                       },
                       "not known", "com.keyvant.app"},
        FailedReadCase{"StringsTable",
                       [](const fs::path& bundle) { return bundle / "en.lproj" / "Localizable.strings"; },
                       [] { return std::string("\"greeting\" = \"Hello\";"); },
                       [](const fs::path& bundle) { return Bundle(bundle).localizedString("greeting", "", ""); },
                       "greeting", "Hello"},
        FailedReadCase{"Image", [](const fs::path& bundle) { return bundle / "badge.png"; },
                       [] { return testsupport::pngImage(4, 3); },
                       [](const fs::path& bundle) {
                         const auto image = platform::ui::Image::named("badge", Bundle(bundle));
                         return image ? std::to_string(static_cast<int>(image->size().width)) + "x" +
                                            std::to_string(static_cast<int>(image->size().height))
                                      : "no image";
                       },
                       "no image", "4x3"},
        FailedReadCase{"Font", [](const fs::path& bundle) { return bundle / "Brand.ttf"; },
                       [] { return std::string("\0\1\0\0\0\0", 6); },
                       [](const fs::path& bundle) -> std::string {
                         return platform::ui::FontManager::shared().registerGraphicsFont(bundle / "Brand.ttf")
                                    ? "registered"
                                    : "not registered";
                       },
                       "not registered", "registered"},
        FailedReadCase{"CrashReport",
                       [](const fs::path&) {
                         return platform::crashreport::CrashReporter::storeDirectory() / "7.json";
                       },
                       [] { return std::string(R"({"report":{"process_name":"keyvant"}})"); },
                       [](const fs::path&) -> std::string {
                         const auto report = platform::crashreport::CrashReporter::shared().reportWithID(7);
                         return report ? report->at("report").dump() : "none";
                       },
                       "none", R"({"id":7,"process_name":"keyvant"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A store SQLite keeps, with a pipe or a link put where it or a journal of it goes: SQLite opens and
// reads blocking, so a pipe there held every launch for good, and through a link it wrote the
// phone's secrets into a file outside the phone.
struct StoreInPlaceOfAPipeCase {
  const char* name;
  fs::path (*store)();
  // Where the pipe goes, beside the store: "" for the store's own place.
  const char* pipeSuffix;
  // What the store holds before the pipe comes; what a call sees after it.
  void (*keep)();
  std::string (*seen)();
  std::string expected;
  // Whether the pipe is set aside by the call: a store's caller may do it instead.
  bool pipeSetAside;
};

std::ostream& operator<<(std::ostream& stream, const StoreInPlaceOfAPipeCase& each) {
  return stream << each.name;
}

// What is put in the store's place: a pipe, or a link to an empty file outside the phone.
enum class InPlace { pipe, link };

class StoreInPlaceOfAPipe : public testsupport::PlatformFixture,
                            public testing::WithParamInterface<std::tuple<StoreInPlaceOfAPipeCase, InPlace>> {
 protected:
  const fs::path outside = device.path().parent_path() / (device.path().filename().string() + "-outside");
  ~StoreInPlaceOfAPipe() override { fs::remove(outside); }
};

// The call returns, the pipe or link is set aside unopened (a pipe left held would block it, a
// link followed writes outside), what a link leads to stays as it was, and a store that was
// readable keeps what it held.
TEST_P(StoreInPlaceOfAPipe, IsSetAsideUnopenedAndTheStoreServesTheCall) {
  const auto& [row, inPlace] = GetParam();
  const auto store = row.store();
  fs::create_directories(store.parent_path());
  row.keep();
  auto pipe = store;
  pipe += row.pipeSuffix;
  fs::remove(pipe);
  if (inPlace == InPlace::pipe) {
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  } else {
    std::ofstream(outside).flush();
    fs::create_symlink(outside, pipe);
  }
  const auto isPutInPlace = [inPlace](const fs::path& path) {
    return inPlace == InPlace::pipe ? fs::is_fifo(fs::symlink_status(path)) : fs::is_symlink(path);
  };

  EXPECT_EQ(row.seen(), row.expected);

  auto aside = pipe;
  aside += ".unreadable";
  EXPECT_EQ(isPutInPlace(aside), row.pipeSetAside) << aside;
  EXPECT_EQ(isPutInPlace(pipe), !row.pipeSetAside) << pipe;
  if (inPlace == InPlace::link) {
    EXPECT_EQ(fs::file_size(outside), 0u) << "nothing is written outside the phone";
  }
}

std::string passwordsSeen() {
  platform::security::Keychain keychain(keychaintest::kAppGroups);
  keychain.add(keychaintest::password("svc", "new", "added"));
  std::string seen;
  for (const auto& [account, value] : keychaintest::passwordsFound(keychain))
    seen += account + "=" + value + " ";
  return seen;
}

const platform::objectstore::ObjectModel kObjectModel{1, {{"Note", {{"text"}}, nullptr}}};

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreInPlaceOfAPipe,
    testing::Combine(testing::Values(
        StoreInPlaceOfAPipeCase{"Keychain", [] { return platform::DeviceDirectory::keychainDatabase(); }, "",
                                [] {}, passwordsSeen, "new=added ", true},
        StoreInPlaceOfAPipeCase{"KeychainJournal",
                                [] { return platform::DeviceDirectory::keychainDatabase(); }, "-journal",
                                [] {
                                  platform::security::Keychain(keychaintest::kAppGroups)
                                      .add(keychaintest::password("svc", "kept", "before"));
                                },
                                passwordsSeen, "kept=before new=added ", true},
        StoreInPlaceOfAPipeCase{
            "Settings", [] { return platform::DeviceDirectory::preferences() / "Standard.sqlite"; }, "",
            [] {},
            [] {
              platform::UserDefaults::standard().set(platform::PropertyValue(std::string("on")), "flag");
              return platform::UserDefaults::standard().stringForKey("flag").value_or("none");
            },
            "on", true},
        StoreInPlaceOfAPipeCase{
            "ObjectStore", [] { return platform::DeviceDirectory::documents() / "Notes.sqlite"; }, "", [] {},
            [] {
              const auto file = platform::DeviceDirectory::documents() / "Notes.sqlite";
              // Its caller sets a damaged file aside; the store never opens one.
              return std::string(platform::objectstore::StoreFileCheck::isDamaged(file) ? "damaged"
                                                                                        : "sound") +
                     (platform::objectstore::PersistentStore::open(file, kObjectModel) ? ", opened"
                                                                                       : ", refused");
            },
            "damaged, refused", false}),
                     testing::Values(InPlace::pipe, InPlace::link)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == InPlace::pipe ? "Pipe" : "Link");
    });

}  // namespace
