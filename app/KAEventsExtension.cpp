/*
 * Holds the analytics events as one constant table and translates between its columns. A typed
 * event finds its row by position, while the engine's questions, which come as text, walk the
 * table from the top and take the first row that fits: group and event give the id, the id gives
 * group and event back. A miss in any direction is an absent result rather than an error. The
 * table is built at compile time, so the lookups need no set-up call before them.
 */
#include "app/KAEventsExtension.h"

namespace keyvant {

namespace {

// The position of a row is the number of its KAEventType, so MAIN_TABS_TPA_TAB_CLICKED = 69 needs
// its row to stay at index 69. A row inserted or removed in the middle would shift each later one
// and record those events under other ids. New rows go at the end, with kKAEventTypeCount raised
// to match: too many rows for the count do not compile, but too few do, and leave the last ones
// with empty texts that the lookups would treat as real rows.
constexpr std::array<KAEventsExtension::Row, kKAEventTypeCount> kKAEventsExtensionRows = {{
    {"6004943411952", "exception", "sign_in_photo_set_in_account_manager"},  // 0
    {"3769764979767", "rate_us", "show_rate_us"},  // 1
    {"9572521769691", "rate_us", "location_sense_verification_success"},  // 2
    {"1235307744698", "rate_us", "mfa_mode_setup_fingerprint"},  // 3
    {"3298165052738", "rate_us", "mfa_mode_setup_push_notification"},  // 4
    {"5077918308778", "rate_us", "mfa_mode_setup_scan_qr_code"},  // 5
    {"7622060961535", "rate_us", "mfa_mode_setup_time_based_otp"},  // 6
    {"9955428389946", "rate_us", "qr_code_success_fail"},  // 7
    {"9644821332768", "rate_us", "qr_code_success"},  // 8
    {"6468919915841", "rate_us", "totp_page_success"},  // 9
    {"2668927645416", "CHANGE_PASSWORD_PAGE", "CP_SUCCESS"},  // 10
    {"4142426955369", "CHANGE_PASSWORD_PAGE", "CP_FAILURE"},  // 11
    {"7030418148572", "ENHANCE_TOKEN", "TRUE"},  // 12
    {"3263154562043", "ENHANCE_TOKEN", "FALSE"},  // 13
    {"3520786052293", "ENHANCE_TOKEN", "NULL"},  // 14
    {"1104105727639", "SETTINGS", "ADD_ACCOUNT"},  // 15
    {"2795348798525", "SETTINGS", "CHANGE_PASSWORD"},  // 16
    {"3049816517208", "SETTINGS", "SWITCH_ACCOUNT_CLICKED"},  // 17
    {"8156107644995", "SETTINGS", "EDIT_PROFILE"},  // 18
    {"5586021701835", "SETTINGS", "SIGN_OUT_CLICKED"},  // 19
    {"1659428260469", "SETTINGS", "SECURITY_TAB_CLICKED"},  // 20
    {"3402380903957", "SETTINGS", "PRIVACY_TAB_CLICKED"},  // 21
    {"5373787418651", "SETTINGS", "RECOVERY_TAB_CLICKED"},  // 22
    {"8395878648270", "SETTINGS", "THEMES_TAB_CLICKED"},  // 23
    {"8848639249887", "SETTINGS", "FEEDBACK_TAB_CLICKED"},  // 24
    {"4698815908949", "SETTINGS", "ABOUT_US_TAB_CLICKED"},  // 25
    {"2490700309536", "SETTINGS", "EDIT_PROFILE_PIC"},  // 26
    {"7377758712538", "SETTINGS", "MANAGE_ACCOUNT_CLICKED"},  // 27
    {"5518045835259", "SETTINGS", "AUTHENTICATOR_SETTINGS_CLICKED"},  // 28
    {"5861856212097", "SECONDARY_CONFIGURATION", "MAKE_AS_PRIMARY_CLICKED"},  // 29
    {"9582540715961", "SECONDARY_CONFIGURATION", "MAKE_AS_SECONDARY_CLICKED"},  // 30
    {"5702261633932", "more_fragment", "custom_switch_in_more"},  // 31
    {"9069484821790", "AUTHENTICATION", "SET_AUTH_MODE_CLICKED"},  // 32
    {"7515322680211", "AUTHENTICATION", "TPA_TAB_CLICKED"},  // 33
    {"8929480005128", "AUTHENTICATION", "SESSION_TAB_CLICKED"},  // 34
    {"2564731468131", "AUTHENTICATION", "DEVICES_TAB_CLICKED"},  // 35
    {"6921463114670", "AUTHENTICATION", "SET_AS_SECONDARY_CLICKED"},  // 36
    {"6640189047654", "AUTHENTICATION", "EDIT_MODE_CLICKED"},  // 37
    {"7804652109792", "AUTHENTICATION", "TROUBLE_SIGN_IN_CLICKED"},  // 38
    {"9959505886310", "AUTHENTICATION", "RECOVERY_SETUP_CLICKED"},  // 39
    {"4712190653413", "AUTHENTICATION", "ADD_ACCOUNT_CLICKED"},  // 40
    {"3292049369863", "AUTHENTICATION", "PROBLEM_SIGNING_IN_CLICKED"},  // 41
    {"5691145968476", "AUTHENTICATION", "SCAN_QR_CLICKED"},  // 42
    {"6557379194988", "AUTHENTICATION", "ACCOUNT_CHOOSER_CLICKED"},  // 43
    {"6042415017383", "AUTHENTICATION", "SWITCHED_ACCOUNTS"},  // 44
    {"8308867218478", "j_default", "kanalyticscampaigndata"},  // 45
    {"5300798051692", "j_default", "kanalyticsscreenshotdata_invoked"},  // 46
    {"7483928308142", "j_default", "kanalyticsscreenshotdata_no"},  // 47
    {"5602055001562", "j_default", "kanalyticsscreenshotdata_yes"},  // 48
    {"5358745293327", "j_default", "sign_in"},  // 49
    {"5293206286667", "j_default", "sign_out"},  // 50
    {"4282304434463", "LANDING_PAGE", "PROFILE_IMG_CLICKED"},  // 51
    {"7437437268632", "LANDING_PAGE", "SEARCH_ICON_CLICKED"},  // 52
    {"4846358928034", "LANDING_PAGE", "PUSH_NOTIFICATION_TAB_CLICKED"},  // 53
    {"5120267883648", "LANDING_PAGE", "LAUNCHER_TAB_CLICKED"},  // 54
    {"2556648727920", "LANDING_PAGE", "AUTHENTICATION_TAB_CLICKED"},  // 55
    {"5670951377211", "PASSWORDLESS_PREFERENCE", "GO_PASSWORDLESS_CLICKED"},  // 56
    {"7816030851736", "PASSWORDLESS_PREFERENCE", "KEEP_USING_PASSWORD_CLICKED"},  // 57
    {"4711526512858", "PASSWORDLESS_PREFERENCE", "SKIP_PASSWORDLESS_CLICKED"},  // 58
    {"5442403202689", "V2_Banner", "viewed"},  // 59
    {"4686331118531", "V2_Banner", "Received_1"},  // 60
    {"9870806282407", "V2_Banner", "Received_2"},  // 61
    {"5968521477036", "V2_Banner", "Tapped_Skip_Update"},  // 62
    {"9503970871580", "V2_Banner", "Tapped_Force_Update"},  // 63
    {"6663357917831", "V2_Banner", "Tapped_Optional_Update"},  // 64
    {"9679417901134", "KAEngineInternal", "BugReportClicked"},  // 65
    {"3656271578608", "KAEngineInternal", "ShakeDetected"},  // 66
    {"4031493680183", "KAEngineInternal", "ShakeDialogAutoClosed"},  // 67
    {"5319224680864", "KAEngineInternal", "TextFeedbackClicked"},  // 68
    {"8086106352969", "MAIN_TABS", "TPA_TAB_CLICKED"},  // 69
    {"3165655173232", "MAIN_TABS", "AUTH_HOME_TAB_CLICKED"},  // 70
    {"6701261652322", "MAIN_TABS", "NOTIFICATIONS_TAB_CLICKED"},  // 71
    {"6871662461124", "MAIN_TABS", "SETTINGS_TAB_CLICKED"},  // 72
    {"9125672741306", "UPDATE_AUTHENTICATION", "PASSWORDLESS_TOGGLE_CLICKED"},  // 73
    {"1971381649389", "UPDATE_AUTHENTICATION", "FINGERPRINT_TOGGLE_CLICKED"},  // 74
    {"9446286397905", "UPDATE_AUTHENTICATION", "PREFERRED_BUTTON_CLICKED"},  // 75
    {"2744058611900", "UPDATE_AUTHENTICATION", "CLOSE_ICON_CLICKED"},  // 76
    {"6409580832751", "UPDATE_AUTHENTICATION", "SAVE_CLICKED"},  // 77
    {"2034473807965", "DEVICES_VIEW", "MAKE_CURRENT_DEVICE_AS_PRIMARY_CLICKED"},  // 78
    {"6238299572926", "DEVICES_VIEW", "DELETE_DEVICE_CLICKED"},  // 79
    {"7107593494728", "DEVICES_VIEW", "MAKE_PRIMARY_CLICKED"},  // 80
    {"1344203446106", "j_userlifecycle4a66iz8tx3", "ja_logout"},  // 81
    {"5563866664169", "LAUNCHER", "INFO_CLICKED"},  // 82
    {"5394936394110", "LAUNCHER", "INSTALL_APP"},  // 83
    {"6306508184179", "LAUNCHER", "INSALLED_APP_CLICKED"},  // 84
    {"9596757258252", "THEMES", "DARK_MODE"},  // 85
    {"4974719453210", "THEMES", "LIGHT_MODE"},  // 86
    {"5423880293663", "ACCOUNT_CHOOSER", "DELETE_ACCOUNT_CLICKED"},  // 87
    {"3701383005934", "ACCOUNT_CHOOSER", "MANAGE_ACCOUNTS_CLICKED"},  // 88
    {"1545666660358", "ACCOUNT_CHOOSER", "ACCOUNTS_SWITCHED"},  // 89
    {"1993693136090", "ACCOUNT_CHOOSER", "ADD_ACCOUNT_CLICKED"},  // 90
    {"5705282177416", "RECOVERY_TYPE", "BACK_UP_MOBILE_NUMBER"},  // 91
    {"5924021634747", "RECOVERY_TYPE", "PASSPHRASE"},  // 92
    {"5163118804033", "RECOVERY_TYPE", "BACK_UP_VERIFY_CODE"},  // 93
    {"5908280319787", "j_userlifecycle", "ja_login"},  // 94
    {"1108215318741", "j_userlifecycle", "ja_logout"},  // 95
    {"3439229710790", "j_userlifecycle", "ja_logouttgjcx7seez"},  // 96
    {"3153788337946", "j_userlifecycle", "ja_signup"},  // 97
    {"3572952033143", "j_userlifecycle", "tr5vos65j2"},  // 98
    {"4299937649181", "About_App", "About"},  // 99
    {"8057220740820", "ACTION", "LAUNCHER"},  // 100
    {"1977867672851", "ACTION", "ReAuth_needed"},  // 101
    {"6736978223606", "ADD_ACCOUNT_PAGE", "ADD_ACC_SUCCESS"},  // 102
    {"8056963825427", "ADD_ACCOUNT_PAGE", "ADD_ACC_FAILURE"},  // 103
    {"2819045636757", "SECURITY", "APP_LOCK_TOGGLE_CLICKED"},  // 104
    {"1299912417669", "SECURITY", "RESTRICTS_SIGN_IN_CLICKED"},  // 105
    {"9294829271030", "SECURITY", "MFA_DISABLE_CLICKED"},  // 106
    {"7912612241264", "SESSIONS_VIEW", "DELETE_SESSION_CLICKED"},  // 107
    {"2272673127533", "TPA_VIEW", "ADD_TPA_SCANQR_CLICKED"},  // 108
    {"7822398424985", "TPA_VIEW", "ADD_TPA_MANUAL_ENTRY_CLICKED"},  // 109
    {"4100127470076", "TPA_VIEW", "EDIT_TPA_CLICKED"},  // 110
    {"2021178583784", "TPA_VIEW", "DELETE_TPA_CLICKED"},  // 111
    {"1942633755555", "TPA_VIEW", "CODE_COPIED"},  // 112
    {"2930366334059", "Tour_Help", "Help"},  // 113
    {"2442250782671", "ggz6rruidx", "Sign_in_Button_Click"},  // 114
    {"9498140467539", "POPULAR_PREFERRED_MODE", "PUSH"},  // 115
    {"6737749676750", "POPULAR_PREFERRED_MODE", "TOTP"},  // 116
    {"9556736549484", "POPULAR_PREFERRED_MODE", "SCAN_QR"},  // 117
}};

}  // namespace

// Hands out the table itself, not a copy; it lives as long as the program, so the reference and
// the views in its rows may be kept.
const std::array<KAEventsExtension::Row, kKAEventTypeCount>& KAEventsExtension::catalogue() {
  return kKAEventsExtensionRows;
}

// Needs no search: value 52 reads row 52 and gives 7437437268632.
std::optional<std::string> KAEventsExtension::eventID(KAEventType forType) {
  // An enum over int can hold a negative number. Made unsigned it becomes a very large one, -1
  // turning into 4294967295 with a 32-bit int, so the single comparison below turns away both
  // ends: 117 is the last value that passes, 118 the first that does not.
  const auto raw = static_cast<unsigned>(static_cast<int>(forType));
  if (raw >= kKAEventsExtensionRows.size()) return std::nullopt;
  return std::string(kKAEventsExtensionRows[raw].eventId);
}

// The two texts are compared joined, so where the split falls does not matter: MAIN_TABS with
// TPA_TAB_CLICKED and MAIN with TABS_TPA_TAB_CLICKED both find row 69.
std::optional<kanalytics::KAPrivateObject> KAEventsExtension::formatTypeToPrivateObject(
    const std::optional<std::string>& group, const std::optional<std::string>& event) const {
  // An absent part counts as empty but the underscore stays, so two absent parts give a lone
  // underscore, which no row matches.
  const auto key = group.value_or("") + "_" + event.value_or("");
  for (const auto& row : kKAEventsExtensionRows) {
    // Compares the key with the row in place, without joining the row's texts. The length goes
    // first: it guarantees that the underscore's index lies inside the key, and that prefix,
    // underscore and suffix cover the key without gap or overlap. For row 8, rate_us and
    // qr_code_success make 7 + 1 + 15 = 23 characters with the underscore at index 7; without the
    // length test, rate_us_x_qr_code_success would pass as well.
    if (key.size() == row.group.size() + 1 + row.event.size() && key.starts_with(row.group) &&
        key[row.group.size()] == '_' && key.ends_with(row.event)) {
      // The object is built from the id alone. The optional is spelled out because a string_view
      // does not turn into a string implicitly.
      return kanalytics::KAPrivateObject(std::optional<std::string>(row.eventId));
    }
  }
  return std::nullopt;
}

// The way back from an id to its texts, split as the table has them: 8086106352969 gives MAIN_TABS
// and TPA_TAB_CLICKED.
std::optional<kanalytics::KAPrivateObject> KAEventsExtension::formatTypeToPrivateObjectFromEventId(
    const std::optional<std::string>& eventId) const {
  // Only an absent id is turned away here; an empty one goes through the loop and matches nothing,
  // since every row has an id.
  if (!eventId) return std::nullopt;
  // The ids are in no sorted order, so the rows are tried one by one, at most 118 of them.
  for (const auto& row : kKAEventsExtensionRows) {
    if (row.eventId == *eventId)
      return kanalytics::KAPrivateObject(std::string(row.group), std::string(row.event));
  }
  return std::nullopt;
}

}  // namespace keyvant
