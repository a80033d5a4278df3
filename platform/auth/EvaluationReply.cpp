/*
 * Delivers the outcome of an evaluation to its reply. Both overloads reduce to an optional error,
 * and success is derived from its absence, so the two arguments cannot contradict each other.
 */
#include "platform/auth/EvaluationReply.h"

#include <utility>

#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/DispatchQueue.h"

namespace platform::auth {
namespace {

std::optional<AuthenticationErrorCode> refusalFor(device::OwnerCheckAnswer answer) {
  switch (answer) {
    case device::OwnerCheckAnswer::allow:
      return std::nullopt;
    case device::OwnerCheckAnswer::deny:
      return AuthenticationErrorCode::authenticationFailed;
    case device::OwnerCheckAnswer::cancel:
      return AuthenticationErrorCode::userCancel;
    case device::OwnerCheckAnswer::systemCancel:
      return AuthenticationErrorCode::systemCancel;
  }
  // A value outside the enumerators counts as a failure, never as a pass.
  return AuthenticationErrorCode::authenticationFailed;
}

void send(EvaluationReply::Reply reply, std::optional<Error> error) {
  // Without a reply there is nobody to tell, and calling an empty function on the queue would
  // throw.
  if (!reply) return;
  DispatchQueue::global()->async(
      [reply = std::move(reply), error = std::move(error)] { reply(!error.has_value(), error); });
}

}  // namespace

void EvaluationReply::deliver(Reply reply, Error error) { send(std::move(reply), std::move(error)); }

void EvaluationReply::deliver(Reply reply, device::OwnerCheckAnswer answer) {
  const auto refusal = refusalFor(answer);
  send(std::move(reply), refusal ? std::optional<Error>(AuthenticationError::make(*refusal)) : std::nullopt);
}

}  // namespace platform::auth
