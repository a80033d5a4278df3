/*
 * Checks how strings files are parsed and how a bundle finds its info dictionary, its resources,
 * its best language and its localized strings. Each fixture test builds a small bundle on disk,
 * sets the preferred languages, and asks the bundle for results. The strings cache and the main
 * bundle are shared by the whole process, so the fixture resets both at the end. Reads that fail
 * for lack of file descriptors are tried in child processes, which receive the bundle's path
 * through an environment variable.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsFile.h"
#include "platform/foundation/StringsTableCache.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"
#include "tests/support/PlatformFixture.h"

using platform::Bundle;
using platform::Locale;
using platform::PropertyValue;
using platform::StringsFile;
namespace fs = std::filesystem;

namespace {

// The bundle a second process started from this test binary reads its tables from.
constexpr const char* kFloodedBundleVariable = "KEYVANT_TEST_FLOODED_BUNDLE";
// The same for the bundle a second process reads its info dictionary from.
constexpr const char* kFloodedInfoVariable = "KEYVANT_TEST_FLOODED_INFO";

TEST(StringsFile, ReadsEntriesCommentsAndEscapes) {
  const auto table = StringsFile::parse(
      "\xEF\xBB\xBF/* Greeting shown at launch */\n"
      "\"hello\" = \"Bonjour\";\n"
      "// a line comment\n"
      "\"quote\"=\"Say \\\"hi\\\"\";   \"lines\" = \"one\\ntwo\\\\three\\ttab\";\n"
      "\"unicode\" = \"caf\\u00e9 \\U0001\\uD83D\\uDD11\";\n"
      "\"apostrophe\" = \"don\\'t\";\n"
      "\"hello\" = \"Salut\";\n");
  ASSERT_TRUE(table);
  const StringsFile::Table expected{
      {"hello", "Salut"},
      {"quote", "Say \"hi\""},
      {"lines", "one\ntwo\\three\ttab"},
      {"unicode", "caf\xC3\xA9 \x01\xF0\x9F\x94\x91"},
      {"apostrophe", "don't"},
  };
  EXPECT_EQ(*table, expected);
  // Text without entries gives an empty table, which is distinct from the absent result for
  // malformed text.
  EXPECT_EQ(StringsFile::parse(" /* nothing */ \n"), StringsFile::Table{});
}

TEST(StringsFile, MalformedTextIsAbsent) {
  const char* cases[] = {
      "\"key\" = \"value\"",           // no semicolon
      "\"key\" \"value\";",            // no equals sign
      "\"key\" = \"value;",            // string left open
      "key = \"value\";",              // unquoted key
      "\"key\" = \"a\\qb\";",          // unknown escape
      "\"key\" = \"\\u12\";",          // short unicode escape
      "\"key\" = \"\\uD83D\";",        // high surrogate alone
      "\"key\" = \"\\uDD11\";",        // low surrogate alone
      "\"key\" = \"value\"; /* open",  // comment left open
      "\"key\" = \"value\";;",         // stray semicolon
      "\"key\" = \"value\\",           // escape at the end
  };
  // One fault discards the whole text, even when a complete entry comes before it, as in the open
  // comment and stray semicolon cases.
  for (const char* text : cases) EXPECT_FALSE(StringsFile::parse(text)) << text;
}

class BundleTest : public testsupport::PlatformFixture {
 protected:
  // The path must be declared before the bundle, since members are initialised in declaration
  // order and the bundle is built from it.
  BundleTest() : root(device.path() / "Keyvant.app"), bundle(root) { fs::create_directories(root); }

  ~BundleTest() override {
    // A cached table or a replaced main bundle left behind would reach the next test in this
    // process.
    platform::StringsTableCache::shared().reset();
    Bundle::resetMain();
  }

  // Returns void because the fatal assertion inside needs it. A failed write ends only this
  // helper, and the calling test goes on.
  void write(const fs::path& relative, const std::string& contents) const {
    fs::create_directories((root / relative).parent_path());
    ASSERT_TRUE(platform::AtomicFile::write(root / relative, contents));
  }

  // The folders stay empty, since the language is chosen without any table in them.
  void makeLocalizations(const std::vector<const char*>& languages) const {
    for (const char* language : languages) fs::create_directories(root / (std::string(language) + ".lproj"));
  }

