# Helpers shared by every folder of the project.

# Warnings are errors on the project's own code only.
function(catastif_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A platform or shared library: catastif_library(name SOURCES ... LIBS ...)
function(catastif_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  catastif_warnings(${name})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
endfunction()

# A deliverable: a Qt plugin (MODULE library) in bin/plugins with its JSON metadata.
#   catastif_component(name METADATA file.json SOURCES ... LIBS ... [DIR folder])
# The plugin class names the same file in Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "file.json")
# (see platform/com/component.h); moc finds it next to the source, and a change to it rebuilds the
# plugin. DIR puts the plugin elsewhere than bin/plugins (the tests' sample components).
function(catastif_component name)
  cmake_parse_arguments(ARG "" "METADATA;DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_METADATA)
    message(FATAL_ERROR "catastif_component(${name}): METADATA is required")
  endif()
  set(offered TRUE)
  if(ARG_DIR)
    set(offered FALSE)
  else()
    set(ARG_DIR "${CATASTIF_PLUGIN_DIR}")
  endif()
  # The metadata must be valid JSON with a "classes" list: fail at configure time, not at run time.
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_METADATA}" meta)
  string(JSON nclasses ERROR_VARIABLE json_error LENGTH "${meta}" classes)
  if(json_error)
    message(FATAL_ERROR "catastif_component(${name}): ${ARG_METADATA}: ${json_error}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_METADATA}")
  add_library(${name} MODULE ${ARG_SOURCES} ${ARG_METADATA})
  catastif_warnings(${name})
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE catastif_com ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${ARG_DIR}"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
  set_property(TARGET ${name} APPEND PROPERTY AUTOMOC_DEPEND_FILTERS
    "Q_PLUGIN_METADATA" "FILE \"([^\"]+)\"")
  # `catastif_plugins` builds every component the host offers (the host depends on it).
  if(NOT TARGET catastif_plugins)
    add_custom_target(catastif_plugins)
  endif()
  if(offered)
    add_dependencies(catastif_plugins ${name})
  endif()
endfunction()

# A test binary: gtest with the project's main (QApplication on the offscreen platform, a private
# clone of the template database when DB is given).
#   catastif_test(name LABEL area [DB] SOURCES ... LIBS ...)
function(catastif_test name)
  cmake_parse_arguments(ARG "DB" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  catastif_warnings(${name})
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE catastif_testing ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen;CATASTIF_PLUGIN_DIR=${CATASTIF_PLUGIN_DIR};CATASTIF_APP_DIR=${CATASTIF_BIN_DIR}")
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_DB)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED catastif_template)
  endif()
endfunction()

# Adds every subfolder that holds a CMakeLists.txt (one folder a deliverable or a benchmark).
function(catastif_add_subfolders)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS subdirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
