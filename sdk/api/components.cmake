# Export modules of the SDK deliverables (included by sdk/api/CMakeLists.txt).
#
# pem_api          the KV_ veneer of the device families, for PemSdk and PemVousb
# pem_api_devnames port names by kind and the driver version, for PemDevManager
#                  and PemVousb

set(PEM_API_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/DeviceLifeCycleApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/DeviceIdentityApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/SimSecurityApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/NetworkApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/GpsApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/SmsApi.cpp
)
if(TARGET pem_services)
  pem_sdk_component(pem_api ${PEM_API_SOURCES})
  target_link_libraries(pem_api PUBLIC pem_services)
endif()

pem_sdk_component(pem_api_devnames
  ${CMAKE_CURRENT_LIST_DIR}/src/DeviceNamesApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/DriverVersionApi.cpp
)
foreach(dep pem_ports pem_public)
  if(TARGET ${dep})
    target_link_libraries(pem_api_devnames PUBLIC ${dep})
  endif()
endforeach()
