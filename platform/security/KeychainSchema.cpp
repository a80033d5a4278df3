/*
 * Maps keychain items to and from rows of one SQLite table. A single column walk fixes the order
 * in which attributes are listed, bound and read back, so a row is decoded by position alone. Enum
 * attributes travel as short text codes looked up in constant tables, while strings and data pass
 * through as they are. The schema text adds partial unique indexes for groups of item classes, and
 * filling an item's key attributes before it is stored is what lets those indexes notice
 * duplicates.
 */
#include "platform/security/KeychainSchema.h"

#include <span>
#include <string_view>
#include <type_traits>

namespace platform::security {
namespace {

template <class Enum>
struct Code {
  Enum value;
  std::string_view text;
};

// Stored codes: never renumber or rename, databases outlive builds.
constexpr Code<ItemClass> kItemClassCodes[] = {
    {ItemClass::genericPassword, "genp"}, {ItemClass::internetPassword, "inet"},
    {ItemClass::certificate, "cert"},     {ItemClass::key, "keys"},
    {ItemClass::identity, "idnt"},
};
constexpr Code<Accessibility> kAccessibilityCodes[] = {
    {Accessibility::whenUnlocked, "ak"},
    {Accessibility::afterFirstUnlock, "ck"},
    {Accessibility::whenUnlockedThisDeviceOnly, "aku"},
    {Accessibility::afterFirstUnlockThisDeviceOnly, "cku"},
    {Accessibility::whenPasscodeSetThisDeviceOnly, "akpu"},
};
constexpr Code<KeyType> kKeyTypeCodes[] = {{KeyType::rsa, "rsa"}};
constexpr Code<KeyClass> kKeyClassCodes[] = {{KeyClass::publicKey, "public"},
                                             {KeyClass::privateKey, "private"}};

// The empty type_identity argument only picks the overload, so codeOf and enumOf find their table
// at compile time; an enum without an overload here fails to compile.
std::span<const Code<ItemClass>> codes(std::type_identity<ItemClass>) { return kItemClassCodes; }
std::span<const Code<Accessibility>> codes(std::type_identity<Accessibility>) { return kAccessibilityCodes; }
std::span<const Code<KeyType>> codes(std::type_identity<KeyType>) { return kKeyTypeCodes; }
std::span<const Code<KeyClass>> codes(std::type_identity<KeyClass>) { return kKeyClassCodes; }

template <class Enum>
std::string codeOf(Enum value) {
  for (const auto& code : codes(std::type_identity<Enum>{})) {
    if (code.value == value) return std::string(code.text);
  }
  // A value with no table entry becomes the empty string. No table holds an empty code, so enumOf
  // would refuse it on the way back.
  return {};
}

template <class Enum>
std::optional<Enum> enumOf(std::string_view text) {
  for (const auto& code : codes(std::type_identity<Enum>{})) {
    if (code.text == text) return code.value;
  }
  return std::nullopt;
}

// The one list of attribute columns, in table order; every mapping walks it.
template <class Attributes, class Visit>
void forEachColumn(Attributes& attributes, Visit&& visit) {
  // Positions follow from this order: item_class is column 0, key_class is column 9, and the value
  // data comes after them as column 10.
  visit("item_class", attributes.itemClass);
  visit("access_group", attributes.accessGroup);
  visit("accessible", attributes.accessible);
  visit("service", attributes.service);
  visit("account", attributes.account);
  visit("generic", attributes.generic);
  visit("label", attributes.label);
  visit("application_tag", attributes.applicationTag);
  visit("key_type", attributes.keyType);
  visit("key_class", attributes.keyClass);
}

SqlValue sqlValueOf(const std::string& text) { return text; }
SqlValue sqlValueOf(const Data& bytes) { return bytes; }
template <class Enum>
requires std::is_enum_v<Enum> SqlValue sqlValueOf(Enum value) { return codeOf(value); }

bool readColumn(const SqliteStatement& row, int column, std::optional<std::string>& field) {
  field = row.text(column);
  return true;
}
bool readColumn(const SqliteStatement& row, int column, std::optional<Data>& field) {
  field = row.blob(column);
  return true;
}
// An absent text leaves the field unset and counts as read. A text without a matching code also
// leaves it unset but returns false: "rsa" gives KeyType::rsa, "dsa" gives false.
template <class Enum>
requires std::is_enum_v<Enum>
bool readColumn(const SqliteStatement& row, int column, std::optional<Enum>& field) {
  const auto text = row.text(column);
  field = text ? enumOf<Enum>(*text) : std::nullopt;
  return !text || field.has_value();
}

}  // namespace

// SQLite treats NULLs in a unique index as different from each other, so an unset key attribute
// would let duplicates in; fillPrimaryKey must run before an insert. The key index can omit
// item_class because its WHERE admits one class only. Certificates and identities include the
// value data, so two with the same label but different bytes can coexist.
std::string KeychainSchema::creationStatements() {
  const auto quoted = [](ItemClass itemClass) { return "'" + codeOf(itemClass) + "'"; };
  const std::string table = kTable;
  return "CREATE TABLE IF NOT EXISTS " + table +
         " (item_class TEXT NOT NULL, access_group TEXT NOT NULL, accessible TEXT, service TEXT, account "
         "TEXT,"
         " generic BLOB, label TEXT, application_tag BLOB, key_type TEXT, key_class TEXT, " +
         kValueColumn + " BLOB NOT NULL);" + "CREATE UNIQUE INDEX IF NOT EXISTS password_primary_key ON " +
         table + " (item_class, access_group, service, account) WHERE item_class IN (" +
         quoted(ItemClass::genericPassword) + ", " + quoted(ItemClass::internetPassword) + ");" +
         "CREATE UNIQUE INDEX IF NOT EXISTS key_primary_key ON " + table +
         " (access_group, application_tag, key_class, key_type) WHERE item_class = " +
         quoted(ItemClass::key) + ";" + "CREATE UNIQUE INDEX IF NOT EXISTS certificate_primary_key ON " +
         table + " (item_class, access_group, label, " + kValueColumn + ") WHERE item_class IN (" +
         quoted(ItemClass::certificate) + ", " + quoted(ItemClass::identity) + ");";
}

void KeychainSchema::fillPrimaryKey(KeychainItem& item) {
  // Without a class there is no telling which attributes form the key, so the item stays as it is.
  if (!item.itemClass) return;
  switch (*item.itemClass) {
    case ItemClass::genericPassword:
    case ItemClass::internetPassword:
      // emplace() makes a present but empty string, which is stored as a value and not as NULL.
      if (!item.service) item.service.emplace();
      if (!item.account) item.account.emplace();
      break;
    case ItemClass::key:
      if (!item.applicationTag) item.applicationTag.emplace();
      if (!item.keyType) item.keyType = KeyType::rsa;
      break;
    case ItemClass::certificate:
    case ItemClass::identity:
      if (!item.label) item.label.emplace();
      if (!item.valueData) item.valueData.emplace();
      break;
  }
}

std::vector<std::pair<std::string, SqlValue>> KeychainSchema::columnsOf(
    const KeychainAttributes& attributes) {
  std::vector<std::pair<std::string, SqlValue>> columns;
  forEachColumn(attributes, [&](const char* column, const auto& field) {
    // Unset attributes are left out: as a filter they set no condition, in an insert they stay
    // NULL, in an update they keep their old value. Value data is not among these columns, so
    // callers add it themselves.
    if (field) columns.emplace_back(column, sqlValueOf(*field));
  });
  return columns;
}

std::string KeychainSchema::selectedColumns() {
  std::string list;
  KeychainAttributes unused;
  forEachColumn(unused, [&](const char* column, const auto&) { list += std::string(column) + ", "; });
  return list + kValueColumn;
}

std::optional<KeychainItem> KeychainSchema::itemFromRow(const SqliteStatement& row) {
  KeychainItem item;
  int column = 0;
  bool known = true;
  // readColumn stands before `&& known` so that it runs, and column advances, even after an
  // unknown code. The other way round, short-circuiting would stop the count and the value data
  // would be read from the wrong column.
  forEachColumn(static_cast<KeychainAttributes&>(item),
                [&](const char*, auto& field) { known = readColumn(row, column++, field) && known; });
  item.valueData = row.blob(column).value_or(Data());
  if (!known) return std::nullopt;
  return item;
}

}  // namespace platform::security
