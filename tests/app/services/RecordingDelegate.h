#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/AuthenticationProtocol.h"

namespace servicestest {

// The request layer's delegate for tests that watch what it is told: tokens come from the
// single-sign-on framework unless the test makes it answer nothing at all; every authentication
// failure is recorded, in order with whatever else the test records.
class RecordingDelegate : public keyvant::AuthenticationProtocol {
 public:
  struct Failure {
    std::optional<platform::Error> error;
    std::optional<std::string> kuid;
    bool onMainThread = false;
  };

  void getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) override;
  void getOAuthToken(TokenCompletion onCompletion) override;
  // Each failure's check finds the session ended, unless the test lets it live.
  void authenticationFailed(const std::optional<platform::Error>& error, const std::optional<std::string>& kuid,
                            SessionVerdict onVerdict) override;

  void answerNeitherTokenNorError() { answerNothing_ = true; }
  void letSessionLive() { sessionLives_ = true; }
  // Appends to the same log the failures go to.
  void record(const std::string& event);
  std::vector<std::string> events() const;
  std::vector<Failure> failures() const;

 private:
  mutable std::mutex mutex_;
  bool answerNothing_ = false;
  bool sessionLives_ = false;
  std::vector<std::string> events_;
  std::vector<Failure> failures_;
};

}  // namespace servicestest
