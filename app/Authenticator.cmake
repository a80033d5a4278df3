# The authenticator: the secret store, its codes, the secret cipher and the sync with the server.
target_sources(keyvant_core PRIVATE
  Authenticator/AuthenticatorDataHandler.cpp
  Authenticator/AuthenticatorSecretsItem.cpp
  Authenticator/AuthenticatorDataHandlerSync.cpp
  Authenticator/AuthenticatorEntryKey.cpp
  Authenticator/AuthenticatorSyncMarker.cpp
  Authenticator/LastSyncedBackup.cpp
  Authenticator/SecretCipher.cpp
  Authenticator/SecretSync.cpp
  Authenticator/SecretSyncMerge.cpp
  Authenticator/SyncAccount.cpp
  Authenticator/TPSecretClient.cpp
  Authenticator/TPSecretList.cpp
)
target_link_libraries(keyvant_core PUBLIC keyvant_otp PRIVATE nlohmann_json::nlohmann_json)
# Compiled on its own, so that its coming moved no other source of the core into another batch.
set_source_files_properties(Authenticator/LastSyncedBackup.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
