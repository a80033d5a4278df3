#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppAssets.h"
#include "app/PVUIUtil.h"
#include "app/Resources.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Image.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(keyvant::appResourcesDirectory() / "Info.plist")) << keyvant::appResourcesDirectory();
}

namespace {

// The app's sources by path under app/, comments blanked out so that a name in a comment is not
// taken for one the code uses.
using PictureSources = std::map<std::string, std::string>;

std::string withoutComments(const std::string& text) {
  std::string kept = text;
  for (std::size_t at = 0; at < kept.size(); ++at) {
    const bool digitSeparator = kept[at] == '\'' && at > 0 && std::isalnum(static_cast<unsigned char>(kept[at - 1]));
    if ((kept[at] == '"' || kept[at] == '\'') && !digitSeparator) {
      const char quote = kept[at];
      for (++at; at < kept.size() && kept[at] != quote; ++at) {
        if (kept[at] == '\\') ++at;
      }
    } else if (kept.compare(at, 2, "//") == 0) {
      for (; at < kept.size() && kept[at] != '\n'; ++at) kept[at] = ' ';
    } else if (kept.compare(at, 2, "/*") == 0) {
      const auto end = kept.find("*/", at + 2);
      const auto stop = end == std::string::npos ? kept.size() : end + 2;
      for (; at < stop; ++at) kept[at] = kept[at] == '\n' ? '\n' : ' ';
      --at;
    }
  }
  return kept;
}

PictureSources appPictureSources() {
  PictureSources sources;
  const std::filesystem::path root = KEYVANT_APP_SOURCES;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    std::ifstream file(entry.path());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    sources[entry.path().lexically_relative(root).generic_string()] = withoutComments(text);
  }
  return sources;
}

// Where the literal that opens at `open` closes.
std::size_t closingQuote(std::string_view text, std::size_t open) {
  std::size_t at = open + 1;
  for (; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] == '\\') ++at;
  }
  return at;
}

// Where the bracket at `open` closes, past nested brackets and literals.
std::size_t closingBracket(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      at = closingQuote(text, at);
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == '}' || c == ']') && --depth == 0) {
      return at;
    }
  }
  return text.size();
}

// The text between the bracket at `open` and its partner, both left out.
std::string_view bracketedAt(std::string_view text, std::size_t open) {
  return text.substr(open + 1, closingBracket(text, open) - open - 1);
}

// The statement that starts at `from`, up to its semicolon.
std::string_view statementAt(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '(' || text[at] == '{' || text[at] == '[') {
      at = closingBracket(text, at);
    } else if (text[at] == '"') {
      at = closingQuote(text, at);
    } else if (text[at] == ';') {
      return text.substr(from, at - from);
    }
  }
  return text.substr(from);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The arguments inside a call's brackets, split at the commas of its own level.
std::vector<std::string_view> argumentsIn(std::string_view inside) {
  std::vector<std::string_view> arguments;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= inside.size(); ++at) {
    if (at == inside.size() || inside[at] == ',') {
      arguments.push_back(trimmed(inside.substr(start, at - start)));
      start = at + 1;
    } else if (inside[at] == '"') {
      at = closingQuote(inside, at);
    } else if (inside[at] == '(' || inside[at] == '{' || inside[at] == '[') {
      at = closingBracket(inside, at);
    }
  }
  return arguments;
}

// Where `word` starts in `text` as a whole name (not the tail of a longer one).
std::vector<std::size_t> occurrencesOf(std::string_view text, std::string_view word) {
  std::vector<std::size_t> found;
  for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool joined = at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
    if (!joined) found.push_back(at);
  }
  return found;
}

// The texts of the string literals in `code`, leaving out the string-table keys.
std::vector<std::string> literalsIn(std::string_view code) {
  std::vector<std::string> literals;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (code.compare(at, 18, "Localized::string(") == 0) {
      at = closingBracket(code, at + 17);
    } else if (code[at] == '"') {
      const auto close = closingQuote(code, at);
      literals.emplace_back(code.substr(at + 1, close - at - 1));
      at = close;
    }
  }
  return literals;
}