  fs::path root;
  Bundle bundle;
};

TEST_F(BundleTest, ReadsTheInfoDictionary) {
  // No Info.plist exists yet: a missing file reads as an empty dictionary, not as an error.
  EXPECT_TRUE(bundle.infoDictionary().empty());
  EXPECT_FALSE(bundle.bundleIdentifier());

  ASSERT_TRUE(platform::PropertyList::writeFile(
      PropertyValue::Dictionary{{Bundle::kIdentifierKey, "com.keyvant.app"}, {"Version", "4.2"}},
      root / "Info.plist"));
  EXPECT_EQ(bundle.bundleIdentifier(), "com.keyvant.app");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("Version"), PropertyValue("4.2"));
  EXPECT_FALSE(bundle.objectForInfoDictionaryKey("Missing"));

  // The same bundle object must notice the changed file. A key without a value is malformed, and
  // the array below is a valid list but no dictionary. Both give an empty dictionary instead of
  // the one read earlier.
  write("Info.plist", "<plist><dict><key>broken</key></dict></plist>");
  EXPECT_TRUE(bundle.infoDictionary().empty());
  write("Info.plist", "<plist><array/></plist>");
  EXPECT_TRUE(bundle.infoDictionary().empty());
}

TEST_F(BundleTest, MainBundleIsProcessWideUntilReset) {
  // Taken before the replacement, so the last line can show that the reset brings back the
  // original path.
  const fs::path executableFolder = Bundle::main().bundlePath();
  Bundle::setMain(bundle);
  EXPECT_EQ(Bundle::main().bundlePath(), root);
  Bundle::resetMain();
  EXPECT_EQ(Bundle::main().bundlePath(), executableFolder);
}

TEST_F(BundleTest, FindsResourcesInsideTheBundleOnly) {
  write("config.json", "{}");
  write("Sounds/chime.caf", "x");
  write("fr.lproj/help.html", "aide");
  write("Sounds/README", "x");
  // This file really exists beside the bundle, so the refusals below cannot be explained by a
  // missing file.
  ASSERT_TRUE(platform::AtomicFile::write(device.path() / "outside.json", "{}"));
  Locale::setPreferredLanguages({"fr"});

  EXPECT_EQ(bundle.pathForResource("config", "json"), root / "config.json");
  // The extension may be given with or without its leading dot.
  EXPECT_EQ(bundle.pathForResource("config", ".json"), root / "config.json");
  EXPECT_EQ(bundle.pathForResource("chime", "caf", "Sounds"), root / "Sounds/chime.caf");
  EXPECT_EQ(bundle.pathForResource("README", "", "Sounds"), root / "Sounds/README");
  // Found without naming a folder, because French is the preferred language and its folder is
  // searched too.
  EXPECT_EQ(bundle.pathForResource("help", "html"), root / "fr.lproj/help.html");
  // Other subfolders are not searched unless they are named, so the file in Sounds stays unfound.
  EXPECT_FALSE(bundle.pathForResource("chime", "caf"));
  EXPECT_FALSE(bundle.pathForResource("", "json"));
  EXPECT_FALSE(bundle.pathForResource("../outside", "json"));
  EXPECT_FALSE(bundle.pathForResource("outside", "json", ".."));
  // Joining an absolute path with std::filesystem replaces everything before it, so a plain join
  // would leave the bundle here.
  EXPECT_FALSE(bundle.pathForResource("outside", "json", device.path().string()));
}

struct LocalizationCase {
  const char* label;
  std::vector<const char*> available;
  std::vector<std::string> preferred;
  std::optional<std::string> chosen;
};

void PrintTo(const LocalizationCase& c, std::ostream* out) { *out << c.label; }

class BundleLocalization : public BundleTest, public ::testing::WithParamInterface<LocalizationCase> {};

TEST_P(BundleLocalization, ChoosesTheBestFit) {
  const auto& [label, available, preferred, chosen] = GetParam();
  makeLocalizations(available);
  // A plain file with a language folder's name must be passed over. The "earlierPreferenceWins"
  // case depends on it: "it" is preferred first, yet "de" is expected.
  write("it.lproj", "a file, not a localisation");
  Locale::setPreferredLanguages(preferred);
  EXPECT_EQ(bundle.preferredLocalization(), chosen);
}

