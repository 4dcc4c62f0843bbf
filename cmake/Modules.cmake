# Shared compile options: warnings and, on request, the sanitizers.
add_library(kwibo_options INTERFACE)
target_compile_options(kwibo_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(KWIBO_WERROR)
  target_compile_options(kwibo_options INTERFACE -Werror)
endif()
# The fuzz targets need the sanitizers too, so a fuzz tree is a sanitizer
# tree as well: one clang tree runs the suite and replays the corpora.
if(KWIBO_SANITIZE OR KWIBO_FUZZ)
  target_compile_options(kwibo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(kwibo_options INTERFACE -fsanitize=address,undefined)
endif()
if(KWIBO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KWIBO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # Every module carries the fuzzer's coverage hooks; only the fuzz targets
  # link libFuzzer itself, the other programs get the sanitizers' no-op hooks.
  target_compile_options(kwibo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
target_include_directories(kwibo_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)

# kwibo_platform_module(NAME [PUBLIC dep...] [PRIVATE dep...])
# One static library, kwibo_platform_NAME, from every .cpp of the calling
# folder (an interface library when the module is headers only). A dep is
# another platform module (its folder name) or an outside target (a name
# with "::"). It is PUBLIC when a header of the module includes it, else
# PRIVATE; tools/check_deps.py compares both lists with the includes.
function(kwibo_platform_module name)
  cmake_parse_arguments(M "" "" "PUBLIC;PRIVATE" ${ARGN})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kwibo_platform_module(${name}): ${M_UNPARSED_ARGUMENTS} is neither PUBLIC nor PRIVATE")
  endif()
  set(target kwibo_platform_${name})
  foreach(visibility IN ITEMS PUBLIC PRIVATE)
    set(${visibility}_targets)
    foreach(dep IN LISTS M_${visibility})
      if(dep MATCHES "::")
        list(APPEND ${visibility}_targets ${dep})
      else()
        list(APPEND ${visibility}_targets kwibo_platform_${dep})
      endif()
    endforeach()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC kwibo_options ${PUBLIC_targets} PRIVATE ${PRIVATE_targets})
  else()
    if(M_PRIVATE)
      message(FATAL_ERROR "kwibo_platform_module(${name}): a module of headers only has no PRIVATE dependencies")
    endif()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE kwibo_options ${PUBLIC_targets})
  endif()
  # Checked once every module exists (src/platform/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY KWIBO_PLATFORM_DEPENDENCY_TARGETS ${PUBLIC_targets} ${PRIVATE_targets})
endfunction()

# kwibo_app_layer(NAME SOURCES entry... [PUBLIC target...] [PRIVATE target...])
# One static library, kwibo_app_NAME, for one layer of the app. An entry of
# SOURCES is a folder below src/app ending in "/" (all its files, not those
# of its subfolders) or one class (folder/Class, or Class at the top: its .h
# and .cpp), for folders whose classes belong to different layers. A target
# is another layer (kwibo_app_...), a platform module (kwibo_platform_...) or
# an outside target; PUBLIC when a header of the layer includes it, else
# PRIVATE. tools/check_deps.py compares both lists with the includes and
# keeps every layer on those before it in KWIBO_APP_LAYERS.
function(kwibo_app_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kwibo_app_layer(${name}): ${L_UNPARSED_ARGUMENTS} is neither SOURCES, PUBLIC nor PRIVATE")
  endif()
  set(sources)
  foreach(entry IN LISTS L_SOURCES)
    if(entry MATCHES "/$")
      if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
        message(FATAL_ERROR "kwibo_app_layer(${name}): no folder ${entry}")
      endif()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}*.cpp)
      list(APPEND sources ${found})
    elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}.cpp)
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${entry}.cpp)
    endif()
  endforeach()
  set(target kwibo_app_${name})
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC kwibo_options ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  # Checked once every layer exists (src/app/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY KWIBO_APP_LAYER_SOURCES ${sources})
endfunction()

# kwibo_test(NAME LINK target... [SOURCES file...] [WRAPPER script])
# One GoogleTest executable, registered with CTest test by test; every one
# runs on SDL's headless drivers (tests/TestEnvironment.cpp) unless its
# environment says otherwise. With WRAPPER the executable is one CTest test,
# run as `script executable` (e.g. under a virtual X server of its own).
function(kwibo_test name)
  cmake_parse_arguments(T "" "WRAPPER" "LINK;SOURCES" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    message(FATAL_ERROR "kwibo_test(${name}): no test sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_executable(test_${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
  # SDL_image makes and reads the tests' image fixtures; the app never links it.
  target_link_libraries(test_${name} PRIVATE ${T_LINK} kwibo_options GTest::gtest GTest::gmock GTest::gtest_main
                                              PkgConfig::SDL2_IMAGE)
  target_compile_definitions(test_${name} PRIVATE KWIBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  KWIBO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_WRAPPER)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:test_${name}>)
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
