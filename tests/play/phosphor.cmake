# Reduce flicker's fade, a rule of the play layer's that needs nothing but itself.
add_executable(tavik_phosphor_tests ${CMAKE_CURRENT_LIST_DIR}/phosphor_test.cpp)
target_link_libraries(tavik_phosphor_tests PRIVATE tavik_phosphor GTest::gtest_main)
gtest_discover_tests(tavik_phosphor_tests)
