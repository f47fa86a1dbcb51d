# The layer rules the compiler cannot see, checked over the sources:
#   cmake -DROOT=<source tree> -P LayerRules.cmake
# Every broken rule prints "layer rule <rule>: <file>: <what>"; any of them fails.
#
#   service-paints            the service layer paints nothing: item delegates and
#                             painters belong to the forms
#   service-widget-interface  a service interface takes no widgets
#   database-models           the database layer holds tables and rows, no item models
#                             or widgets
#   form-concrete-service     a form reaches a service through its interface and
#                             read-bean, never its concrete class
#   composition-root          the service framework (ServiceBase) knows no concrete
#                             service: only the composition root makes them
#   service-header-adapter    no service header includes the SDK adapter, so a form
#                             including one does not see it
#   foreign-source            a layer's build compiles no source of another layer's
#                             folder: a part both need is a library both link
#   vtlib-standalone          the video-telephony layer knows neither the services
#                             that load it nor the SDK adapter: it includes none of
#                             their headers and links neither (its commands reach the
#                             modem through the writer the service hands it)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P LayerRules.cmake")
endif()
set(_dev ${ROOT}/Develop)
set(_broken 0)

# Reports each of <files> with a line matching <regex> as a break of <rule>, with its
# first such line.
function(_layer_forbid rule what regex)
  foreach(_file IN LISTS ARGN)
    file(STRINGS ${_file} _hits REGEX "${regex}")
    if(_hits)
      list(GET _hits 0 _first)
      string(STRIP "${_first}" _first)
      file(RELATIVE_PATH _rel ${ROOT} ${_file})
      message(NOTICE "layer rule ${rule}: ${_rel}: ${what} (${_first})")
      math(EXPR _broken "${_broken} + 1")
    endif()
  endforeach()
  set(_broken ${_broken} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _service ${_dev}/Service/*.h ${_dev}/Service/*.cpp)
file(GLOB_RECURSE _service_headers ${_dev}/Service/*.h)
file(GLOB_RECURSE _service_interfaces ${_dev}/Service/*Interface.h)
file(GLOB_RECURSE _service_base ${_dev}/Service/ServiceBase/*.h ${_dev}/Service/ServiceBase/*.cpp)
file(GLOB_RECURSE _database ${_dev}/Database/*.h ${_dev}/Database/*.cpp)
file(GLOB_RECURSE _form ${_dev}/Form/*.h ${_dev}/Form/*.cpp)
file(GLOB_RECURSE _vtlib ${_dev}/Vtlib/*.h ${_dev}/Vtlib/*.cpp)
file(GLOB_RECURSE _vtlib_build ${_dev}/Vtlib/CMakeLists.txt ${_dev}/Vtlib/*.cmake)

# A concrete service's header: OvService<Name>.h, other than the framework's own
# headers, the interfaces and the read-beans.
set(_concrete "#[ \t]*include[ \t]*\"([^\"]*/)?OvService(Main|Network|SimCard|NetCard|Connect|WifiConnect|Sms|PhoneBook|Ussd|Stk|Voice|VideoCall|SystemSetting|Update|[A-Z][A-Za-z]*Impl)\\.h\"")

_layer_forbid(service-paints "an item delegate or painter in the service layer"
  "(QItemDelegate|QStyledItemDelegate|QAbstractItemDelegate|QPainter)([^A-Za-z]|$)" ${_service})
_layer_forbid(service-widget-interface "a widget in a service interface"
  "(^|[^A-Za-z])QWidget([^A-Za-z]|$)" ${_service_interfaces})
_layer_forbid(database-models "an item model or widget in the database layer"
  "(QAbstract[A-Za-z]*Model|QStandardItemModel|ItemDelegate|QWidget|QPainter)([^A-Za-z]|$)" ${_database})
_layer_forbid(form-concrete-service "a form including a concrete service" "${_concrete}" ${_form})
_layer_forbid(composition-root "the service framework including a concrete service" "${_concrete}"
  ${_service_base})
_layer_forbid(service-header-adapter "a service header including the SDK adapter"
  "#[ \t]*include[ \t]*\"(Interface|Core|Functor|SdkApi|SdkTools)/" ${_service_headers})
_layer_forbid(vtlib-standalone "the video-telephony layer including a service or adapter header"
  "#[ \t]*include[ \t]*[\"<]([^\">]*/)?(Ov[A-Za-z]*\\.h|(Interface|Core|Functor|SdkApi|SdkTools)/)" ${_vtlib})
_layer_forbid(vtlib-standalone "the video-telephony layer linking a service or the adapter"
  "(OvService|OvSdkAdapter|Develop/Service|Develop/SdkAdapter)" ${_vtlib_build})

# foreign-source: the build files of each Develop/<layer> naming a source of another.
file(GLOB _layers LIST_DIRECTORIES true ${_dev}/*)
foreach(_layer_dir IN LISTS _layers)
  if(NOT IS_DIRECTORY ${_layer_dir})
    continue()
  endif()
  get_filename_component(_layer ${_layer_dir} NAME)
  file(GLOB_RECURSE _build_files ${_layer_dir}/CMakeLists.txt ${_layer_dir}/*.cmake)
  foreach(_file IN LISTS _build_files)
    file(STRINGS ${_file} _hits REGEX "Develop/[A-Za-z]+/[^ \t\"()]*\\.(cpp|c)([ \t\")]|$)")
    foreach(_hit IN LISTS _hits)
      string(REGEX MATCHALL "Develop/[A-Za-z]+/[^ \t\"()]*\\.(cpp|c)" _paths "${_hit}")
      foreach(_path IN LISTS _paths)
        string(REGEX REPLACE "^Develop/([A-Za-z]+)/.*" "\\1" _owner "${_path}")
        if(NOT _owner STREQUAL _layer)
          file(RELATIVE_PATH _rel ${ROOT} ${_file})
          message(NOTICE "layer rule foreign-source: ${_rel}: compiles ${_path} of ${_owner}")
          math(EXPR _broken "${_broken} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_broken GREATER 0)
  message(FATAL_ERROR "${_broken} file(s) break the layer rules")
endif()
message(STATUS "layer rules kept")
