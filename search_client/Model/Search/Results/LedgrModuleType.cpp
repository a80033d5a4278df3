/*
 * Translates LedgrModuleType to and from raw numbers and server texts, and gives two kinds of
 * display text. One constant table supplies the server value and the module name and is scanned
 * for the reverse lookup, while record texts come from a separate switch.
 */
#include "search_client/Model/Search/Results/LedgrModuleType.h"

#include <array>

namespace searchclient {
namespace {

struct LedgrModule {
  LedgrModuleType type;
  std::string_view serverValue;
  std::string_view name;
};

// Rows must follow the enumerators 1 to 7 without a gap, because module() finds a row by position.
// A new enumerator needs its row in place, a larger array size and a wider range in
// ledgrModuleTypeFromRawValue.
constexpr std::array<LedgrModule, 7> kLedgrModules = {{
    {LedgrModuleType::contacts, "contacts", "Contacts"},
    {LedgrModuleType::invoices, "invoices", "Invoices"},
    {LedgrModuleType::estimates, "estimates", "Estimate"},
    {LedgrModuleType::creditNotes, "creditnotes", "Credit Notes"},
    {LedgrModuleType::customerPayments, "customerpayments", "Payment Received"},
    {LedgrModuleType::recurringInvoices, "recurring_invoices", "Recurring Invoices"},
    {LedgrModuleType::all, "all", "Unknown"},
}};

const LedgrModule& module(LedgrModuleType type) {
  // creditNotes is 4 and so reads index 3. A value outside 1 to 7 makes at() throw
  // std::out_of_range.
  return kLedgrModules.at(static_cast<std::size_t>(type) - 1);
}

}  // namespace

std::int64_t rawValue(LedgrModuleType type) { return static_cast<std::int64_t>(type); }

std::optional<LedgrModuleType> ledgrModuleTypeFromRawValue(std::int64_t value) {
  if (value < 1 || value > 7) return std::nullopt;
  return static_cast<LedgrModuleType>(value);
}

std::int64_t getModuleID(LedgrModuleType type) { return rawValue(type); }

std::string_view getModuleName(LedgrModuleType type) { return module(type).name; }

std::optional<std::string> getRecordModuleText(LedgrModuleType type) {
  // These differ from the module names for estimates, payments and recurring invoices.
  switch (type) {
    case LedgrModuleType::contacts:
      return "Contacts";
    case LedgrModuleType::invoices:
      return "Invoices";
    case LedgrModuleType::estimates:
      return "Estimations";
    case LedgrModuleType::creditNotes:
      return "Credit Notes";
    case LedgrModuleType::customerPayments:
      return "Payments Received";
    case LedgrModuleType::recurringInvoices:
      return "recurring Invoices";
    case LedgrModuleType::all:
      return std::nullopt;
  }
  // Reached only by a value that matches no enumerator.
  return std::nullopt;
}

std::string_view getModuleServerValue(LedgrModuleType type) { return module(type).serverValue; }

LedgrModuleType ledgrModuleTypeFromServerValue(const std::optional<std::string>& serverValue) {
  if (!serverValue) return LedgrModuleType::all;
  // The comparison is case-sensitive: "creditnotes" gives creditNotes, but "CreditNotes" falls
  // through to `all`.
  for (const auto& entry : kLedgrModules) {
    if (entry.serverValue == *serverValue) return entry.type;
  }
  return LedgrModuleType::all;
}

}  // namespace searchclient
