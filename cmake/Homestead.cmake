# Module helpers. Sources are globbed, so adding a file needs no CMake edit.

function(hs_discover_modules)
  set(found "")
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/CMakeLists.txt")
    list(APPEND found ${lists})
  endforeach()
  list(SORT found)
  foreach(f IN LISTS found)
    get_filename_component(dir "${f}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# The checkout's and the build's folders, in a header of their own (included only where needed) rather
# than on every compile line, so the compiler cache serves every checkout of the project.
set(HS_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${HS_GENERATED_DIR}/BuildPaths.h" CONTENT
"#pragma once
#define HS_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\"
#define HS_BINARY_DIR \"${CMAKE_BINARY_DIR}\"
")

# Common settings for every Homestead target.
function(hs_target_defaults target)
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${HS_GENERATED_DIR}")
  target_compile_definitions(${target} PUBLIC
    HS_WHITE_PACK=$<BOOL:${HS_WHITE_PACK}>
    HS_DEV_TOOLS=$<BOOL:${HS_DEV_TOOLS}>)
endfunction()

# Sources compile eight to one translation unit: the test framework, JSON and the engine's headers
# are then parsed and instantiated once a batch instead of once a file (half the compile time).
# Names at file scope (anonymous namespace, static) must therefore be unique within a library
# (tests/modules/check_unity_names.py holds them to that).
option(HS_UNITY_BUILD "Compile each library's and test's sources in batches (unity build)" ON)
function(hs_unity target)
  if(HS_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# hs_library(<name> [RECURSIVE] [DEPS libs...]): a static library of this folder's sources.
function(hs_library name)
  cmake_parse_arguments(A "RECURSIVE" "" "DEPS" ${ARGN})
  if(A_RECURSIVE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    hs_target_defaults(${name})
    hs_unity(${name})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src" "${HS_GENERATED_DIR}")
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# hs_test(<name> [DEPS libs...] [LABELS labels...]): one gtest executable of this folder's *.cpp.
function(hs_test name)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${srcs})
  hs_target_defaults(${name})
  hs_unity(${name})
  # The test bodies only drive the optimised libraries; at -O1 they compile a fifth faster.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  target_link_libraries(${name} PRIVATE ${A_DEPS} eng_testing GTest::gmock GTest::gtest_main)
  set(env "")
  if(HS_SANITIZE MATCHES "thread")
    # Inherited by the server and game processes a test starts.
    set(env ENVIRONMENT "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    TEST_LIST ${name}_TESTS
    PROPERTIES ${env})
  hs_label_discovered_tests(${name}_TESTS ${name} ${A_LABELS})
endfunction()

# hs_label_discovered_tests(<test list variable> labels...): gives every test gtest_discover_tests
# found under that list variable all these labels. Its PROPERTIES flattens a list value (only the
# first label would survive), so the labels are set by a ctest include that runs after discovery.
function(hs_label_discovered_tests list_var)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${list_var}_labels.cmake")
  file(WRITE "${file}"
    "if(${list_var})\n  set_tests_properties(\${${list_var}} PROPERTIES LABELS \"${ARGN}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# hs_bench(<name> [DEPS libs...]): one Google Benchmark executable of this folder's *.cpp.
function(hs_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${srcs})
  hs_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} eng_testing benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY HS_BENCHES ${name})
endfunction()

# Writes every library and program of the project with its folder, the libraries it names and its
# sources, for the module check (tests/modules): one line a target,
# "name<TAB>type<TAB>folder<TAB>dep;dep;...<TAB>source;source;...". Called once, after every module is added.
function(hs_write_module_graph out)
  set(lines "")
  set(pending "${CMAKE_SOURCE_DIR}")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      set(sources "")
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "EXECUTABLE")
        get_target_property(deps ${t} LINK_LIBRARIES)
        get_target_property(sources ${t} SOURCES)
      elseif(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
      else()
        continue()
      endif()
      if(NOT deps)
        set(deps "")
      endif()
      set(relsources "")
      foreach(src IN LISTS sources)
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}")
        file(RELATIVE_PATH r "${CMAKE_SOURCE_DIR}" "${src}")
        list(APPEND relsources "${r}")
      endforeach()
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
      string(APPEND lines "${t}\t${type}\t${rel}\t${deps}\t${relsources}\n")
    endforeach()
  endwhile()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${lines}")
endfunction()
