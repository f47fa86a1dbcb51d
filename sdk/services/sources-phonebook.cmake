# The phonebook service and its occupancy buffer.
target_sources(pem_services PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PbBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhonebookItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhonebookFamily.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhonebookParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Phonebook_Service.cpp
)