// The first five cases walk down the order of choice: the exact tag, its language alone, Base,
// English, then nothing. Each preference is tried in its shortened forms before the next one, so
// "de-AT" finds "de" ahead of the later "fr". The last case matches regardless of case and of "-"
// or "_", and returns the name as the folder spells it.
INSTANTIATE_TEST_SUITE_P(
    Bundle, BundleLocalization,
    ::testing::Values(LocalizationCase{"exactRegion", {"fr-CA", "fr", "Base"}, {"fr-CA"}, "fr-CA"},
                      LocalizationCase{"languageOfTheRegion", {"fr", "Base", "en"}, {"fr-CA"}, "fr"},
                      LocalizationCase{"baseWhenNoLanguageFits", {"de", "Base", "en"}, {"fr-CA"}, "Base"},
                      LocalizationCase{"englishLast", {"de", "en"}, {"fr-CA"}, "en"},
                      LocalizationCase{"nothingFits", {"de"}, {"fr"}, std::nullopt},
                      LocalizationCase{"earlierPreferenceWins", {"fr", "de"}, {"it", "de-AT", "fr"}, "de"},
                      LocalizationCase{"scriptBeforeLanguage", {"zh", "zh-Hans"}, {"zh-Hans-CN"}, "zh-Hans"},
                      LocalizationCase{"underscoreAndCase", {"pt_BR"}, {"PT-br"}, "pt_BR"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BundleTest, LocalizedStringLooksInThePreferredTable) {
  write("fr.lproj/Localizable.strings", "\"greeting\" = \"Bonjour\";");
  write("fr.lproj/Errors.strings", "\"offline\" = \"Hors ligne\";");
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hello\"; \"english only\" = \"Only\";");
  Locale::setPreferredLanguages({"fr-FR", "en"});

  EXPECT_EQ(bundle.localizedString("greeting", "", ""), "Bonjour");
  EXPECT_EQ(bundle.localizedString("offline", "", "Errors"), "Hors ligne");
  // The key exists only in the English table, and English is only the second preference. The
  // lookup stays in the chosen language and returns the given default, or the key itself when that
  // default is empty.
  EXPECT_EQ(bundle.localizedString("english only", "Fallback", ""), "Fallback");
  EXPECT_EQ(bundle.localizedString("english only", "", ""), "english only");
  EXPECT_EQ(bundle.localizedString("greeting", "", "Missing"), "greeting");
  // A table name with path steps in it finds no table, so the key comes back.
  EXPECT_EQ(bundle.localizedString("greeting", "", "../../fr.lproj/Localizable"), "greeting");

  Locale::setPreferredLanguages({"en"});
  // The change of language takes effect on a bundle that has already answered in French.
  EXPECT_EQ(bundle.localizedString("greeting", "", ""), "Hello");
}

TEST_F(BundleTest, ALanguageFolderOpenedAsABundleHoldsItsOwnTables) {
  write("fr.lproj/Localizable.strings", "\"greeting\" = \"Bonjour\";");
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";");
  Locale::setPreferredLanguages({"en"});
  const Bundle french(root / "fr.lproj");
  // The table lies directly in this bundle's root, so it answers even though the preferred
  // language is English.
  EXPECT_EQ(french.localizedString("greeting", "", ""), "Bonjour");
  EXPECT_EQ(french.localizedString("farewell", "", ""), "farewell");
}

TEST_F(BundleTest, AMalformedTableIsEmpty) {
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hello\"; \"broken");
  // The entry before the fault is well formed, yet it is dropped with the rest of the table and
  // the default is returned.
  EXPECT_EQ(bundle.localizedString("greeting", "Default", ""), "Default");
}

TEST_F(BundleTest, TablesAreReadOnceAndSharedAcrossThreads) {
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";");
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      // The comparison adds 0 or 1. The counter is atomic because four threads add to it, and the
      // expectation is left to the main thread after the joins.
      for (int i = 0; i < 100; ++i) mismatches += bundle.localizedString("greeting", "", "") != "Hello";
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(mismatches, 0);

  // Cached: a changed file is seen only once the cache is reset.
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hi\";");
  EXPECT_EQ(bundle.localizedString("greeting", "", ""), "Hello");
  platform::StringsTableCache::shared().reset();
  EXPECT_EQ(bundle.localizedString("greeting", "", ""), "Hi");
}

