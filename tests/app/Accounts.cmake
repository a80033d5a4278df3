target_sources(test_app PRIVATE
  accounts/AccountsDrawerTests.cpp
  accounts/AccountCardsTests.cpp
  accounts/AccountSwitchRoadTests.cpp
  accounts/AnswerForItsAccountRoadTests.cpp
  accounts/DrawerSetUpRoadTests.cpp
  profile/ProfileFormTests.cpp
  profile/ProfileShellTests.cpp
)
