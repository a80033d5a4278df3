# The authenticator's screens: the code lists and their row, manual entry, the sync passphrase,
# the sync settings and the sync-account chooser.
target_sources(keyvant_core PRIVATE
  Authenticator/Animator.cpp
  Authenticator/AuthCodeListController.cpp
  Authenticator/PVAuthCodeTableViewCell.cpp
  Authenticator/PVAuthManualEntryViewController.cpp
  Authenticator/PVAuthenticatorTableViewController.cpp
  Authenticator/PVGuestAuthViewController.cpp
  Authenticator/PVPassphraseViewController.cpp
  Authenticator/PVTPAChooserTableViewCell.cpp
  Authenticator/PVTPAChooserViewController.cpp
  Authenticator/PVTPACircularProgressBar.cpp
  Authenticator/PVTPASettingsViewController.cpp
  Authenticator/PassphraseChange.cpp
  Authenticator/PendingPassphraseChanges.cpp
  Authenticator/PreferredSyncAccount.cpp
)
# Both lists name their own class `List` file-locally: they may not share a unity batch.
set_source_files_properties(Authenticator/PVAuthenticatorTableViewController.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Compiled on its own, so that its coming moved no other source of the core into another batch.
set_source_files_properties(Authenticator/Animator.cpp Authenticator/PassphraseChange.cpp
                            Authenticator/PendingPassphraseChanges.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
