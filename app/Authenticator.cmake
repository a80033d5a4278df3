# The authenticator: the secret store, its codes, the secret cipher and the sync with the server.
target_sources(keyvant_core PRIVATE
  Authenticator/AuthenticatorDataHandler.cpp
  Authenticator/AuthenticatorSecretsItem.cpp
  Authenticator/AuthenticatorSyncMarker.cpp
)
target_link_libraries(keyvant_core PUBLIC keyvant_otp)
