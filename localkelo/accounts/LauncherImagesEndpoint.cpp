/*
 * Serves a generated picture for each app the device state lists. A request path is split into
 * folder and file, percent-decoded and checked; then the folder must match a listed app and the
 * file a known picture name before a PNG is made. Nothing is read from disk: the picture is
 * computed from the folder name alone, so all of an app's files show the same image.
 */
#include "localkelo/accounts/LauncherImagesEndpoint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/images/RGBAPixels.h"

namespace localkelo {
namespace {

constexpr std::uint32_t kPictureSide = 16;
// Besides "NAME.png", the logo.
constexpr std::array<std::string_view, 5> kPictureFiles = {
    "pvld_big.png", "ld_pvl_small.png", "ld_pvl_big.png", "ld_pvld_big.png", "pvld_small.png"};

struct PicturePath {
  std::string folder;
  std::string file;
};

// The cast to unsigned char in the lambda matters, because std::tolower is undefined for negative
// char values.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A segment that stays inside its folder: no dot segment, separator or NUL once decoded.
bool staysInside(std::string_view segment) {
  // The explicit length 3 keeps the NUL in the set of forbidden characters; without it the view
  // would end before it.
  return segment != "." && segment != ".." &&
         segment.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Absent when the path does not name one file in one folder below kFolder.
std::optional<PicturePath> picturePath(std::string_view path) {
  // Relies on the route, which only matches paths that begin with kFolder.
  path.remove_prefix(std::string_view(LauncherImagesEndpoint::kFolder).size());
  const auto slash = path.find('/');
  if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos)
    return std::nullopt;
  // Decoding comes after the split, so an encoded slash cannot pass as a separator: "a%2Fb" is one
  // segment here, decodes to "a/b" and is then refused by staysInside.
  auto folder = platform::PercentEncoding::decodeBytes(path.substr(0, slash));
  auto file = platform::PercentEncoding::decodeBytes(path.substr(slash + 1));
  if (!folder || !file || !staysInside(*folder) || !staysInside(*file)) return std::nullopt;
  return PicturePath{std::move(*folder), std::move(*file)};
}

bool isPictureFile(const PicturePath& path) {
  return path.file == path.folder + ".png" ||
         std::find(kPictureFiles.begin(), kPictureFiles.end(), path.file) != kPictureFiles.end();
}

// One colour per name, so that each app's pictures are told apart.
Response pictureOf(std::string_view name) {
  // An FNV-1a hash, whose unsigned arithmetic wraps by design. Its low 24 bits become red, green
  // and blue, so a name keeps its colour between runs.
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
  platform::images::RGBAPixels pixels{kPictureSide, kPictureSide, {}};
  for (std::uint32_t i = 0; i < kPictureSide * kPictureSide; ++i) {
    pixels.bytes.insert(pixels.bytes.end(),
                        {static_cast<std::uint8_t>(hash >> 16), static_cast<std::uint8_t>(hash >> 8),
                         static_cast<std::uint8_t>(hash), 0xff});
  }
  Response response;
  response.body = platform::stringFromData(pixels.encodePNG());
  response.contentType = "image/png";
  return response;
}

}  // namespace

void LauncherImagesEndpoint::install(Server& server, std::shared_ptr<DeviceState> state) {
  server.handle(
      "GET", std::string(kFolder) + "*", [state = std::move(state)](const RecordedRequest& request) {
        const auto path = picturePath(request.path);
        if (!path) return AccountsReplies::errorList(400, "Z154", "Bad picture path");
        const auto apps = state->launcherApps();
        // Only the app's name is lower-cased, so a folder sent with capitals matches nothing. An
        // empty folder is never listed, even if an app has an empty name.
        const bool listed =
            !path->folder.empty() && std::any_of(apps.begin(), apps.end(), [&](const LauncherApp& app) {
              return lowercased(app.appName) == path->folder;
            });
        if (!listed || !isPictureFile(*path))
          return AccountsReplies::errorList(404, "Z155", "No such picture");
        return pictureOf(path->folder);
      });
}

}  // namespace localkelo