// The literals at argument `index` of each call of `callee` in `file`, or in every source when
// `file` is empty.
std::vector<std::string> argumentLiterals(const PictureSources& sources, const std::string& file,
                                          const std::string& callee, std::size_t index) {
  std::vector<std::string> names;
  for (const auto& [path, text] : sources) {
    if (!file.empty() && path != file) continue;
    for (const auto at : occurrencesOf(text, callee + "(")) {
      const auto arguments = argumentsIn(bracketedAt(text, at + callee.size()));
      if (index >= arguments.size()) continue;
      for (auto& name : literalsIn(arguments[index])) names.push_back(std::move(name));
    }
  }
  return names;
}

// The literals of each statement of `file` that starts with `start` (an assignment, an append).
std::vector<std::string> statementLiterals(const PictureSources& sources, const std::string& file,
                                           const std::string& start) {
  std::vector<std::string> names;
  const auto& text = sources.at(file);
  for (const auto at : occurrencesOf(text, start)) {
    for (auto& name : literalsIn(statementAt(text, at))) names.push_back(std::move(name));
  }
  return names;
}

// The literals in the body of `function` as `file` defines it.
std::vector<std::string> returnedLiterals(const PictureSources& sources, const std::string& file,
                                          const std::string& function) {
  const std::string_view text = sources.at(file);
  for (const auto at : occurrencesOf(text, function + "(")) {
    const auto open = at + function.size();
    const auto body = text.find_first_not_of(" \t\nconst", open + bracketedAt(text, open).size() + 2);
    if (body != std::string_view::npos && text[body] == '{') return literalsIn(bracketedAt(text, body));
  }
  return {};
}

// A way of naming a picture that is not a literal: where it is written (empty for any source) and
// how its argument reads (a name ending in "(" or "[" matches every call or index of it), with the
// names it can take.
struct IndirectPictureName {
  std::string file;
  std::string argument;
  std::function<std::vector<std::string>(const PictureSources&)> names;
};

bool namesTheSameWay(const IndirectPictureName& known, const std::string& file, std::string_view argument) {
  if (!known.file.empty() && known.file != file) return false;
  const bool family = known.argument.back() == '(' || known.argument.back() == '[';
  return family ? argument.starts_with(known.argument) : argument == known.argument;
}

std::vector<IndirectPictureName> indirectPictureNames() {
  using Sources = const PictureSources&;
  const auto outsideData = [](Sources) { return std::vector<std::string>{}; };
  return {
      {"", "setupImageName(", [](Sources s) { return returnedLiterals(s, "MFAModeImages.cpp", "setupImageName"); }},
      {"", "passwordlessImageName(",
       [](Sources s) { return returnedLiterals(s, "PVEditMFAViewController.cpp", "passwordlessImageName"); }},
      {"PVAuthHomeViewControllerCards.cpp", "name",
       [](Sources s) {
         auto names = argumentLiterals(s, "PVAuthHomeViewControllerCards.cpp", "homeTemplateIcon", 1);
         for (auto& name : returnedLiterals(s, "PVAuthHomeViewControllerCards.cpp", "homeModeImage")) names.push_back(name);
         return names;
       }},
      {"PVAuthHomeViewController.cpp", "arrayRowImages[",
       [](Sources s) {
         auto names = statementLiterals(s, "PVAuthHomeViewControllerCards.cpp", "arrayRowImages = ");
         for (auto& name : statementLiterals(s, "PVAuthHomeViewControllerCards.cpp", "arrayRowImages.emplace_back("))
           names.push_back(name);
         return names;
       }},
      {"PVAuthHomeViewControllerStrip.cpp", "kAvatar",
       [](Sources s) { return statementLiterals(s, "PVAuthHomeViewControllerStrip.cpp", "kAvatar = "); }},
      {"PVSettingsViewController.cpp", "row.imageName",
       [](Sources s) { return statementLiterals(s, "PVSettingsViewController.cpp", "arrayRows = "); }},
      {"PVGuestSettingsViewController.cpp", "arrayImageNames[",
       [](Sources s) { return statementLiterals(s, "PVGuestSettingsViewController.cpp", "arrayImageNames = "); }},
      {"PVTabCoachViewController.cpp", "name",
       [](Sources s) { return argumentLiterals(s, "PVTabCoachViewController.cpp", "coachImages", 1); }},
      {"PVSupportViewController.cpp", "image",
       [](Sources s) { return argumentLiterals(s, "PVSupportViewController.cpp", "makeAction", 1); }},
      {"PVBottomSheetController.cpp", "names[",
       [](Sources s) {
         auto names = argumentLiterals(s, "", "showBottomSheet", 4);
         for (auto& name : statementLiterals(s, "PVDevicesViewController.cpp", "images.push_back(")) names.push_back(name);
         return names;
       }},
      {"PVUIUtil.cpp", "name", [](Sources) { return keyvant::PVUIUtil::loadingAnimationImageNames(); }},
      // A service's own icon when the app has one; the callers fall back to a picture of their own.
      {"PVSessionCollectionViewCell.cpp", "name", outsideData},
      {"Authenticator/PVAuthCodeTableViewCell.cpp", "lowercased(*entry.issuer)", outsideData},
  };
}

