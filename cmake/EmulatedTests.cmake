# In a cross build the tests run under CMAKE_CROSSCOMPILING_EMULATOR. There
# every test gets a time limit, so that a hung emulated program fails its test
# instead of holding up the run; native builds are left as they are.
#   gtest_discover_tests(target ... ${ZARN_EMULATED_GTEST_LIMITS})
#   cmake_language(DEFER CALL zarn_limit_emulated_tests)  in each test folder
set(ZARN_EMULATED_TEST_TIMEOUT 600 CACHE STRING "Seconds an emulated test may run")
set(ZARN_EMULATED_GTEST_LIMITS)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(ZARN_EMULATED_GTEST_LIMITS
      DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${ZARN_EMULATED_TEST_TIMEOUT})
endif()

# Gives every test that the calling folder added with add_test() the limit.
function(zarn_limit_emulated_tests)
  get_directory_property(tests TESTS)
  if(CMAKE_CROSSCOMPILING_EMULATOR AND tests)
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${ZARN_EMULATED_TEST_TIMEOUT})
  endif()
endfunction()
