# SIM security and device settings executors.
list(APPEND PEM_AT_EXEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingParamChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimAnswers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_Setting_AtWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_DeviceSetting_AtWrapper.cpp
)
