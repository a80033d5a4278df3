/*
 * Uploads, downloads and deletes the account's own photo over HTTP, comparing the answers with
 * what the service's accounts hold. The tests share one path and one authorization header, and
 * leave the header out or spoil it to see a 401. One test also limits the room for saved state,
 * which ties an upload to the size of the whole snapshot.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "localkelo/accounts/AccountsStateFile.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class ProfilePhotoEndpointTest : public AccountsServerFixture {
 protected:
  const std::map<std::string, std::string> authorization{{"Authorization", "Kelo-oauthtoken at-1001"}};
};

TEST_F(ProfilePhotoEndpointTest, UploadedPhotoIsDownloaded) {
  EXPECT_EQ(send("GET", "/api/v1/user/self/photo?photo_size=original", authorization).status, 404);

  // The length is given because the photo is bytes, not text: two escaped bytes and the four
  // letters make 6.
  const auto upload = send("PUT", "/api/v1/user/self/photo", authorization, std::string("\xFF\xD8jpeg", 6));
  EXPECT_EQ(upload.status, 201);
  EXPECT_EQ(upload.json["status_code"], 201);

  const auto download = send("GET", "/api/v1/user/self/photo?photo_size=original", authorization);
  EXPECT_EQ(download.status, 200);
  EXPECT_EQ(download.body, std::string("\xFF\xD8jpeg", 6));
}

// A photo the server could not keep for its next run is refused as it comes, with the reason, and
// the photo before stays; one that fits is taken.
TEST_F(ProfilePhotoEndpointTest, APhotoPastTheRoomKeptForTheNextRunIsRefusedWithTheReason) {
  const auto measured = [this] { return AccountsStateFile::snapshot(service()).size(); };
  constexpr std::size_t kSpare = 16 * 1024;
  // The limit is today's snapshot plus 16,384 bytes. The small photo has 4,096 and fits. The large
  // one has 16,384, which is the whole spare before counting what the snapshot adds around it.
  const auto room = measured() + kSpare;
  service().stateRoom().measureWith(measured, room);
  const std::string small(kSpare / 4, 's');
  ASSERT_EQ(send("PUT", "/api/v1/user/self/photo", authorization, small).status, 201);

  const auto refused = send("PUT", "/api/v1/user/self/photo", authorization, std::string(kSpare, 'l'));

  EXPECT_EQ(refused.status, 413);
  const std::string reason = "The accounts server keeps at most " + std::to_string(room) +
                             " bytes for its next run, and this would take it past that";
  EXPECT_EQ(refused.json.value("message", ""), reason) << refused.body;
  ASSERT_TRUE(refused.json.contains("errors") && refused.json["errors"].is_array() && !refused.json["errors"].empty())
      << refused.body;
  EXPECT_EQ(refused.json["errors"][0].value("message", ""), reason) << refused.body;
  // The refusal has to come before the old photo is replaced, so the small one must still be
  // stored.
  EXPECT_EQ(service().accounts().photo(kKuid), platform::dataFromString(small));
  EXPECT_LE(measured(), room);
  // Takes the measure away again, as it calls back into this test through the captured this.
  service().stateRoom().measureWith({});
}

TEST_F(ProfilePhotoEndpointTest, DeletedPhotoIsGone) {
  service().accounts().setPhoto(kKuid, platform::dataFromString("jpeg"));
  const auto removal = send("DELETE", "/api/v1/user/self/photo", authorization);
  // The 204 is read from the JSON body, so a removal answers with a body too.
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
  // With a good token, an empty body is refused as no photo and does not store an empty one.
  EXPECT_EQ(send("PUT", "/api/v1/user/self/photo", authorization, std::string()).status, 400);
  EXPECT_FALSE(service().accounts().photo(kKuid));
}

}  // namespace
}  // namespace localkelo::testing
