#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_ui/Filters/DateFilterType.h"

namespace searchkit {

// The fixed data of the search filters: the option list the kit ships ("FilterProperties.plist":
// service key -> module key -> list of option values), the keys by which stored filters are
// recognised, and the dates of a stored date kind. Never instantiated.
struct FilterConstants {
  FilterConstants() = delete;

  // One service's entry of the option list: module key to its list of values.
  using ServiceDictionary = platform::PropertyValue::Dictionary;

  // One module's fixed options: display names in list order, and each name's value (a later value
  // of an equal name wins).
  struct OptionList {
    std::vector<std::string> names;
    std::map<std::string, std::string> namesToValues;
  };

  struct Values {
    // The whole option list, read from the kit's bundle once, on first use, from any thread;
    // absent (logged once) when it is missing or not a dictionary.
    static const std::optional<platform::PropertyValue::Dictionary>& resourceFileDictionary();
    // The module's options from the service's entry: each value shown as the localised text of
    // module key + "_" + value, or as itself when the string table has no such key. A missing
    // key, or one that is not a list of texts, gives none. The default name is not used.
    static OptionList loadPlistfile(const ServiceDictionary& dataDictionary,
                                    const std::string& withModulei18Nkey, const std::string& defaulti18NName);
    // Forgets the list and the service entries read so far, for tests that ship another one.
    static void reset();

    // Each service's entry, taken once; absent (logged once) when the key is missing or not a
    // dictionary.
    using Entry = const std::optional<ServiceDictionary>&;
    struct Quillo {
      // Also the source of every service's date options.
      static Entry quilloDataDictionary();
    };
    struct Jabbro {
      static Entry jabbroDataDictionary();
    };
    struct Tribo {
      static Entry triboDataDictionary();
    };
    struct Rereverov {
      static Entry rereverovDataDictionary();
    };
    struct Ledgr {
      static Entry ledgrDataDictionary();
    };
    struct Billr {
      static Entry billrDataDictionary();
    };
    struct Scribo {
      static Entry scriboDataDictionary();
    };
    struct Salix {
      static Entry SalixDataDictionary();
    };
    struct Helpa {
      static Entry HelpaDataDictionary();
    };
    struct Lorra {
      static Entry LorraDataDictionary();
    };
    struct HelpPages {
      static Entry HelpPagesDataDictionary();
    };
    struct Staffa {
      static Entry StaffaDataDictionary();
    };
    struct Buildr {
      static Entry BuildrDataDictionary();
    };
    struct Chartr {
      static Entry ChartrDataDictionary();
    };
    struct Blastr {
      static Entry blastrDataDictionary();
    };
    struct Vaulto {
      static Entry vaultoDataDictionary();
    };
  };

  // Request keys by which a restored search recognises its stored filter entries.
  struct Keys {
    struct LedgrFilterKeys {
      static constexpr const char* ORG_ID = "ledgr_org_id";
    };
    struct billrFilterKeys {
      static constexpr const char* ORG_ID = "billr_org_id";
    };
    struct DateFilterKeys {
      static constexpr const char* FROM_DATE = "fromdate";
      static constexpr const char* TO_DATE = "todate";
    };
    struct QuilloFilterKeys {
      static constexpr const char* EMAIL_ID = "emailId";
    };
    struct HelpaFilterKeys {
      static constexpr const char* PORTALID = "portalId";
    };
    struct LorraFilterKeys {
      static constexpr const char* LORRAID = "lorraId";
    };
    struct ChartrFilterKeys {
      static constexpr const char* WORKSPACE_ID = "databaseId";
    };
    // Stored first by the saved-search writer.
    static constexpr std::array<std::string_view, 3> primaryKeysOverAllServices = {"emailId", "portalId",
                                                                                   "VT_teamId"};
  };

  // The stored form of a saved search's filters: a list of {"type": key, "value": value}.
  struct SaveSearch {
    static constexpr const char* FilterType = "type";
    static constexpr const char* FilterValue = "value";
    struct DateModule {
      // The "type" of the date entry, whose "value" is a stored date kind: "alldays", "today",
      // "yesterday", "last7days", "thismonth", "thisyear", "specificdate" or "customdate".
      static constexpr const char* Key = "date";
      // The from and to dates ("d-M-yyyy", Gregorian, device time zone) of a stored kind,
      // relative kinds counted from today; the stored dates for "specificdate" and "customdate";
      // "" and "" for "alldays" and, logged, for an unknown kind.
      static std::pair<std::string, std::string> GetFromDateAndToDate(const std::string& forSaveSearch,
                                                                      const std::string& dbstoredFromValue,
                                                                      const std::string& dbStoredToValue);
      // The kind of a stored kind, compared exactly; all days, logged, for an unknown one.
      static DateFilterType GetSaveSearchDateFilterDisplayValue(const std::string& for_);
      // The stored name of a kind, the inverse of the above.
      static std::string storedKind(DateFilterType kind);
    };
  };
};

}  // namespace searchkit
