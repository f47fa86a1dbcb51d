# Copies the program's resources into its folder:
#   -DSOURCE=<Resources> -DDEST=<folder> [-DEDITION=<Base|R19K|Quenta>]
# Files under Config/ are copied only when missing, so settings the program wrote stay;
# a copy of each goes to Config/Defaults/ too, from which a damaged file is restored.
# An edition's Config/OvConfig.xml comes from Editions/<edition>/ (the base one from
# Config/); the Editions/ folder itself is not copied.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(rel ${files})
  if(rel MATCHES "^Editions/")
    continue()
  endif()
  set(dest ${DEST}/${rel})
  set(from ${SOURCE}/${rel})
  if(rel STREQUAL "Config/OvConfig.xml" AND EDITION AND NOT EDITION STREQUAL "Base")
    set(from ${SOURCE}/Editions/${EDITION}/OvConfig.xml)
  endif()
  if(rel MATCHES "^Config/([^/]+)$")
    file(MAKE_DIRECTORY ${DEST}/Config/Defaults)
    file(COPY_FILE ${from} ${DEST}/Config/Defaults/${CMAKE_MATCH_1} ONLY_IF_DIFFERENT)
  endif()
  if(rel MATCHES "^Config/" AND EXISTS ${dest})
    continue()
  endif()
  get_filename_component(dir ${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${dest} ONLY_IF_DIFFERENT)
  if(rel MATCHES "\\.sh$")
    file(CHMOD ${dest} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
