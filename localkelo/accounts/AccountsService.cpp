/*
 * Joins the endpoints of the accounts server to the state they serve. The constructor installs the
 * fixed paths on the server and passes the same AccountsData and DeviceState to those that need
 * them. Devices, recovery numbers and sessions also have paths of their own, so they are added
 * through methods here that store the record and open its paths together. The remaining methods
 * give tests and the state file access to the shared stores.
 */
#include "localkelo/accounts/AccountsService.h"

#include <utility>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountSignOutEndpoint.h"
#include "localkelo/accounts/AccountStateControls.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/DeviceListEndpoints.h"
#include "localkelo/accounts/DeviceRegistrationEndpoint.h"
#include "localkelo/accounts/GeoDetailsEndpoint.h"
#include "localkelo/accounts/LauncherAppsEndpoint.h"
#include "localkelo/accounts/LauncherImagesEndpoint.h"
#include "localkelo/accounts/PhoneElsewhereEndpoint.h"
#include "localkelo/accounts/ProfilePhotoEndpoint.h"
#include "localkelo/accounts/RecoveryNumberEndpoints.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "localkelo/accounts/SessionEndpoints.h"
#include "localkelo/accounts/SignInAttemptEndpoints.h"
#include "localkelo/accounts/SignInEndpoints.h"
#include "localkelo/accounts/TPSecretEndpoints.h"
#include "localkelo/accounts/TokenEndpoint.h"
#include "localkelo/accounts/UnfinishedSetupEndpoint.h"

namespace localkelo {

// deviceState_ has a default initializer and data_ is made in the initializer list, so both exist
// before the first install() passes them on. They are shared pointers because a request may still
// be running when this service is destroyed.
AccountsService::AccountsService(Server& server) : server_(server), data_(std::make_shared<AccountsData>()) {
  TokenEndpoint::install(server_, data_);
  GeoDetailsEndpoint::install(server_);
  ProfilePhotoEndpoint::install(server_, data_);
  SelfUserEndpoints::install(server_, data_);
  TPSecretEndpoints::install(server_, data_);
  SignInEndpoints::install(server_, data_);
  SignInAttemptEndpoints::install(server_, data_);
  PhoneElsewhereEndpoint::install(server_, data_, deviceState_);
  UnfinishedSetupEndpoint::install(server_, data_, deviceState_);
  AccountStateControls::install(server_, data_, deviceState_);
  AccountSignOutEndpoint::install(server_, data_);
  DeviceRegistrationEndpoint::install(server_, data_, deviceState_);
  DeviceListEndpoints::install(server_, data_);
  LauncherAppsEndpoint::install(server_, deviceState_);
  LauncherImagesEndpoint::install(server_, deviceState_);
  RecoveryNumberEndpoints::install(server_, data_, deviceState_);
  SessionEndpoints::install(server_, data_);
}

AccountsService::~AccountsService() {
  // A listener may reach this service; the server's threads outlive it.
  deviceState_->setRegistrationListener({});
}

// The reference points into the shared data, so a change made through it is what the endpoints see
// on their next request.
AccountStore& AccountsService::accounts() { return data_->accounts; }

TokenStore& AccountsService::tokens() { return data_->tokens; }

TPSecretStore& AccountsService::tpSecrets() { return data_->tpSecrets; }

// Read-only, as are recoveryNumbers() and sessions(): a record put straight into the store would
// have no paths to answer on.
const DeviceRegistry& AccountsService::devices() const { return data_->devices; }

BrowserSignIns& AccountsService::signIns() { return data_->signIns; }

// For a new device: open() takes the seed and sees to both the record and its paths. A device that
// already has a record goes through restoreDevice().
void AccountsService::registerDevice(const DeviceSeed& device) {
  DeviceEndpoints::open(server_, data_, deviceState_, device);
}

void AccountsService::restoreDevice(const RegisteredDevice& device) {
  // The record goes in before the paths open, so a request that arrives at once finds its device.
  data_->devices.restore(device);
  DeviceEndpoints::install(server_, data_, deviceState_, device);
}

DeviceState& AccountsService::deviceState() { return *deviceState_; }

SignInAttempts& AccountsService::attempts() { return data_->attempts; }

const RecoveryNumbers& AccountsService::recoveryNumbers() const { return data_->recoveryNumbers; }

// Not part of the constructor, so the texts stay unreadable over HTTP until a caller asks for
// this.
void AccountsService::serveTexts() { SignInAttemptEndpoints::serveTexts(server_, data_); }

// The listener goes into the shared data, which can outlive this service, so whatever it captures
// has to live as long as the server may still send texts.
void AccountsService::onTextSent(std::function<void(const TextMessage&)> listener) {
  data_->recoveryNumbers.setTextListener(std::move(listener));
}

// Needs the device state too, because having a number is also noted on the account's security.
void AccountsService::addRecoveryNumber(RecoveryNumber number, std::optional<RecoveryNumbers::CodeGuesses> guesses) {
  RecoveryNumberEndpoints::open(server_, data_, deviceState_, std::move(number), guesses);
}

void AccountsService::restoreTexts(std::vector<TextMessage> texts) {
  data_->recoveryNumbers.restoreOutbox(std::move(texts));
}

const SessionStore& AccountsService::sessions() const { return data_->sessions; }

void AccountsService::addSession(ActiveSession session) {
  SessionEndpoints::open(server_, data_, std::move(session));
}

StateRoom& AccountsService::stateRoom() { return data_->room; }

}  // namespace localkelo
