/*
 * Measures how long 1,000 stored authenticator entries take to become codes, once with the read of
 * the stored list and once without it. Each benchmark first builds a StoredList, which sets up a
 * temporary device and saves the entries through the shared data handler; the handler reads them
 * back and codeOf makes each code. The StoredList must outlive the timed loop, since its
 * destructor resets the keychain.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/PVConfiguration.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/otp/OTPGenerator.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/security/Keychain.h"

namespace {

constexpr int kEntries = 1000;

// A fresh device whose stored list holds 1,000 entries of mixed algorithms, digits and periods.
class StoredList {
 public:
  StoredList() {
    const keyvant::PVConfiguration configuration = keyvant::PVConfiguration::Local;
    // The access group and the default service are set before the entries are saved below.
    platform::security::Keychain::configure({configuration.extnGroup()});
    keyvant::KVKeyChainWrapper::setDefaultService(configuration.bundleService());
    constexpr std::array<const char*, 4> kAlgorithms = {"SHA1", "SHA256", "SHA512", "MD5"};
    constexpr std::array<std::int64_t, 3> kPeriods = {30, 60, 15};
    keyvant::AuthenticatorDataHandler::Secrets entries;
    for (int index = 0; index < kEntries; ++index) {
      const auto secret =
          platform::Base32::encode(platform::dataFromString("secret-of-entry-" + std::to_string(index)));
      // Entry 7 gets 60 seconds, MD5 and 7 digits. Period and digits both follow the index modulo
      // 3, so they move together: 30 goes with 6, 60 with 7 and 15 with 8.
      entries.push_back(keyvant::AuthenticatorDataHandler::shared()->createAuthenticatorObject(
          "Issuer " + std::to_string(index), secret, "user" + std::to_string(index) + "@example.test",
          kPeriods[index % kPeriods.size()], kAlgorithms[index % kAlgorithms.size()], 6 + index % 3));
    }
    if (!keyvant::AuthenticatorDataHandler::shared()->saveAuthCodesInKeychain(entries)) std::abort();
  }
  ~StoredList() {
    keyvant::KVKeyChainWrapper::reset();
    platform::security::Keychain::reset();
  }

 private:
  // As a member it exists before the constructor body runs and goes after the destructor body, so
  // it covers both the keychain's setup and its reset.
  platform::TemporaryDeviceDirectory device_;
};

// Needs an entry with all four fields set, as they are dereferenced unchecked.
std::optional<std::string> codeOf(const keyvant::PVAuthenticatorSecret& entry) {
  return keyvant::OTPGenerator::totpNow(*entry.secret, {*entry.algorithm, *entry.digits, *entry.timePeriod});
}

// What a code list does on each reload: read the stored list, then one code per entry.
void BM_StoredListCodes(benchmark::State& state) {
  const StoredList list;
  for (auto _ : state) {
    const auto entries = keyvant::AuthenticatorDataHandler::shared()->getAllAuthSecrets();
    for (const auto& entry : *entries) benchmark::DoNotOptimize(codeOf(*entry));
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_StoredListCodes)->Unit(benchmark::kMillisecond);

// The codes alone, the list already read.
void BM_CodesOfReadList(benchmark::State& state) {
  const StoredList list;
  // Read once outside the loop, so the gap to BM_StoredListCodes is the cost of reading.
  const auto entries = keyvant::AuthenticatorDataHandler::shared()->getAllAuthSecrets().value();
  for (auto _ : state) {
    for (const auto& entry : entries) benchmark::DoNotOptimize(codeOf(*entry));
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CodesOfReadList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
