/*
 * Builds a launcher entry from the server's JSON, derives its image addresses from the app name,
 * and carries the entry to and from the stored record. The addresses are worked out only in the
 * JSON constructor; decode restores them as they were stored, so a change of image host reaches an
 * entry only when it is built from a reply again. The name to show is computed on each call and is
 * not stored.
 */
#include "app/MultiUserUtil/PVApps.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/PVEnvironment.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "app/Utils/TextComponents.h"
#include "platform/foundation/PercentEncoding.h"

namespace keyvant {
namespace {

// Works byte by byte; the unsigned char parameter matters because std::tolower is undefined for
// negative values other than EOF.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void removeEvery(std::string& text, std::string_view piece) {
  // Erasing moves the rest of the text to `at`, so the search resumes there and also catches a
  // piece that follows directly, as in "--".
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
    text.erase(at, piece.size());
}

// The first letter of every word upper case, the rest lower case; words end at spaces, tabs and
// line breaks.
std::string capitalized(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool atWordStart = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool isSeparator = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    result += static_cast<char>(atWordStart ? std::toupper(byte) : std::tolower(byte));
    // A separator passes through unchanged and marks the next character as a word start, so
    // several blanks in a row do no harm: "team  chat" becomes "Team  Chat".
    atWordStart = isSeparator;
  }
  return result;
}

// Names carry characters such as "?" or blanks that would end the path or spoil the address: each
// stands escaped in its segment.
std::string pathSegment(std::string_view text) {
  // "/" is allowed in a path but would split the name into two segments, so it is escaped too. The
  // set is built once, on first use.
  static const auto allowed = platform::CharacterSet::urlPathAllowed().removing("/");
  return platform::PercentEncoding::encode(text, allowed);
}

}  // namespace

PVApps::PVApps(const nlohmann::json& json)
    : app_name(IncomingJSON::stringOrEmpty(json, "app_name")),
      display_name(IncomingJSON::stringOrEmpty(json, "display_name")),
      type(IncomingJSON::stringOrEmpty(json, "app_type")),
      appDescription(IncomingJSON::stringOrEmpty(json, "description")),
      redirectScheme(IncomingJSON::stringOrEmpty(json, "app_schema")),
      shortTitle(IncomingJSON::stringOrEmpty(json, "short_title")),
      longTitle(IncomingJSON::stringOrEmpty(json, "long_title")) {
  // app_name can be dereferenced because the initialiser above has always set it, if only to an
  // empty text. "Team Chat" becomes "team%20chat", which serves as the folder and, for the logo,
  // also as the file name: ".../team%20chat/team%20chat.png".
  const std::string name = pathSegment(lowercased(*app_name));
  const std::string base =
      "https://" + PVEnvironment::shared().launcherImagesHost() + "/images/mobileapps/" + name + "/";
  logoImagePath = base + name + ".png";
  bigImageURL = base + "pvld_big.png";
  lineDrawingSmallImageURL = base + "ld_pvl_small.png";
  lineDrawingBigImageURL = base + "ld_pvl_big.png";
  lineDrawingDetailImageURL = base + "ld_pvld_big.png";
  smallImageURL = base + "pvld_small.png";
  // The same address as smallImageURL.
  defaultImagePath = base + "pvld_small.png";
}

std::string PVApps::displayName() const {
  // An empty display name counts as missing. That matters because the JSON constructor stores an
  // empty text, not an absent value, when the reply has none.
  const auto& chosen = display_name && !display_name->empty() ? display_name : app_name;
  if (!chosen) return "";
  std::string name = lowercased(*chosen);
  // Lower case comes first so that any spelling of the maker's name matches. "Kelo Team-Chat" goes
  // to "kelo team-chat", " team-chat", " teamchat" and, once trimmed, "Teamchat": a dash is
  // dropped, not turned into a blank.
  removeEvery(name, "kelo");
  removeEvery(name, "-");
  return capitalized(TextComponents::trimming(name, " \t"));
}

// The keys are the field names, not those of the server's JSON: the type is stored as "type" but
// arrives as "app_type". Texts read with decodeStringIfPresent may be absent afterwards, unlike
// those of an entry built from JSON.
std::shared_ptr<PVApps> PVApps::decode(const StoredRecordDecoder& container) {
  auto app = std::make_shared<PVApps>();
  app->app_name = container.decodeStringIfPresent("app_name");
  app->display_name = container.decodeStringIfPresent("display_name");
  app->type = container.decodeString("type");
  app->appDescription = container.decodeStringIfPresent("appDescription");
  app->logoImagePath = container.decodeString("logoImagePath");
  app->redirectScheme = container.decodeString("redirectScheme");
  app->bigImageURL = container.decodeString("bigImageURL");
  app->lineDrawingSmallImageURL = container.decodeString("lineDrawingSmallImageURL");
  app->lineDrawingBigImageURL = container.decodeString("lineDrawingBigImageURL");
  app->lineDrawingDetailImageURL = container.decodeString("lineDrawingDetailImageURL");
  app->defaultImage = container.decodeString("defaultImage");
  app->smallImageURL = container.decodeString("smallImageURL");
  app->defaultImagePath = container.decodeString("defaultImagePath");
  app->shortTitle = container.decodeString("shortTitle");
  app->longTitle = container.decodeString("longTitle");
  return app;
}

// Must write the keys decode reads, with the same fields optional; a new field has to be added to
// both.
void PVApps::encode(StoredRecordEncoder& container) const {
  container.encodeIfPresent("app_name", app_name);
  container.encodeIfPresent("display_name", display_name);
  container.encode("type", type);
  container.encodeIfPresent("appDescription", appDescription);
  container.encode("logoImagePath", logoImagePath);
  container.encode("redirectScheme", redirectScheme);
  container.encode("bigImageURL", bigImageURL);
  container.encode("lineDrawingSmallImageURL", lineDrawingSmallImageURL);
  container.encode("lineDrawingBigImageURL", lineDrawingBigImageURL);
  container.encode("lineDrawingDetailImageURL", lineDrawingDetailImageURL);
  container.encode("defaultImage", defaultImage);
  container.encode("smallImageURL", smallImageURL);
  container.encode("defaultImagePath", defaultImagePath);
  container.encode("shortTitle", shortTitle);
  container.encode("longTitle", longTitle);
}

}  // namespace keyvant
