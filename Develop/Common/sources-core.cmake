# Application core: environment, events, log, calling recorder, configuration store.
list(APPEND OV_COMMON_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/OvGlobalEnv.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvGlobalEnv.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvUrlPolicy.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvUrlPolicy.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvEvent.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvEvent.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPictureTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPictureTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLogFormat.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLogFormat.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLogRedact.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLogRedact.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLocalClient.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLocalClient.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLog.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCallingRecorder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCallingRecorder.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvConfigRecords.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvConfigRecords.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvConfigFile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvConfigFile.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFunctionConfig.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFunctionConfig.h
)