TEST_F(BundleTest, ATableThatCannotBeReadForNowIsReadOnTheNextCall) {
  write("en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";");
  write("en.lproj/Errors.strings", "\"offline\" = \"Hors ligne\";");
  // Running out of descriptors affects a whole process, so it happens in a child and this one
  // stays usable. The fixture's pump is passed along for the waiting.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("BundleFloodedProcess.*",
                                                  {std::string(kFloodedBundleVariable) + "=" + root.string()},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above, which runs out of descriptors; skipped when run on its own.
TEST(BundleFloodedProcess, DISABLED_ShowsTheTableOnceDescriptorsAreBack) {
  const char* root = std::getenv(kFloodedBundleVariable);
  if (root == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  // The language folder as a bundle of its own: the folders of the whole bundle are not read first.
  const Bundle bundle{fs::path(root) / "en.lproj"};
  // The sanitizers check a type they meet for the first time through a pipe of their own, which the
  // flood leaves no descriptor for: another table goes the same road first.
  ASSERT_EQ(bundle.localizedString("offline", "", "Errors"), "Hors ligne");
  {
    // While this object lives the table cannot be opened, so the lookup falls back to the key.
    const keyvanttest::ExhaustedDescriptors flood;
    EXPECT_EQ(bundle.localizedString("greeting", "", ""), "greeting");
  }
  // No cache reset comes before this call: a table that failed to open must not have been
  // remembered as empty.
  EXPECT_EQ(bundle.localizedString("greeting", "", ""), "Hello");
}

TEST_F(BundleTest, AnInfoDictionaryThatCannotBeReadForNowIsAnsweredAsLastRead) {
  ASSERT_TRUE(platform::PropertyList::writeFile(
      PropertyValue::Dictionary{{Bundle::kIdentifierKey, "com.keyvant.app"}, {"CFBundleName", "Keyvant"}},
      root / "Info.plist"));
  // The name pattern covers both tests of the child suite below, and each gets the same folder
  // from the environment.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("BundleInfoFloodedProcess.*",
                                                  {std::string(kFloodedInfoVariable) + "=" + root.string()},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above, which runs out of descriptors; skipped when run on its own.
TEST(BundleInfoFloodedProcess, DISABLED_AnswersTheMainBundlesNameWhileItsInfoCannotBeRead) {
  const char* root = std::getenv(kFloodedInfoVariable);
  if (root == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  Bundle::setMain(Bundle(root));
  // Each caller gets its own copy of the main bundle, as the analytics folders and settings do.
  ASSERT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleName"), PropertyValue("Keyvant"));
  {
    const keyvanttest::ExhaustedDescriptors flood;
    // The file cannot be opened now, so the answers have to come from the dictionary read just
    // before the flood. This differs from a malformed file, which empties the dictionary.
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleName"), PropertyValue("Keyvant"));
    EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.keyvant.app");
  }
  // This test does not use the bundle fixture, so it has to undo the replacement of the main
  // bundle itself.
  Bundle::resetMain();
}

TEST(BundleInfoFloodedProcess, DISABLED_ReadsTheInfoAgainAfterAFirstReadThatFailed) {
  const char* root = std::getenv(kFloodedInfoVariable);
  if (root == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  // The bundle is made anew, and nothing is read through it before the flood, so there is no
  // earlier dictionary to fall back on.
  Bundle::setMain(Bundle(root));
  {
    const keyvanttest::ExhaustedDescriptors flood;
    // An info dictionary that was never read is reported as unknown here, while the key lookup
    // below gives the same empty answer as for a missing key.
    EXPECT_FALSE(Bundle::main().infoDictionaryIfKnown());
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleName"), std::nullopt);
  }
  // The failed first read must not stick: the main bundle, not replaced in between, reads the file
  // now that descriptors are available.
  EXPECT_EQ(Bundle::main().infoDictionaryIfKnown().value_or(PropertyValue::Dictionary()).at("CFBundleName"),
            PropertyValue("Keyvant"));
  Bundle::resetMain();
}

}  // namespace
