# In a cross build the tests run under CMAKE_CROSSCOMPILING_EMULATOR. There
# every test gets a time limit, so that a hung emulated program fails its test
# instead of holding up the run, and what the guest needs to find its locale;
# native builds are left as they are.
#   gtest_discover_tests(target ... ${ZARN_EMULATED_GTEST_OPTIONS})
#   cmake_language(DEFER CALL zarn_set_up_emulated_tests)  in each test folder
set(ZARN_EMULATED_TEST_TIMEOUT 600 CACHE STRING "Seconds an emulated test may run")
set(ZARN_EMULATED_TEST_ENVIRONMENT)

# A big-endian guest cannot read the host's locale archive, which is in the
# host's byte order, so the locale that the tests switch to is compiled for it.
if(CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(locales ${CMAKE_BINARY_DIR}/big-endian-locales)
  if(NOT EXISTS ${locales}/pt_BR.UTF-8)
    file(MAKE_DIRECTORY ${locales})
    execute_process(COMMAND localedef --big-endian -i pt_BR -f UTF-8 ${locales}/pt_BR.UTF-8
                    OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(EXISTS ${locales}/pt_BR.UTF-8)
    set(ZARN_EMULATED_TEST_ENVIRONMENT LOCPATH=${locales})
  else()
    message(STATUS "No big-endian pt_BR.UTF-8 (package locales): its tests will be skipped")
  endif()
endif()

set(ZARN_EMULATED_GTEST_OPTIONS)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(ZARN_EMULATED_GTEST_OPTIONS DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${ZARN_EMULATED_TEST_TIMEOUT})
  if(ZARN_EMULATED_TEST_ENVIRONMENT)
    list(APPEND ZARN_EMULATED_GTEST_OPTIONS ENVIRONMENT ${ZARN_EMULATED_TEST_ENVIRONMENT})
  endif()
endif()

# Gives every test that the calling folder added with add_test() the limit
# and the environment above, keeping the environment each test has.
function(zarn_set_up_emulated_tests)
  get_directory_property(tests TESTS)
  if(CMAKE_CROSSCOMPILING_EMULATOR AND tests)
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${ZARN_EMULATED_TEST_TIMEOUT})
    if(ZARN_EMULATED_TEST_ENVIRONMENT)
      set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${ZARN_EMULATED_TEST_ENVIRONMENT})
    endif()
  endif()
endfunction()
