// Replies of the accounts server, under each status the client treats apart, the launch sync's
// account entry, and the members the screens read of them in each shape.
#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/MultiUserUtil/LaunchSyncReply.h"
#include "app/ReplyMember.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the status; the rest is the body.
  constexpr int kStatuses[] = {200, 201, 204, 400, 401, 404, 500};
  const int status = kStatuses[data[0] % std::size(kStatuses)];
  const platform::net::HTTPURLResponse response("https://accounts.kelo.test/api/v1/reply", status, {});
  const auto reply =
      keyvant::AccountsServerReply::interpret(keyvantfuzz::dataOf(data + 1, size - 1), response, std::nullopt,
                                              "accounts.kelo.test");
  if (reply.dictionary) keyvant::LaunchSyncReply::firstEntry(*reply.dictionary);
  using Shape = keyvant::ReplyMember::Shape;
  for (const auto shape : {Shape::list, Shape::objectList, Shape::object, Shape::textObject, Shape::text}) {
    const auto member = keyvant::ReplyMember::of(reply.dictionary, reply.error, "reply", shape);
    member.first(shape).member("reply", shape);
    if (member) keyvant::ReplyMember::firstOf(*member.value, {"reply", "member"}, shape);
  }
  return 0;
}
