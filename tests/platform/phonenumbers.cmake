# Phone numbers over libphonenumber.
target_sources(test_platform PRIVATE
  phonenumbers/PhoneNumberUtilityTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_phonenumbers)
