# The accounts drawer and its four account cards.
target_sources(keyvant_core PRIVATE
  PVAuthHomeAccountCell.cpp
  PVAuthHomePreferenceCell.cpp
  PVAuthHomeNoMFACell.cpp
  PVAuthHomeMFACell.cpp
  PVAuthHomeRecoveryCell.cpp
  PVAuthHomeSecondaryCell.cpp
  PVAuthHomeAccountsController.cpp
)
