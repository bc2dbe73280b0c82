# GoogleTest for the processor being built for: the installed package
# (libgtest-dev, libgtest-dev:arm64, ...) when there is one, else built from
# Debian's processor-independent sources (package googletest), which is what a
# cross build usually has. Only the targets that link it build it.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(sources /usr/src/googletest)
  if(NOT EXISTS ${sources}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest for ${CMAKE_SYSTEM_PROCESSOR} is neither installed nor "
                        "available as sources in ${sources} (Debian package googletest).")
  endif()
  message(STATUS "GoogleTest for ${CMAKE_SYSTEM_PROCESSOR}: built from ${sources}")
  set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock with GoogleTest")
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the project")
  add_subdirectory(${sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # It only drives the tests: without optimisation and debug information it
  # builds in a third of the time, the longest step of a cross build.
  target_compile_options(gtest PRIVATE -O0 -g0)
endif()
