# The second program the robustness tests start: it writes the persona's
# files alongside the test, or until the test kills it. They start the real
# talven3 and school as well.
add_executable(robustness_kill_child ${CMAKE_CURRENT_SOURCE_DIR}/robustness/kill_child.cpp)
target_link_libraries(robustness_kill_child PRIVATE talven_engine talven_training)

# The damage matrix the tst_damaged_* programs share.
add_library(talven_damage_matrix STATIC ${CMAKE_CURRENT_SOURCE_DIR}/robustness/damage_matrix.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/robustness/damage_matrix.h)
target_link_libraries(talven_damage_matrix PUBLIC talven_shell_ui talven_testsupport Qt6::Test)

talven_tests(robustness LIBS talven_shell_ui talven_damage_matrix)

file(GLOB robustness_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/robustness/tst_*.cpp)
foreach(f ${robustness_tests})
  get_filename_component(stem ${f} NAME_WE)
  target_compile_definitions(robustness_${stem} PRIVATE KILL_CHILD="$<TARGET_FILE:robustness_kill_child>"
                             TALVEN3_PROGRAM="$<TARGET_FILE:talven3>" SCHOOL_PROGRAM="$<TARGET_FILE:school>")
  add_dependencies(robustness_${stem} robustness_kill_child talven3 school)
endforeach()
