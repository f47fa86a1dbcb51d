# The executor pattern and the general, identity, registration, operator and
# packet-domain executors.
list(APPEND PEM_AT_EXEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AtExecutor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtCommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtAnswerReaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_General_AtWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_Network_AtWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Standard_PacketDomain_AtWrapper.cpp
)
