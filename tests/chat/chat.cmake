# talven-chat: its rooms in process, the program through pipes and a
# pseudo-terminal, and the conversation files kept for the bundled persona.
talven_tests(chat LIBS talven_chat talven_shell_ui talven_training)
foreach(test chat_tst_program chat_tst_like_window)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE TALVEN_CHAT_PROGRAM="$<TARGET_FILE:talven-chat>")
    add_dependencies(${test} talven-chat)
  endif()
endforeach()

file(GLOB checks CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/persona/*.chat)
foreach(check ${checks})
  get_filename_component(name ${check} NAME_WE)
  add_test(NAME persona_check_${name} COMMAND talven-chat --check ${check} --persona ${PROJECT_SOURCE_DIR}/persona)
  set_tests_properties(persona_check_${name} PROPERTIES LABELS sanitize TIMEOUT 120)
endforeach()
