# Arrows point down only: no file of src/data or src/platform includes a header of a subsystem
# folder, and no file of src/platform includes one of src/data. Run as a script:
#   cmake -DSOURCE_DIR=<src> -DFOLDERS=<subsystem folders, separated by , or ;> [-DSTAMP=<file>] -P CheckLayers.cmake
# It prints every offending line and fails; on success it touches STAMP (when given).

if(NOT SOURCE_DIR OR NOT FOLDERS)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR and FOLDERS")
endif()

string(REGEX REPLACE "[,;]" "|" module_names "${FOLDERS}")
set(offences "")

# Checks the files of one layer against the folders it must not include.
function(check_layer layer forbidden)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"(\\.\\./)*(${forbidden})/")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND offences "src/${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(offences "${offences}" PARENT_SCOPE)
endfunction()

check_layer(data "${module_names}")
check_layer(platform "${module_names}|data")

if(offences)
  list(JOIN offences "\n  " shown)
  message(FATAL_ERROR "A lower layer includes a header of a higher one (see src/README.md):\n  ${shown}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
