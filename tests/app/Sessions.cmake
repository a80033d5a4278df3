target_sources(test_app PRIVATE
  sessions/SessionRecordsTests.cpp
  sessions/SessionsFetchTests.cpp
  sessions/RecentActivityTests.cpp
  sessions/RecoveryTests.cpp
  sessions/RoleProposalTests.cpp
  sessions/DevicesTests.cpp
  sessions/DevicesRoadTests.cpp
  sessions/EdgeSwipeDismissalTests.cpp
  sessions/SessionsMapTests.cpp
  sessions/SessionsListTests.cpp
  sessions/SessionsListRoadTests.cpp
  sessions/SessionsDemoTests.cpp
)
