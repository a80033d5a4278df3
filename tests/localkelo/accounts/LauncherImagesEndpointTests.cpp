#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "localkelo/accounts/LauncherImagesEndpoint.h"
#include "platform/images/RGBAPixels.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class LauncherImagesEndpointTest : public AccountsServerFixture {
 protected:
  LauncherImagesEndpointTest() {
    service().deviceState().setLauncherApps(
        {{"KeloMail???", "Kelo Mail", "", "1", "kelomail", "Mail", "Kelo Mail"},
         {"kelonotes", "Kelo Notes", "", "1", "kelonotes", "Notes", "Notes"}});
  }

  static std::string picture(const std::string& rest) {
    return std::string(LauncherImagesEndpoint::kFolder) + rest;
  }

  // The colour of the picture's first pixel, or absent when the body is no PNG.
  static std::optional<std::array<std::uint8_t, 4>> colourOf(const Reply& reply) {
    const auto pixels = platform::images::RGBAPixels::decodePNG(platform::dataFromString(reply.body));
    if (!pixels || pixels->width == 0 || pixels->height == 0) return std::nullopt;
    return pixels->pixel(0, 0);
  }
};

TEST_F(LauncherImagesEndpointTest, EveryPictureOfAListedAppIsAPNGOfItsOwnColour) {
  const char* files[] = {"kelomail%3F%3F%3F.png", "pvld_big.png",    "ld_pvl_small.png",
                         "ld_pvl_big.png",        "ld_pvld_big.png", "pvld_small.png"};
  std::optional<std::array<std::uint8_t, 4>> mailColour;
  for (const auto* file : files) {
    SCOPED_TRACE(file);
    const auto reply = send("GET", picture(std::string("kelomail%3F%3F%3F/") + file));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.contentType, "image/png");
    mailColour = colourOf(reply);
    ASSERT_TRUE(mailColour);
  }
  // The same name escaped another way names the same folder, as a server decodes it.
  EXPECT_EQ(colourOf(send("GET", picture("kelomail%3f%3F%3f/pvld_small.png"))), mailColour);
  const auto notes = send("GET", picture("kelonotes/kelonotes.png"));
  ASSERT_EQ(notes.status, 200);
  EXPECT_NE(colourOf(notes), mailColour) << "each app has its own picture";
}

TEST_F(LauncherImagesEndpointTest, UnknownPicturesAre404AndPathsLeavingTheFolderAreRefused) {
  const struct {
    const char* rest;
    int status;
  } cases[] = {
      {"kelodesk/pvld_small.png", 404},           // an app the list does not hold
      {"KeloMail%3F%3F%3F/pvld_small.png", 404},  // the folder is the lower-cased name
      {"kelomail/pvld_small.png", 404},           // nor the name without its characters
      {"kelonotes/kelomail%3F%3F%3F.png", 404},   // another app's logo
      {"kelonotes/photo.png", 404},               // a file no app has
      {"kelonotes/", 404},
      {"/.png", 404},  // the address of an app without a name
      {"kelonotes", 400},
      {"kelonotes/extra/pvld_small.png", 400},
      {"%2e%2e/%2e%2e/health", 400},
      {"kelonotes/%2E%2E", 400},
      {"kelonotes%2Fpvld_small.png/x", 400},
      {"kelonotes/..%5Cpvld_small.png", 400},
      {"kelonotes/pvld_small.png%00", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    const auto reply = send("GET", picture(c.rest));
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_NE(reply.contentType, "image/png");
  }
}

TEST_F(LauncherImagesEndpointTest, AnAppTakenOffTheListLosesItsPictures) {
  ASSERT_EQ(send("GET", picture("kelonotes/pvld_small.png")).status, 200);
  service().deviceState().setLauncherApps({});
  EXPECT_EQ(send("GET", picture("kelonotes/pvld_small.png")).status, 404);
}

}  // namespace
}  // namespace localkelo::testing
