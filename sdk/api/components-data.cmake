# Export module of the data-connection family (KV_ functions forwarding to the
# data service).
if(TARGET pem_dataconn)
  pem_sdk_component(pem_api_data ${CMAKE_CURRENT_SOURCE_DIR}/src/ApiData.cpp)
  target_link_libraries(pem_api_data PUBLIC pem_dataconn)
endif()
