#include <gtest/gtest.h>

#include <string>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class ProfilePhotoEndpointTest : public AccountsServerFixture {
 protected:
  const std::map<std::string, std::string> authorization{{"Authorization", "Kelo-oauthtoken at-1001"}};
};

TEST_F(ProfilePhotoEndpointTest, UploadedPhotoIsDownloaded) {
  EXPECT_EQ(send("GET", "/api/v1/user/self/photo?photo_size=original", authorization).status, 404);

  const auto upload = send("PUT", "/api/v1/user/self/photo", authorization, std::string("\xFF\xD8jpeg", 6));
  EXPECT_EQ(upload.status, 201);
  EXPECT_EQ(upload.json["status_code"], 201);

  const auto download = send("GET", "/api/v1/user/self/photo?photo_size=original", authorization);
  EXPECT_EQ(download.status, 200);
  EXPECT_EQ(download.body, std::string("\xFF\xD8jpeg", 6));
}

TEST_F(ProfilePhotoEndpointTest, DeletedPhotoIsGone) {
  service().accounts().setPhoto(kKuid, platform::dataFromString("jpeg"));
  const auto removal = send("DELETE", "/api/v1/user/self/photo", authorization);
  EXPECT_EQ(removal.json["status_code"], 204);
  EXPECT_FALSE(service().accounts().photo(kKuid));
  const auto again = send("DELETE", "/api/v1/user/self/photo", authorization);
  EXPECT_EQ(again.status, 404);
  EXPECT_EQ(again.json["status_code"], 404);
  EXPECT_EQ(send("DELETE", "/api/v1/user/self/photo", {}).status, 401);
}

TEST_F(ProfilePhotoEndpointTest, RefusesWithoutTokenOrPhoto) {
  EXPECT_EQ(send("PUT", "/api/v1/user/self/photo", {}, std::string("jpeg")).status, 401);
  EXPECT_EQ(send("GET", "/api/v1/user/self/photo", {{"Authorization", "Kelo-oauthtoken nope"}}).status, 401);
  EXPECT_EQ(send("PUT", "/api/v1/user/self/photo", authorization, std::string()).status, 400);
  EXPECT_FALSE(service().accounts().photo(kKuid));
}

}  // namespace
}  // namespace localkelo::testing
