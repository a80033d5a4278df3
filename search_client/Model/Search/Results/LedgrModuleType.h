#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace searchclient {

// The modules of an accounting or invoicing organisation.
enum class LedgrModuleType {
  contacts = 1,
  invoices = 2,
  estimates = 3,
  creditNotes = 4,
  customerPayments = 5,
  recurringInvoices = 6,
  all = 7,
};

std::int64_t rawValue(LedgrModuleType type);
// Absent for anything but 1 to 7.
std::optional<LedgrModuleType> ledgrModuleTypeFromRawValue(std::int64_t value);
std::int64_t getModuleID(LedgrModuleType type);
// The display name of the module.
std::string_view getModuleName(LedgrModuleType type);
// How a record names its module ("Estimations", "recurring Invoices"); absent for `all`.
std::optional<std::string> getRecordModuleText(LedgrModuleType type);
// How the server names the module in results and filters.
std::string_view getModuleServerValue(LedgrModuleType type);
// The module a record names, compared exactly; `all` for any other text and for none.
LedgrModuleType ledgrModuleTypeFromServerValue(const std::optional<std::string>& serverValue);

}  // namespace searchclient
