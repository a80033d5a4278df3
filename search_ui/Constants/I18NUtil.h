/*
 * Gives each text on the screens a named function that passes a table key and an English default
 * to localised(). That function answers from a cache shared by the whole process and asks the
 * bundle on a miss; if the table cannot be read at that moment, the default is returned and not
 * kept, so a later call tries again. Nested structs follow the screens and their parts and hold no
 * data. Each call takes the cache's lock and returns a copy, so a text already fetched stays valid
 * after reset().
 */
#pragma once

#include <string>

namespace searchkit {

// Every text the framework shows, looked up in its own bundle's "KeloSearchKit" table in the
// user's language; the English default where the table lacks the key. Each text is looked up once,
// on its first read from any thread, and kept for the life of the process.
struct I18NUtil {
  // The same rule for keys composed at run time (filter options).
  static std::string localised(const std::string& key, const std::string& defaultText);
  // Forgets the texts read so far, for tests that change the table or the language.
  static void reset();

  // These are texts for the user and change with the language, so code that needs to recognise a
  // service should compare service keys and not these names.
  struct ServicesDisplayNames {
    static std::string All() { return localised("searchsdk_service_name_all", "All"); }
    static std::string Quillo() { return localised("searchsdk_service_name_quillo", "Quillo"); }
    // The accessor and the key say chat while the default shows Jabbro. The filter texts for the
    // same service use "jabbro" in their keys.
    static std::string Chat() { return localised("searchsdk_service_name_chat", "Jabbro"); }
    static std::string Tribo() { return localised("searchsdk_service_name_tribo", "Tribo"); }
    static std::string Scribo() { return localised("searchsdk_service_name_scribo", "Scribo"); }
    static std::string Rolla() { return localised("searchsdk_service_name_rolla", "Rolla"); }
    static std::string Staffa() { return localised("searchsdk_service_name_staffa", "Staffa"); }
    static std::string Helpa() { return localised("searchsdk_service_name_helpa", "Helpa"); }
    static std::string Salix() { return localised("searchsdk_service_name_salix", "Salix"); }
    static std::string Lorra() { return localised("searchsdk_service_name_lorra", "Lorra"); }
    static std::string Chartr() { return localised("searchsdk_service_name_chartr", "Chartr"); }
    static std::string HelpPages() { return localised("searchsdk_service_name_helppages", "HelpPages"); }
    static std::string Buildr() { return localised("searchsdk_service_name_buildr", "Buildr"); }
    // The default, "K Rostr", does not follow from the key, so search for the key and not the
    // visible name when tracing this text.
    static std::string Rereverov() { return localised("searchsdk_service_name_rereverov", "K Rostr"); }
    static std::string Blastr() { return localised("searchsdk_service_name_blastr", "Blastr"); }
    static std::string Ledgr() { return localised("searchsdk_service_name_ledgr", "Ledgr"); }
    static std::string Billr() { return localised("searchsdk_service_name_billr", "Billr"); }
    static std::string Vaulto() { return localised("searchsdk_service_name_vaulto", "Vaulto"); }
  };
  // Texts of the suggestion screen: search box hints, section titles and the message for an empty
  // query.
  struct SuggestionVC {
    // The space at the start belongs to the default and is returned as it stands, since nothing
    // here trims. A table entry brings its own spacing.
    static std::string SearchBoxHintForAllService() { return localised("searchsdk_suggestions_search_box_hint_all", " Search across Kelo..."); }
    // A key separate from the hint for all services, so the caller chooses by whether one service
    // is selected.
    static std::string SearchBoxHintForAService() { return localised("searchsdk_suggestions_search_box_hint_service", "Search..."); }
    static std::string Applications() { return localised("searchsdk_suggestions_service_title", "Applications"); }
    static std::string Contacts() { return localised("searchsdk_suggestions_contacts_title", "Contacts"); }
    // Also starts with a space, unlike the Saved Searches title of the settings screen, which has
    // its own key.
    static std::string SavedSearches() { return localised("searchsdk_suggestions_saved_searches_title", " Saved Searches"); }
    static std::string RecentSearches() { return localised("searchsdk_suggestions_history_title", "Recent Searches"); }
    static std::string ShowMore() { return localised("searchsdk_suggestions_show_more", "Show more"); }
    static std::string EmptyQueryAlert() { return localised("searchsdk_suggestions_error_empty_search", "Please enter a query to search"); }
  };
  struct ResultVC {
    // The three texts with keys of their own share the prefix "searchsdk_results_page_options_",
    // which two texts of SaveSearchDialog also use.
    struct SettingOptions {
      static std::string SaveTheSearch() { return localised("searchsdk_results_page_options_save_search", "Save Search"); }
      static std::string SearchSettings() { return localised("searchsdk_results_page_options_search_settings", "Search Settings"); }
      static std::string NewSearch() { return localised("searchsdk_results_page_options_new_search", "New Search"); }
      // Shares the save dialog's cancel text rather than a key of its own.
      static std::string Dismiss();
    };
    struct HeaderCell {
      static std::string ViewAll() { return localised("searchsdk_search_results_view_all", "View All"); }
      // One label per service. Rereverov, Ledgr and Billr all default to "Organization" but have
      // separate keys, so a translation can name them differently.
      struct Sticky {
        static std::string Account() { return localised("searchsdk_search_results_meta_quillo", "Account"); }
        static std::string Portal() { return localised("searchsdk_search_results_meta_helpa", "Portal"); }
        static std::string Network() { return localised("searchsdk_search_results_meta_tribo", "Network"); }
        static std::string Wiki() { return localised("searchsdk_search_results_meta_lorra", "Wiki"); }
        static std::string Chartr() { return localised("searchsdk_search_results_meta_chartr", "Workspace"); }
        static std::string Rereverov() { return localised("searchsdk_search_results_meta_rereverov", "Organization"); }
        static std::string Blastr() { return localised("searchsdk_search_results_meta_blastr", "Modules"); }
        static std::string Ledgr() { return localised("searchsdk_search_results_meta_ledgr", "Organization"); }
        static std::string Billr() { return localised("searchsdk_search_results_meta_billr", "Organization"); }
      };
    };
    struct SearchResultCell {
      // The brackets are part of the text, so a caller adds none.
      static std::string NoSubject() { return localised("searchsdk_search_results_quillo_no_subject", "(No subject)"); }
      static std::string NoTitle() { return localised("searchsdk_result_empty_title_text", "(No title)"); }
      // Stands for the user in place of a name, so a sentence built around it must also read well
      // with "Me".
      static std::string ChatOwner() { return localised("searchsdk_search_results_chat_owner_me", "Me"); }
    };
    struct TableViewMessages {
      // This key begins with "searchkit_" where its neighbours begin with "searchsdk_". The lookup
      // is by the exact key, so making the prefix uniform here alone would miss the table's entry.
      static std::string PullToRefresh() { return localised("searchkit_results_pulltorefresh", "Pull to refresh"); }
      static std::string Searching() { return localised("searchsdk_search_results_searching", "Searching..."); }
      // The dashes on both sides are part of the default, so a translation has to carry its own.
      static std::string EndOfResults() { return localised("searchsdk_end_of_result_message", "--- End of Search Results ---"); }
    };
  };
  // Complete messages without placeholders; details such as a file name or an error code have no
  // slot in them.
  struct ErrorMessages {
    // The default begins with a space, which shows if the text is joined to another or centred.
    static std::string NoInterNetConnection() { return localised("searchsdk_error_no_internet_available", " No internet connection"); }
    static std::string Retry() { return localised("searchsdk_error_search_retry", "Retry"); }
    static std::string NoResultsFound() { return localised("searchsdk_no_search_results_found", "No results found"); }
    static std::string RequestFailedTryAgainLater() { return localised("searchsdk_error_unable_to_process", "Unable to process request. Please try again later."); }
    static std::string NoPreViewAvailable() { return localised("searchsdk_error_no_preview_available", "No preview available"); }
    // Separate from FileTooLarge(), so the caller has to know whether the download failed or the
    // size was the obstacle.
    static std::string FileNotDownloaded() { return localised("searchsdk_error_file_not_downloaded", "The file could not be downloaded."); }
    static std::string FileTooLarge() { return localised("searchsdk_error_file_too_large", "The file is too large to open here."); }
  };
  // Covers the dialog from its title through the two name errors to the outcome of saving. The
  // empty name and the duplicate name have separate messages, so the check has to tell them apart.
  struct SaveSearchDialog {
    static std::string SaveSearchDialogTitle() { return localised("searchsdk_saved_search_dialog_title", "Save Search"); }
    static std::string SaveSearchBoxHint() { return localised("searchsdk_saved_search_name_field_hint", " Enter a name to save this search"); }
    static std::string EmptyNameError() { return localised("searchsdk_saved_search_error_empty_name", "Please enter a name to save this search"); }
    static std::string NameAlreadyExistError() { return localised("searchsdk_saved_search_error_name_already_exists", "This name already exists, please try a different name"); }
    static std::string SavedSuccesfully() { return localised("searchsdk_saved_search_success", "Search saved successfully"); }
    static std::string FailedToSaveError() { return localised("searchsdk_saved_search_failure", "Failed to save, please try again later"); }
    // The capitals are in the text itself; a button that shows it needs no case change, and a
    // translation decides its own case.
    static std::string SaveButtonName() { return localised("searchsdk_saved_search_save_button", "SAVE"); }
    // ResultVC::SettingOptions::Dismiss() returns this text too, so a change of key or default
    // here also changes that menu.
    static std::string CancelButtonName() { return localised("searchsdk_saved_search_cancel_button", "CANCEL"); }
    // This key and the next belong to the results page options, so a search for the saved search
    // prefix alone does not find them.
    static std::string ShowList() { return localised("searchsdk_results_page_options_showlist", "Show List"); }
    static std::string RenameAndSave() { return localised("searchsdk_results_page_options_rename", "Rename and Save"); }
  };
  // The defaults of this group name the parent app directly, so its name appears in the table
  // entries as well as in these defaults.
  struct QuickActions {
    static std::string InstallApp() { return localised("searchsdk_quick_actions_install_app", "Install Kelo"); }
    // Starts in lower case and names no app, so it reads as the end of a sentence that begins with
    // the app's name.
    static std::string AppNotInstalled() { return localised("searchsdk_app_not_installed_message", "app is not installed"); }
    // Ends without a space, so a caller that appends something has to add the gap.
    static std::string OpenInKeloParentApp_Prefix() { return localised("searchsdk_quick_actions_open_parent_app", "Open in Kelo"); }
    static std::string MoreOptionsTitle() { return localised("searchsdk_bottom_actions_heading", "More options"); }
    static std::string OpenInSameApp() { return localised("searchsdk_quick_actions_open_in_same_app", "Open in app"); }
  };
  // In most services a Modules struct holds the titles of filter modules, under the keys that
  // I18NKeys lists. Its sibling structs hold the text of a single option, whose key is usually the
  // module key, an underscore and a suffix: "searchsdk_filter_quillo_tag_labelId" and "alltags"
  // give the key of All Tags. FilterConstants builds keys in the same form for the options it
  // reads from the list.
  struct FilterVC {
    struct TitleBar {
      static std::string FiltersTitle() { return localised("searchsdk_filter_title", "Filters"); }
      static std::string Reset() { return localised("searchsdk_filter_reset_button", "Reset"); }
      static std::string Apply() { return localised("searchsdk_filter_apply_button", "Apply"); }
      // Has the same default as the search hint for one service, but a key of its own, so the two
      // can be translated apart.
      static std::string Search() { return localised("searchsdk_filter_spinner_search_hint", "Search..."); }
    };
    struct Sort {
      // The same key as I18NKeys::SharedModules::sort, so the title found through the module order
      // and this one share a cache entry.
      static std::string sortModuleName() { return localised("searchsdk_filter_sort", "Sort By"); }
      // The key is the sort module's key followed by "_" and "sorttime", the form used for option
      // values.
      static std::string sortByTime() { return localised("searchsdk_filter_sort_sorttime", "Time"); }
      static std::string sortByRelevance() { return localised("searchsdk_filter_sort_sortrelv", "Relevance"); }
    };
    // Titles for the eight date kinds, followed by the labels of the two date fields. The module
    // title has the same key as I18NKeys::SharedModules::date.
    struct Date {
      static std::string dateModuleName() { return localised("searchsdk_filter_daterange", "Date"); }
      static std::string alldays() { return localised("searchsdk_filter_daterange_alldays", "All days"); }
      static std::string today() { return localised("searchsdk_filter_daterange_today", "Today"); }
      static std::string yesterday() { return localised("searchsdk_filter_daterange_yesterday", "Yesterday"); }
      static std::string last7days() { return localised("searchsdk_filter_daterange_last7days", "Last 7 days"); }
      static std::string thisMonth() { return localised("searchsdk_filter_daterange_thismonth", "This month"); }
      static std::string thisYear() { return localised("searchsdk_filter_daterange_thisyear", "This year"); }
      static std::string specificDate() { return localised("searchsdk_filter_daterange_specificdate", "Specific date"); }
      // The key ends in "customrange" while a saved search stores this kind as "customdate". The
      // other seven kinds end in their stored names, so this is the one that cannot be formed from
      // the stored kind.
      static std::string customRange() { return localised("searchsdk_filter_daterange_customrange", "Custom range"); }
      // The two field labels use "searchsdk_filter_date_" and not the "searchsdk_filter_daterange"
      // prefix of the kinds.
      static std::string from() { return localised("searchsdk_filter_date_from_date", "From"); }
      static std::string to() { return localised("searchsdk_filter_date_to_date", "To"); }
    };
    struct Quillo {
      // Holds seven of the eight titles in Quillo's module order; the eighth, date, comes from
      // Date::dateModuleName().
      struct Modules {
        static std::string account() { return localised("searchsdk_filter_quillo_account_accId", "Accounts"); }
        static std::string folder() { return localised("searchsdk_filter_quillo_folder_folderId", "Folders"); }
        static std::string searchin() { return localised("searchsdk_filter_quillo_searchin", "Search In"); }
        static std::string tags() { return localised("searchsdk_filter_quillo_tag_labelId", "Tags"); }
        static std::string hasAttachments() { return localised("searchsdk_filter_quillo_with_hasAtt", "With Attachments"); }
        // This key has no "with_" part, unlike those of attachments and replies beside it, and
        // matches the entry in the module order.
        static std::string hasFlag() { return localised("searchsdk_filter_quillo_hasFlg", "Flagged"); }
        static std::string hasReplies() { return localised("searchsdk_filter_quillo_with_hasResp", "With Replies"); }
      };
      struct SearchIn {
        // Names the widest scope, with "_entire" as suffix where Tribo's counterpart has "_all".
        static std::string entireMessage() { return localised("searchsdk_filter_quillo_searchin_entire", "Entire Message"); }
      };
      struct Tags {
        static std::string allTags() { return localised("searchsdk_filter_quillo_tag_labelId_alltags", "All Tags"); }
      };
      struct Folders {
        static std::string allFolders() { return localised("searchsdk_filter_quillo_folder_folderId_allfolders", "All Folders"); }
      };
    };
    struct Jabbro {
      // Date and sort, the other two modules of this service, take their titles from the shared
      // Date and Sort structs.
      struct Modules {
        static std::string Module() { return localised("searchsdk_filter_jabbro_moduleId", "Modules"); }
      };
    };
    struct Tribo {
      // Tribo's own two modules; the remaining two in its order are the shared date and sort.
      struct Modules {
        static std::string portals() { return localised("searchsdk_filter_tribo_portal_triboId", "Portals"); }
        static std::string searchin() { return localised("searchsdk_filter_tribo_searchin", "Search In"); }
      };
      struct SearchIn {
        static std::string allModules() { return localised("searchsdk_filter_tribo_searchin_all", "All Modules"); }
      };
    };
    struct Ledgr {
      struct Modules {
        // The key is a text key and differs from the request key "ledgr_org_id" in
        // FilterConstants, which identifies a stored filter entry.
        static std::string orgs() { return localised("searchsdk_filter_ledgr_org_org_id", "Organizations"); }
        static std::string modules() { return localised("searchsdk_filter_ledgr_module_searchin", "Modules"); }
      };
      struct Organizations {
        static std::string allOrgs() { return localised("searchsdk_filter_ledgr_org_org_id_all", "All Organizations"); }
      };
      // A different type from Modules above, told apart by case alone: Modules holds the titles,
      // modules the choice that covers them all. Billr and Rereverov use the same pair of names.
      struct modules {
        static std::string allModules() { return localised("searchsdk_filter_ledgr_module_searchin_all", "All Modules"); }
      };
    };
    // Mirrors Ledgr text for text, but under keys of its own, so the two services are looked up,
    // kept and translated separately.
    struct Billr {
      struct Modules {
        static std::string orgs() { return localised("searchsdk_filter_billr_org_org_id", "Organizations"); }
        static std::string modules() { return localised("searchsdk_filter_billr_module_searchin", "Modules"); }
      };
      struct Organizations {
        static std::string allOrgs() { return localised("searchsdk_filter_billr_org_org_id_all", "All Organizations"); }
      };
      struct modules {
        static std::string allModules() { return localised("searchsdk_filter_billr_module_searchin_all", "All Modules"); }
      };
    };
    struct Vaulto {
      // Serves both editions listed in I18NKeys. The enterprise order uses locations and team
      // folders, the team order uses teams and team folder locations, and file type appears in
      // both.
      struct Modules {
        static std::string locations() { return localised("searchsdk_filter_vaulto_locations", "Locations"); }
        static std::string teamFolders() { return localised("searchsdk_filter_vaulto_teamfolders", "Team Folders"); }
        // Shows "Locations" like locations() above, but belongs to the team edition and has its
        // own key.
        static std::string teamFolderLocations() { return localised("searchsdk_filter_vaulto_teamFolderLocations", "Locations"); }
        // The default reads "Accounts" although the key speaks of teams.
        static std::string teams() { return localised("searchsdk_filter_vaulto_teams", "Accounts"); }
        static std::string fileType() { return localised("searchsdk_filter_vaulto_filetype", "File Type"); }
      };
      struct Locations {
        static std::string allLocations() { return localised("searchsdk_filter_vaulto_locations_0", "searchsdk_filter_vaulto_locations_alllocations"); }
      };
      struct TeamFolders {
        static std::string allFolders() { return localised("searchsdk_filter_vaulto_teamfolders_allfolders", "searchsdk_filter_vaulto_teamfolders_allfolders"); }
      };
    };
    struct Rereverov {
      struct Modules {
        static std::string orgs() { return localised("searchsdk_filter_rereverov_org_org_id", "Organizations"); }
        static std::string modules() { return localised("searchsdk_filter_rereverov_module_rereverov_id", "Modules"); }
      };
      struct modules {
        // The key is the module key followed by "_0", so an option list value of "0" in this
        // module leads to the same entry.
        static std::string allModules() { return localised("searchsdk_filter_rereverov_module_rereverov_id_0", "All Modules"); }
      };
    };
    struct Scribo {
      struct Modules {
        static std::string ownertype() { return localised("searchsdk_filter_scribo_ownerType", "Ownership Type"); }
        // Shown as "File Types", although the same "searchin" ending is titled "Search In" for
        // Quillo and Tribo. The ending therefore does not tell what a module offers.
        static std::string searchin() { return localised("searchsdk_filter_scribo_searchin", "File Types"); }
      };
      struct OwnerShipType {
        static std::string allFiles() { return localised("searchsdk_filter_scribo_ownerType_allfiles", "All Files"); }
      };
      struct FileTypes {
        static std::string allTypes() { return localised("searchsdk_filter_scribo_searchin_all", "All Types"); }
      };
    };
    struct Salix {
      struct Modules {
        static std::string modules() { return localised("searchsdk_filter_salix_moduleName", "Modules"); }
      };
      struct Module {
        // The suffix "allsalixmod" is particular to this service, so the key cannot be guessed
        // from the other choices of this kind.
        static std::string allModules() { return localised("searchsdk_filter_salix_moduleName_allsalixmod", "All Modules"); }
      };
    };
    struct Blastr {
      struct Modules {
        static std::string modules() { return localised("searchsdk_filter_blastr_module_moduleID", "Modules"); }
      };
      struct Module {
        // Uses the "_0" suffix, as Rereverov, Helpa and Staffa do for the choice that covers
        // everything.
        static std::string allModules() { return localised("searchsdk_filter_blastr_module_moduleID_0", "All Modules"); }
      };
    };
    struct Helpa {
      // The three titles stand in the order of Helpa's module list, which ends with the shared
      // sort module.
      struct Modules {
        static std::string portals() { return localised("searchsdk_filter_helpa_portalId", "Portals"); }
        static std::string department() { return localised("searchsdk_filter_helpa_deptId", "Departments"); }
        static std::string modules() { return localised("searchsdk_filter_helpa_moduleId", "Modules"); }
      };
      struct Module {
        static std::string allModules() { return localised("searchsdk_filter_helpa_moduleId_0", "All Modules"); }
      };
    };
    struct Lorra {
      struct Modules {
        // The ending "lorraId" is also the request key that FilterConstants lists for this
        // service, while the user sees "Portals".
        static std::string portals() { return localised("searchsdk_filter_lorra_lorraId", "Portals"); }
      };
    };
    struct Chartr {
      struct Modules {
        // The user sees "Workspaces", but the key ends in "databaseId", the same name that
        // FilterConstants holds as WORKSPACE_ID.
        static std::string workSpaces() { return localised("searchsdk_filter_chartr_databaseId", "Workspaces"); }
        static std::string viewType() { return localised("searchsdk_filter_chartr_searchin", "View Types"); }
      };
      struct ViewType {
        static std::string allTypes() { return localised("searchsdk_filter_chartr_searchin_all", "Dashboard"); }
      };
    };
    struct HelpPages {
      struct Modules {
        // The sole module of this service, titled "Applications". Buildr's module has the same
        // default under another key.
        static std::string applications() { return localised("searchsdk_filter_helpPage_cI", "Applications"); }
      };
      struct Applications {
        static std::string allApplications() { return localised("searchsdk_filter_searchsdk_filter_helpPage_cI_all_applications", "All Applications"); }
      };
    };
    struct Staffa {
      struct Modules {
        // The key ends in "deptName" while Helpa's departments end in "deptId", so the two are not
        // interchangeable.
        static std::string departments() { return localised("searchsdk_filter_staffa_deptName", "Departments"); }
      };
      struct Departments {
        static std::string allDepartments() { return localised("searchsdk_filter_staffa_deptName_0", "All Departments"); }
      };
    };
    struct Buildr {
      struct Modules {
        static std::string Apps() { return localised("searchsdk_filter_buildr_appsType", "Applications"); }
      };
      struct Apps {
        // Written with a small "a" in "applications", unlike the default for HelpPages, so the two
        // texts are not equal when compared.
        static std::string allApps() { return localised("searchsdk_filter_buildr_appsType_all_apps", "All applications"); }
      };
    };
  };
  // Labels for the detail view of a single result. They carry no values: the caller places the
  // person, date or number next to them.
  struct CalloutVC {
    // Words used across services, although their keys name Helpa or Tribo. A change made for one
    // service's wording reaches whatever else uses the accessor.
    struct CommonMessages {
      static std::string Attachments() { return localised("searchsdk_callout_attachments_title", "Attachment(s)"); }
      // This and the three after it start in lower case, since they read as part of a line such as
      // "created by" followed by a name.
      static std::string CreatedBy() { return localised("searchsdk_callout_helpa_created_by", "created by"); }
      static std::string AssignedTo() { return localised("searchsdk_callout_helpa_assigned_to", "assigned to"); }
      static std::string PostedBy() { return localised("searchsdk_callout_tribo_posted_by", "posted by"); }
      // The default is the bare word "in", which continues a "posted by" line with the place.
      static std::string PostedIn() { return localised("searchsdk_callout_tribo_posted_in", "in"); }
    };
    struct Quillo {
      static std::string ViewDetails() { return localised("searchsdk_callout_quillo_more_details", "More Details"); }
      static std::string HideDetails() { return localised("searchsdk_callout_quillo_hide_details", "Hide Details"); }
      // from() and From() are two functions with separate keys, and so are to() and To(). The
      // lower-case pair is worded for use inside a line, the capitalised pair as labels of the
      // detailed view, so a slip in case compiles and shows the wrong form.
      static std::string from() { return localised("searchsdk_callout_quillo_from", "from"); }
      static std::string to() { return localised("searchsdk_callout_quillo_to", "to"); }
      static std::string CC() { return localised("searchsdk_callout_quillo_more_details_cc", "CC"); }
      static std::string From() { return localised("searchsdk_callout_quillo_more_details_layout_from", "From"); }
      static std::string To() { return localised("searchsdk_callout_quillo_more_details_to", "To"); }
      static std::string Bcc() { return localised("searchsdk_callout_quillo_more_details_bcc", "Bcc"); }
    };
    // Field labels for an employee's details, with the two presence words at the end.
    struct Staffa {
      static std::string EmployeeId() { return localised("searchsdk_callout_staffa_employee_id", "Employee ID"); }
      static std::string MobileNo() { return localised("searchsdk_callout_staffa_mobile_number", "Mobile Number"); }
      static std::string EmailId() { return localised("searchsdk_callout_staffa_email_id", "Email Address"); }
      static std::string Extension() { return localised("searchsdk_callout_staffa_extension", "Extension"); }
      static std::string SeatLocation() { return localised("searchsdk_callout_staffa_seat_location", "Seat Location"); }
      static std::string ReportingTo() { return localised("searchsdk_callout_staffa_reporting_to", "Reporting to"); }
      // The default says "Team Mail" where the accessor and key say department email.
      static std::string DepartmentEmail() { return localised("searchsdk_callout_staffa_department_email", "Team Mail"); }
      // Stands for presence and has a key apart from the "in" of PostedIn(), so a language with
      // different words for the two can use both.
      static std::string StatusIn() { return localised("searchsdk_callout_staffa_status_in", "In"); }
      static std::string StatusOut() { return localised("searchsdk_callout_staffa_status_out", "Out"); }
    };
    struct Tribo {
      static std::string Comments() { return localised("searchsdk_callout_tribo_comments", "Comments"); }
    };
    // The largest group of callout labels, covering the fields of a contact, the counts of a
    // mailing list and the details of a campaign.
    struct Blastr {
      static std::string Secondary_Email() { return localised("searchsdk_callout_blastr_secondary_email", "Secondary Email"); }
      static std::string Phone() { return localised("searchsdk_callout_blastr_phone", "Phone"); }
      static std::string Job_Title() { return localised("searchsdk_callout_blastr_job_title", "Job Title"); }
      static std::string Company_Name() { return localised("searchsdk_callout_blastr_comapany_name", "Company Name"); }
      static std::string Campaign_score() { return localised("searchsdk_callout_blastr_campaign_score", "Campaign Score"); }
      static std::string WebSite() { return localised("searchsdk_callout_blastr_website", "Website"); }
      static std::string Note() { return localised("searchsdk_callout_blastr_notes", "Notes"); }
      static std::string FaceBook_Handle() { return localised("searchsdk_callout_blastr_fb_handle", "Facebook Handle"); }
      static std::string LinkedIn_handle() { return localised("searchsdk_callout_blastr_linkedin_handle", "Linkedin Handle"); }
      static std::string Twitter_Handle() { return localised("searchsdk_callout_blastr_twitter_handle", "Twitter Handle"); }
      static std::string Country() { return localised("searchsdk_callout_blastr_country", "Country"); }
      static std::string State() { return localised("searchsdk_callout_blastr_state", "State"); }
      static std::string City() { return localised("searchsdk_callout_blastr_city", "City"); }
      static std::string Address() { return localised("searchsdk_callout_blastr_address", "Address"); }
      static std::string ZipCode() { return localised("searchsdk_callout_blastr_zipcode", "Zipcode"); }
      // The counters default to a plain noun without a number or a placeholder, so the caller
      // supplies the figure and its position, and the noun does not change for a count of one.
      static std::string No_Of_Active_Contacts() { return localised("searchsdk_callout_blastr_contacts", "Contacts"); }
      static std::string No_Of_Unsubscribers() { return localised("searchsdk_callout_blastr_unsubscribes", "Unsubscribes"); }
      static std::string No_Of_Campaigns_Sent_Count() { return localised("searchsdk_callout_blastr_campaigns", "Campaigns"); }
      static std::string No_Of_Bounces() { return localised("searchsdk_callout_blastr_bounces", "Bounces"); }
      static std::string Schedule_Count() { return localised("searchsdk_callout_blastr_schedule", "Scheduled"); }
      static std::string Subject() { return localised("searchsdk_callout_blastr_subject", "Subject"); }
      static std::string Status() { return localised("searchsdk_callout_blastr_status", "Status"); }
      // Subjects A and B have keys apart from Subject(), so a campaign with two subject lines can
      // label both.
      static std::string SubjectA() { return localised("searchsdk_callout_blastr_subject_a", "Subject A"); }
      static std::string SubjectB() { return localised("searchsdk_callout_blastr_subject_b", "Subject B"); }
      static std::string Sender_Name() { return localised("searchsdk_callout_blastr_sender_name", "Sender Name"); }
      static std::string Sender_Address() { return localised("searchsdk_callout_blastr_sender_address", "Sender Address"); }
      static std::string Reply_To() { return localised("searchsdk_callout_blastr_reply_to", "Reply To"); }
      static std::string Created_Time() { return localised("searchsdk_callout_blastr_created_time", "Campaigns Create Time"); }
      static std::string Last_Modified_Time() { return localised("searchsdk_callout_blastr_last_modified_time", "Last Modified Time"); }
      static std::string PreView_Campaign() { return localised("searchsdk_callout_blastr_preview_campaign", "Preview Campaign"); }
    };
  };
  // Texts of the settings screen, from the section titles to the dialogs opened from it. Most of
  // the keys at this level share the prefix "searchsdk_search_settings_".
  struct SettingsVC {
    static std::string SettingsVCTitle() { return localised("searchsdk_search_settings_page_title", "Search Settings"); }
    static std::string reOrderAndDefaultServiceSectionTitle() { return localised("searchsdk_search_settings_service", "Customize"); }
    static std::string ServiceReorderingTitle() { return localised("searchsdk_search_settings_reorder_title", "App Order"); }
    static std::string defaultServiceTitle() { return localised("searchsdk_search_settings_default_service_title", "Default App to Search"); }
    static std::string HistryAndSavedSearchSectionTitle() { return localised("searchsdk_search_settings_app", "Searches"); }
    // Begins with a space and has its own key, so it is independent of the Recent Searches title
    // on the suggestion screen.
    static std::string RecentSearches() { return localised("searchsdk_search_settings_history_title", " Recent Searches"); }
    static std::string SavedSearches() { return localised("searchsdk_search_settings_saved_search_title", "Saved Searches"); }
    static std::string Sync() { return localised("searchsdk_search_settings_sync", "Sync"); }
    // Ends with a space so that a time can be appended directly. A table entry without that space
    // would run the two together.
    static std::string LastSyncedTime() { return localised("searchsdk_search_settings_last_sync_time", "Last synced "); }
    static std::string WidgetData() { return localised("searchsdk_search_settings_sync_widgetdata", "Data"); }
    static std::string SyncContacts() { return localised("searchsdk_search_settings_sync_contact", "Contacts"); }
    static std::string HighLightsAndPullToRefreshSectionTitle() { return localised("searchsdk_search_settings_results", "Search Results"); }
    // Uses a general action key, "searchsdk_actions_delete", and not the prefix of the settings
    // screen.
    static std::string Delete() { return localised("searchsdk_actions_delete", "Delete"); }
    static std::string ShowHighlightsTitle() { return localised("searchsdk_search_settings_showhighlights_title", "Highlight matching words in the search results"); }
    static std::string PullToRefreshTitle() { return localised("searchsdk_search_settings_pulltorefresh_title", "Pull down gesture to refresh the search"); }
    // Splits the page into the apps that are included and the further ones on offer, each with a
    // section title.
    struct AppReOrderPage {
      static std::string AppReOrderTableViewHeaderTitle() { return localised("searchsdk_search_settings_app_reorder_title", "Add,remove and organise Applications"); }
      static std::string AppReorderIncludeAppsTitle() { return localised("searchsdk_search_settings_app_reorder_include", "Include"); }
      static std::string AppReorderMoreAppsTitle() { return localised("searchsdk_search_settings_app_reorder_more_apps", "More Apps"); }
    };
    // Serves two kinds of sync with one set of texts. Contacts and data differ in the title and
    // the success message, while the question, the buttons and the progress texts are shared and
    // therefore name neither.
    struct SyncAndConctactsDialog {
      static std::string SyncContacts() { return localised("searchsdk_sync_contacts_dialog_title", "Sync Contacts"); }
      static std::string SyncData() { return localised("searchsdk_sync_data_dialog_title", "Sync Data"); }
      // Asks before the sync starts and ends in a question; SyncProgressMsg() repeats the warning
      // about time while it runs, without the question.
      static std::string DialogContentMessage() { return localised("searchsdk_sync_dialog_body_msg", "This might take a few minutes. Do you want to continue with the sync?"); }
      static std::string SyncButtonTitle() { return localised("searchsdk_sync_dialog_sync_button", "SYNC"); }
      static std::string CancelButtonTitle() { return localised("searchsdk_sync_dialog_cancel_button", "CANCEL"); }
      static std::string ContactsSyncSuccessMsg() { return localised("searchsdk_sync_contacts_success_msg", "Contacts sync completed successfully"); }
      static std::string DataSyncSuccesMsg() { return localised("searchsdk_sync_success_msg", "Data sync completed successfully"); }
      static std::string DialogBoxTitle() { return localised("searchsdk_sync_progress_dialog_title", "Syncing..."); }
      static std::string SyncProgressMsg() { return localised("searchsdk_sync_progress_dialog_msg", "This might take a few minutes"); }
    };
    // The two questions, for recent and for saved searches, share one pair of buttons, so the
    // title alone tells the user what will be cleared.
    struct HistryAndSavedSearchVC {
      static std::string ClearHistryDialogTitle() { return localised("searchsdk_history_page_clear_history_dialog_title", "Do you want to clear all recent searches?"); }
      static std::string ClearSavedSearchDialogTitle() { return localised("searchsdk_history_page_clear_saved_search_dialog_message", "Do you want to clear all saved searches?"); }
      static std::string ClearButton() { return localised("searchsdk_history_page_clear_history_button", "CLEAR"); }
      // One of three "CANCEL" defaults with separate keys, next to those of the save dialog and
      // the sync dialog, so changing one leaves the others as they are.
      static std::string CancelButton() { return localised("searchsdk_history_page_clear_history_cancel_button", "CANCEL"); }
    };
    struct Tooltip {
      // An icon has no visible text of its own, so this is the wording that explains it.
      static std::string BackButton() { return localised("searchsdk_tooltip_back_icon", "Back"); }
    };
  };
};

}  // namespace searchkit
