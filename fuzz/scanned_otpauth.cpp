// A QR text the camera read on the list of other services' codes: whether it names a secret, the
// entry it becomes, that entry's stored record read back, the code shown for it, and whether the
// list takes it.
#include <cstdlib>

#include "app/Authenticator/AuthCodeListController.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "app/otp/OTPGenerator.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  if (!keyvant::AuthCodeListController::isSecretText(text)) return 0;
  const keyvant::PVAuthenticatorSecret entry(text);
  // Every field of a scanned entry is there, and it is kept as it was read.
  if (!entry.secret || !entry.issuer || !entry.algorithm || !entry.digits || !entry.timePeriod) std::abort();
  const auto stored = keyvant::StoredRecordEncoder::encodeDocument(entry);
  if (!stored) return 0;
  const auto kept = keyvant::StoredRecordDecoder::decodeDocument<keyvant::PVAuthenticatorSecret>(*stored);
  if (!kept || *kept != entry) std::abort();
  const auto code = keyvant::OTPGenerator::totp(*entry.secret, {*entry.algorithm, *entry.digits, *entry.timePeriod},
                                                1'700'000'000);
  if (code && static_cast<std::int64_t>(code->size()) != *entry.digits) std::abort();
  // The list takes only entries that make codes.
  const auto taken = keyvant::AuthCodeListController::scannedEntry(text);
  if (taken && (*taken != entry ||
                !keyvant::OTPGenerator::makesCodes({*entry.algorithm, *entry.digits, *entry.timePeriod})))
    std::abort();
  return 0;
}
