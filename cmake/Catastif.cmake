# Helpers shared by every folder of the project.

# ---------------------------------------------------------------- how the project's code is compiled
# Cold builds are dominated by parsing the Qt headers again in every source. Every target therefore
# reuses one precompiled header of the heavy Qt and standard headers (cmake/pch.h; the test binaries
# one that adds the test framework, cmake/pch_test.h), and compiles its sources in unity batches
# (see the top CMakeLists.txt). -DCATASTIF_PCH=OFF builds without them, which shows a source that
# compiles only thanks to the precompiled header.
option(CATASTIF_PCH "Precompiled Qt and standard headers shared by every target" ON)
option(CATASTIF_WERROR "Warnings are errors" ON)

# Test binaries are not optimised (-O0) in the default build: they spend their time in the database and
# the code under test, and their own code (tables of cases, the test framework's macros) costs two to
# three times as much to compile optimised as not, for nothing the tests would notice.
set(CATASTIF_TEST_OPTIMIZE $<$<CONFIG:RelWithDebInfo>:-O0>)

# The precompiled headers are made by two small targets of their own. GCC uses a precompiled header
# only when the options that shape code match: -fPIC (consumers compile with it, as the Qt libraries
# ask) and every macro defined when it was made. So these define only what every consumer defines
# (Qt Core's macros; the test framework's for the tests' header) and take the other Qt modules'
# headers by their folders alone. A mismatch is an error (-Winvalid-pch with -Werror), never a silent
# slowdown.
if(CATASTIF_PCH)
  foreach(kind IN ITEMS pch pch_test)
    add_library(catastif_${kind} OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch.cpp")
    target_link_libraries(catastif_${kind} PRIVATE Qt6::Core)
    target_include_directories(catastif_${kind} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
      $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(catastif_${kind} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/${kind}.h")
    target_compile_options(catastif_${kind} PRIVATE -Wall -Wextra -fPIC)
    if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(catastif_${kind} PRIVATE -fpch-preprocess)
    elseif(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # The same headers give the same bytes, whenever they were made: ccache hashes the header whole.
      target_compile_options(catastif_${kind} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
    set_target_properties(catastif_${kind} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  endforeach()
  target_link_libraries(catastif_pch_test PRIVATE GTest::gtest)
  target_compile_options(catastif_pch_test PRIVATE ${CATASTIF_TEST_OPTIMIZE})
endif()

# The project's own code: warnings (errors unless CATASTIF_WERROR is off) and the shared precompiled
# header (`pch` = catastif_pch or catastif_pch_test).
function(_catastif_own_code target pch)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CATASTIF_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A source's types in an anonymous namespace, used by its own classes, are fine in the source; in
    # a unity batch GCC takes the source for a header and would warn.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A window's own edit(), Click() and the like hide Qt's virtuals of the same name on purpose; GCC's
    # -Wall does not warn of it either.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(CATASTIF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CATASTIF_PCH)
    target_link_libraries(${target} PRIVATE Qt6::Core)  # its macros are the precompiled header's
    target_compile_options(${target} PRIVATE -fPIC)
    if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # ccache hashes the precompiled header's state instead of the headers behind it.
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
  _catastif_moc_and_resources(${target})
  # moc's output for a target comes in one generated source that CMake compiles on its own, outside the
  # unity batches: every target would pay a whole compilation of the Qt headers (or a load of the
  # precompiled header) for a few tables. In a unity build it joins the target's last batch instead,
  # through a source that includes it; the generated one is left out of the compilation.
  if(CATASTIF_UNITY)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set(mocs "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp")
      set_source_files_properties("${mocs}" PROPERTIES HEADER_FILE_ONLY ON)
      set(joined "${CMAKE_CURRENT_BINARY_DIR}/${target}_mocs_joined.cpp")
      file(CONFIGURE OUTPUT "${joined}" CONTENT "#include \"${mocs}\"\n" @ONLY)
      target_sources(${target} PRIVATE "${joined}")
    endif()
  endif()
endfunction()

# moc runs only for a target whose sources (or the headers named like them, which moc also reads) declare
# something moc reads: most targets, the tests above all, have nothing for it, and the automatic step costs
# a process and a scan of every source on each build. Resources (.qrc) are compiled on their own, without
# the precompiled header: the generated source is data and needs no header, and loading the header would
# cost more than compiling it.
function(_catastif_moc_and_resources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(automoc ${target} AUTOMOC)
  set(needs_moc FALSE)
  set(resources)
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${dir}/${src}")
    endif()
    if(src MATCHES "\\.qrc$")
      list(APPEND resources "${src}")
      continue()
    endif()
    if(needs_moc OR NOT automoc OR NOT src MATCHES "\\.(h|hpp|cpp|cc|cxx)$")
      continue()
    endif()
    string(REGEX REPLACE "\\.[^.]*$" "" base "${src}")
    foreach(file IN ITEMS "${src}" "${base}.h" "${base}_p.h")
      if(EXISTS "${file}")
        file(STRINGS "${file}" hits LIMIT_COUNT 1
          REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include +[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
        if(hits)
          set(needs_moc TRUE)
          break()
        endif()
      endif()
    endforeach()
  endforeach()
  if(automoc AND NOT needs_moc)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  endif()
  if(resources)
    set_source_files_properties(${resources} PROPERTIES SKIP_AUTORCC ON)
    qt_add_resources(compiled ${resources})
    set_source_files_properties(${compiled} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${target} PRIVATE ${compiled})
  endif()
endfunction()

# Every target of the project's own code calls this (the helpers below do it for theirs).
function(catastif_warnings target)
  _catastif_own_code(${target} catastif_pch)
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
  _catastif_own_code(${name} catastif_pch_test)
  target_compile_options(${name} PRIVATE ${CATASTIF_TEST_OPTIMIZE})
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
  file(GLOB subdirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS subdirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
