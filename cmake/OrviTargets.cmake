# Helpers shared by every library and test folder.

set(ORVI_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
# GCC 12 reports overlapping copies inside std::string that cannot happen (its bug
# 105329) once inlining is aggressive; the warning stays, as a warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORVI_WARNINGS -Wno-error=restrict)
endif()

# orvi_add_library(Name DIRS dir...): a shared library from every source of the
# given folders (relative to the project root), with installable headers. Headers named
# *Qt.h join the library's sources to the window system and are not installed.
function(orvi_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK;PRIVATE_LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvi/${dir}
            FILES_MATCHING PATTERN "*.h"
            PATTERN "*Qt.h" EXCLUDE)
  endforeach()
  add_library(${name} SHARED ${sources})
  add_library(Orvi::${name} ALIAS ${name})
  set_property(GLOBAL APPEND PROPERTY ORVI_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvi>)
  target_compile_options(${name} PRIVATE ${ORVI_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  # A library that uses what it does not link (a higher layer) fails to link. The
  # sanitizer runtimes resolve only in the executable, so those builds leave it out.
  if(NOT ORVI_SANITIZE AND NOT ORVI_LIBFUZZER)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  # Installed, the libraries find each other beside themselves.
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                        INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${name} EXPORT OrviGridTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# orvi_install_program(Target): installs a program into the binary folder, finding the
# libraries from there wherever the prefix is moved (no LD_LIBRARY_PATH needed).
function(orvi_install_program name)
  file(RELATIVE_PATH to_libdir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# orvi_add_test(Name DIRS dir... | FILES file... LINK lib...): one GoogleTest binary for a
# layer, from every source of the folders or from the files given.
function(orvi_add_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;LINK" ${ARGN})
  set(sources ${ARG_FILES})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ORVI_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
endfunction()

function(orvi_install_package)
  include(CMakePackageConfigHelpers)
  install(EXPORT OrviGridTargets NAMESPACE Orvi:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/OrviGrid)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrviGridConfig.cmake.in
    ${PROJECT_BINARY_DIR}/OrviGridConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/OrviGrid)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrviGridConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/OrviGridConfig.cmake ${PROJECT_BINARY_DIR}/OrviGridConfigVersion.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/OrviGrid)
  # For builds without CMake; its paths follow the file wherever the prefix is moved.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/orvigrid.pc.in ${PROJECT_BINARY_DIR}/orvigrid.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/orvigrid.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
