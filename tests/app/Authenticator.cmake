# The authenticator: codes, the secret store, the cipher and the sync against the local server.
target_sources(test_app PRIVATE
  authenticator/AuthenticatorScreensTests.cpp
  authenticator/AuthenticatorStoreTests.cpp
  authenticator/CodeListFixture.cpp
  authenticator/CodeListTests.cpp
  authenticator/CodesDemoTests.cpp
  authenticator/LateSyncAnswerTests.cpp
  authenticator/OTPGeneratorTests.cpp
  authenticator/OneSecretTwoNamesTests.cpp
  authenticator/PassphraseScreenTests.cpp
  authenticator/SecretCipherTests.cpp
  authenticator/SecretSyncFixture.cpp
  authenticator/SecretSyncTests.cpp
  authenticator/SyncSettingsTests.cpp
  authenticator/TwoPhonesSyncTests.cpp
)
# A sync's answer held while the notification extension, which the shell loads, signs the account out.
set_source_files_properties(authenticator/LateSyncAnswerTests.cpp PROPERTIES
                            COMPILE_DEFINITIONS "KEYVANT_NOTIFICATION_EXTENSION=\"$<TARGET_FILE:PVNotificationContentExtension>\"")
