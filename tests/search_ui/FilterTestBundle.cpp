/*
 * Swaps in a small resource bundle for KeloSearchKit while an object of this class lives. The
 * constructor writes an option list and an English strings table into the caller's directory,
 * links the model beside them, installs the directory as the framework bundle and drops cached
 * texts. The destructor clears the bundle setting and drops the texts again. That setting and the
 * caches are static state shared by the whole process, so fixtures must not overlap: destroying
 * one also uninstalls the bundle of another still alive.
 */
#include "tests/search_ui/FilterTestBundle.h"

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Resources.h"

namespace searchkittest {
namespace {

// Has to run after each bundle change, because texts cached from the previous bundle would
// otherwise outlive it.
void forgetCachedTexts() {
  searchkit::FilterConstants::Values::reset();
  searchkit::I18NUtil::reset();
}

}  // namespace

// Maps each service to its filter keys, and each filter key to an array of option values. The
// chartr entry is deliberately an array, to exercise a service whose value has the wrong type. The
// XML declaration must directly follow the opening parenthesis, since XML allows nothing before
// it, not even a newline.
const std::string FilterTestBundle::kOptionList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>quillo</key>
  <dict>
    <key>searchsdk_filter_daterange</key>
    <array><string>alldays</string><string>today</string><string>customrange</string></array>
    <key>searchsdk_filter_quillo_folder_folderId</key>
    <array><string>allfolders</string></array>
  </dict>
  <key>jabbro</key>
  <dict>
    <key>searchsdk_filter_jabbro_moduleId</key>
    <array><string>0</string><string>7</string></array>
  </dict>
  <key>ledgr</key>
  <dict>
    <key>searchsdk_filter_ledgr_org_org_id</key>
    <array><string>all</string></array>
    <key>searchsdk_filter_ledgr_module_searchin</key>
    <array><string>all</string></array>
  </dict>
  <key>rereverov</key>
  <dict>
    <key>searchsdk_filter_rereverov_module_rereverov_id</key>
    <array><string>0</string></array>
  </dict>
  <key>tribo</key>
  <dict>
    <key>searchsdk_filter_tribo_searchin</key>
    <array><string>all</string><string>posts</string></array>
  </dict>
  <key>helpa</key>
  <dict>
    <key>searchsdk_filter_helpa_deptId</key>
    <array><string>0</string></array>
    <key>searchsdk_filter_helpa_moduleId</key>
    <array><string>0</string></array>
  </dict>
  <key>salix</key>
  <dict>
    <key>searchsdk_filter_salix_moduleName</key>
    <array><string>allcrmmod</string></array>
  </dict>
  <key>scribo</key>
  <dict>
    <key>searchsdk_filter_scribo_ownerType</key>
    <array><string>allfiles</string></array>
    <key>searchsdk_filter_scribo_searchin</key>
    <array><string>all</string><string>pdf</string></array>
  </dict>
  <key>buildr</key>
  <dict>
    <key>searchsdk_filter_buildr_appsType</key>
    <array><string>all_apps</string></array>
  </dict>
  <key>blastr</key>
  <dict>
    <key>searchsdk_filter_blastr_module_moduleID</key>
    <array><string>0</string></array>
  </dict>
  <key>vaulto</key>
  <dict>
    <key>searchsdk_filter_vaulto_locations</key>
    <array><string>0</string></array>
    <key>searchsdk_filter_vaulto_teamfolders</key>
    <array><string>allfolders</string></array>
    <key>searchsdk_filter_vaulto_filetype</key>
    <array><string>all</string></array>
  </dict>
  <key>chartr</key>
  <array><string>not a dictionary</string></array>
</dict>
</plist>
)";

// An option's key is its filter key, an underscore and the option value:
// searchsdk_filter_daterange with today gives searchsdk_filter_daterange_today, labelled "Today".
// Some options in kOptionList have no entry here, such as value 7 of
// searchsdk_filter_jabbro_moduleId and pdf of searchsdk_filter_scribo_searchin.
const std::string FilterTestBundle::kStrings = R"(
"searchsdk_filter_daterange" = "When";
"searchsdk_filter_daterange_alldays" = "Any day";
"searchsdk_filter_daterange_today" = "Today";
"searchsdk_filter_daterange_customrange" = "Pick dates";
"searchsdk_filter_jabbro_moduleId" = "Chat modules";
"searchsdk_filter_jabbro_moduleId_0" = "Every module";
"searchsdk_filter_ledgr_org_org_id" = "Orgs";
"searchsdk_filter_ledgr_org_org_id_all" = "Every org";
"searchsdk_filter_ledgr_module_searchin" = "Books";
"searchsdk_filter_ledgr_module_searchin_all" = "Every book";
"searchsdk_filter_rereverov_module_rereverov_id_0" = "Every post";
"searchsdk_filter_tribo_searchin_all" = "Everywhere";
"searchsdk_filter_helpa_deptId_0" = "Every department";
"searchsdk_filter_helpa_moduleId_0" = "Every module";
"searchsdk_filter_salix_moduleName_allcrmmod" = "Every record";
"searchsdk_filter_scribo_ownerType_allfiles" = "Every file";
"searchsdk_filter_scribo_searchin_all" = "Every type";
"searchsdk_filter_blastr_module_moduleID_0" = "Every list";
)";

// An empty optionList writes no plist, though one already in the directory stays. The strings file
// is written even when strings is empty.
FilterTestBundle::FilterTestBundle(const std::filesystem::path& directory, const std::string& optionList,
                                   const std::string& strings) {
  // Creates the directory itself too if needed; an ofstream would not create missing folders.
  std::filesystem::create_directories(directory / "en.lproj");
  // The store's model comes from the same bundle.
  constexpr const char* kModel = "KeloSearchKitModel.momd";
  // Lets a second fixture reuse the directory, as creating a link that already exists throws.
  if (!std::filesystem::exists(directory / kModel)) {
    std::filesystem::create_directory_symlink(searchkit::resourcesDirectory() / kModel, directory / kModel);
  }
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the bundle is installed.
  if (!optionList.empty()) std::ofstream(directory / "FilterProperties.plist") << optionList;
  std::ofstream(directory / "en.lproj" / "KeloSearchKit.strings") << strings;
  searchkit::KeloSearchKit::setFrameworkBundle(platform::Bundle(directory));
  forgetCachedTexts();
}

// The directory and its files are left in place for the caller to remove.
FilterTestBundle::~FilterTestBundle() {
  searchkit::KeloSearchKit::setFrameworkBundle(std::nullopt);
  forgetCachedTexts();
}

}  // namespace searchkittest
