# The voice call, USSD and SIM toolkit services.
target_sources(pem_services PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Voice_Service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/USSD_Service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAT_Service.cpp
)
