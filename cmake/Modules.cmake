# Shared compile options: warnings and, on request, the sanitizers.
add_library(kwibo_options INTERFACE)
target_compile_options(kwibo_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(KWIBO_WERROR)
  target_compile_options(kwibo_options INTERFACE -Werror)
endif()
if(KWIBO_SANITIZE)
  target_compile_options(kwibo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(kwibo_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(kwibo_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)

# kwibo_platform_module(NAME [DEPS module...] [LIBS target...])
# One static library per folder of src/platform, from every .cpp in it. DEPS
# names other platform modules (without prefix), LIBS outside targets.
function(kwibo_platform_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  set(target kwibo_platform_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(deps)
  foreach(dep IN LISTS M_DEPS)
    list(APPEND deps kwibo_platform_${dep})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC kwibo_options ${deps} ${M_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE kwibo_options ${deps} ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY KWIBO_PLATFORM_MODULES ${target})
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
    return()
  endif()
  add_executable(test_${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
  target_link_libraries(test_${name} PRIVATE ${T_LINK} kwibo_options GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE KWIBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  KWIBO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_WRAPPER)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:test_${name}>)
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
