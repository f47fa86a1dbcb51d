# Phonebook and USSD executors.
list(APPEND PEM_AT_EXEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Standard_PB_AtWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_USSD_AtWrapper.cpp
)
