# User notifications, remote-notification registration and the content-extension host.
target_sources(test_platform PRIVATE
  notifications/NotificationContentExtensionHostTests.cpp
  notifications/NotificationFixture.cpp
  notifications/RemoteNotificationRegistrarTests.cpp
  notifications/UserNotificationCenterTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_notifications platform_device platform_crypto)

# A content extension built only for the host's tests; it resolves nothing from the host.
add_library(device_test_notification_extension MODULE notifications/RecordingNotificationExtension.cpp)
keyvant_target_defaults(device_test_notification_extension)
target_include_directories(device_test_notification_extension PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(device_test_notification_extension PRIVATE nlohmann_json::nlohmann_json)
add_dependencies(test_platform device_test_notification_extension)
target_compile_definitions(test_platform PRIVATE
  DEVICE_TEST_NOTIFICATION_EXTENSION="$<TARGET_FILE:device_test_notification_extension>")

# The app's own extension, loaded by a host made of the platform alone, which shares its platform
# with the extension as the app does.
add_dependencies(test_platform PVNotificationContentExtension)
set_target_properties(test_platform PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(test_platform PRIVATE
  KEYVANT_NOTIFICATION_EXTENSION="$<TARGET_FILE:PVNotificationContentExtension>")
