target_sources(test_app PRIVATE
  shell/AppDelegateStartUpTests.cpp
  shell/AppDelegateRoutingTests.cpp
  shell/AppShellFixture.cpp
  shell/CalloutImageTrustTests.cpp
  shell/ChangeOnceTableTests.cpp
  shell/ControlAuditTests.cpp
  shell/CoveredLiveScreenTests.cpp
  shell/DamagedKeychainTests.cpp
  shell/DemoScriptFixture.cpp
  shell/DemoScriptTests.cpp
  shell/DeviceLifeRoadTests.cpp
  shell/KeptPhoneTests.cpp
  shell/FailedRequestRoadTests.cpp
  shell/IncompleteReplyRoadTests.cpp
  shell/ListFailureRoadTests.cpp
  shell/RequestOnceRoadTests.cpp
  shell/PVUIUtilTests.cpp
  shell/ReadmeSnippetTests.cpp
  shell/RoutingQueryTests.cpp
  shell/ScreenLanding.cpp
  shell/PhoneStateRoadTests.cpp
  shell/ShellRoadTests.cpp
  shell/AnalyticsDemoTests.cpp
  shell/AnalyticsQuestionsDemoTests.cpp
  shell/UpdateDemoTests.cpp
  shell/FeedbackDemoTests.cpp
  shell/FailingDiskTests.cpp
  shell/WaysBackTests.cpp
  shell/WaysInTests.cpp
)
# A kept phone's shell is killed outright, as its own process; a crashed one dies of a fault.
set_source_files_properties(shell/KeptPhoneTests.cpp shell/AnalyticsQuestionsDemoTests.cpp PROPERTIES
                            COMPILE_DEFINITIONS "KEYVANT_EXECUTABLE=\"$<TARGET_FILE:keyvant>\"")
add_dependencies(test_app keyvant)
# The README's shell snippets, typed at the shell as written.
set_source_files_properties(shell/ReadmeSnippetTests.cpp PROPERTIES COMPILE_DEFINITIONS
  "KEYVANT_README=\"${PROJECT_SOURCE_DIR}/README.md\";KEYVANT_NOTIFICATION_EXTENSION=\"$<TARGET_FILE:PVNotificationContentExtension>\"")
set_source_files_properties(shell/DemoScriptFixture.cpp PROPERTIES
                            COMPILE_DEFINITIONS KEYVANT_SCRIPTS_DIR="${PROJECT_SOURCE_DIR}/scripts")
set_source_files_properties(shell/DemoScriptTests.cpp shell/DeviceLifeRoadTests.cpp shell/WaysBackTests.cpp PROPERTIES
                            COMPILE_DEFINITIONS "KEYVANT_NOTIFICATION_EXTENSION=\"$<TARGET_FILE:PVNotificationContentExtension>\"")
# The extension the demo loads binds to the app's platform, as it does in the shell.
add_dependencies(test_app PVNotificationContentExtension)
set_target_properties(test_app PROPERTIES ENABLE_EXPORTS ON)
target_link_libraries(test_app PRIVATE deviceshell keyvant_analytics_sdk)
