# The authenticator: codes, the secret store, the cipher and the sync against the local server.
target_sources(test_app PRIVATE
  authenticator/AuthenticatorStoreTests.cpp
  authenticator/OTPGeneratorTests.cpp
)