// Every picture name the app's sources hand to the toolkit, with where it is named.
std::map<std::string, std::set<std::string>> picturesTheAppNames(const PictureSources& sources) {
  std::map<std::string, std::set<std::string>> pictures;
  const auto ways = indirectPictureNames();
  for (const auto& [path, text] : sources) {
    for (const auto at : occurrencesOf(text, "Image::named(")) {
      const auto argument = argumentsIn(bracketedAt(text, at + 12)).front();
      const auto plus = argument.rfind('+');
      const bool literal = argument.find('"') != std::string_view::npos && plus == std::string_view::npos;
      if (literal) {
        for (const auto& name : literalsIn(argument)) pictures[name].insert(path);
        continue;
      }
      // "<name> + suffix": the names of the first part, each with the suffix.
      const auto head = plus == std::string_view::npos ? argument : trimmed(argument.substr(0, plus));
      const auto suffixes = plus == std::string_view::npos ? std::vector<std::string>{""} : literalsIn(argument.substr(plus));
      bool known = false;
      for (const auto& way : ways) {
        if (suffixes.size() != 1 || !namesTheSameWay(way, path, head)) continue;
        known = true;
        for (const auto& name : way.names(sources)) pictures[name + suffixes.front()].insert(path);
      }
      EXPECT_TRUE(known) << path << " names a picture by \"" << argument
                         << "\": list where its names come from among the indirect picture names";
    }
  }
  return pictures;
}

class AppCatalogue : public ::testing::Test {
 protected:
  AppCatalogue() { keyvant::AppAssets::registerAll(); }
  ~AppCatalogue() override { platform::ui::AssetCatalog::shared().reset(); }
};

// A picture the app names but does not ship leaves an empty corner, and a bar button without one
// cannot be tapped.
TEST_F(AppCatalogue, EveryPictureTheAppNamesLoads) {
  const auto pictures = picturesTheAppNames(appPictureSources());
  for (const char* named : {"close_icon", "settings_logout", "coach_tap_hand", "avatar", "scanqr_setup-1",
                            "loadMoreAnimation3", "tpa_edit", "support_call"}) {
    EXPECT_TRUE(pictures.contains(named)) << named << " is named by the app but the test did not find it";
  }
  for (const auto& [name, files] : pictures) {
    const auto image = platform::ui::Image::named(name);
    EXPECT_TRUE(image && image->size().width > 0 && image->size().height > 0) << name << ", named in " << *files.begin();
  }
}

}  // namespace
