#pragma once

namespace keyvant {

// The app's usage events, by their position in the analytics catalogue. Any integer can cross the
// analytics interface, so this is an integer type with names for the events the app records.
enum class KAEventType : int {
  LANDING_PAGE_SEARCH_ICON_CLICKED = 52,
  MAIN_TABS_TPA_TAB_CLICKED = 69,
  MAIN_TABS_AUTH_HOME_TAB_CLICKED = 70,
  MAIN_TABS_NOTIFICATIONS_TAB_CLICKED = 71,
  MAIN_TABS_SETTINGS_TAB_CLICKED = 72,
  ACCOUNT_CHOOSER_DELETE_ACCOUNT_CLICKED = 87,
  ACCOUNT_CHOOSER_MANAGE_ACCOUNTS_CLICKED = 88,
  ACCOUNT_CHOOSER_ACCOUNTS_SWITCHED = 89,
  ACCOUNT_CHOOSER_ADD_ACCOUNT_CLICKED = 90,
  TPA_VIEW_ADD_TPA_SCANQR_CLICKED = 108,
  TPA_VIEW_ADD_TPA_MANUAL_ENTRY_CLICKED = 109,
  TPA_VIEW_EDIT_TPA_CLICKED = 110,
  TPA_VIEW_DELETE_TPA_CLICKED = 111,
};

constexpr int kKAEventTypeCount = 118;

}  // namespace keyvant
