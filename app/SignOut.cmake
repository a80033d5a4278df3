# Signing accounts out, the sign-out card that turns MFA off first (after the question it shares
# with the security settings), and the account chooser.
target_sources(keyvant_core PRIVATE
  PVAccountChooserScene.cpp
  PVAccountChooserTableViewCell.cpp
  PVAccountChooserViewController.cpp
  PVAccountHandler.cpp
  PVLogoutPopUpController.cpp
  PVLogoutPopUpNib.cpp
  MFATurnOffQuestion.cpp
  PVSwitch.cpp
  SignOutCodesNotice.cpp
)
# Its layout constants share names with the other nibs' file-local ones.
set_source_files_properties(PVLogoutPopUpNib.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
