# Dial-up through pppd: the object behind the connection facade, its monitor
# and pppd process, and pppd's files.
list(APPEND PEM_DATACONN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PppConfigCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PppConfigText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PppConfigFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialupTiming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialupProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PppdOrphan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialupProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialupMonitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialupObj.cpp
)
