# The profile form, the photo viewer it opens and the settings tab that opens it.
target_sources(keyvant_core PRIVATE
  PVEditProfileViewController.cpp
  PVProfileImageViewController.cpp
  ProfilePhotoSize.cpp
  PVSettingsViewController.cpp
)
