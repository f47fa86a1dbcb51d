# Call executors.
list(APPEND PEM_AT_EXEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CallAnswers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KivWcdma_Call_AtWrapper.cpp
)
