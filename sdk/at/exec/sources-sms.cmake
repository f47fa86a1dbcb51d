# Short-message executors.
list(APPEND PEM_AT_EXEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Standard_SMS_AtWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmsIndicationChoice.cpp
)
