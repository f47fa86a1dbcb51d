# Connection facade, network interface probes, the ECM connection object and
# the data service.
list(APPEND PEM_DATACONN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConnectObj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinuxIssue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetDevStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouteTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterfaceInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcmInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrafficMeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResolverFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WideText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcmEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FamilyMonitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcmSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcmConnect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WdsProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Wireless_Data_Service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataQueries.cpp
)
