if(TARGET game)
  target_link_libraries(game_tests PRIVATE game)
endif()
# The server-talk tests run the real game server in-process.
target_link_libraries(game_tests PRIVATE grumbo_server_lib)
# The desktop host's command words and script reader.
target_link_libraries(game_tests PRIVATE desktop_host)
# The server-talk tests' misbehaving servers are cpp-httplib ones.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(game_tests PRIVATE PkgConfig::HTTPLIB)
# The stage editor's tests read the committed content files.
target_compile_definitions(game_tests PRIVATE GRUMBO_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
# The editor's difficulty runs the game binary's simulator.
if(TARGET grumbo)
  add_dependencies(game_tests grumbo)
  target_compile_definitions(game_tests PRIVATE GRUMBO_BINARY="$<TARGET_FILE:grumbo>")
endif()
# A saved edit is built and checked by the content tools themselves, as the build and `ctest -R dbcheck` do.
if(TARGET dbgen AND TARGET dbcheck)
  add_dependencies(game_tests dbgen dbcheck)
  target_compile_definitions(game_tests PRIVATE GRUMBO_DBGEN="$<TARGET_FILE:dbgen>"
                                                GRUMBO_DBCHECK="$<TARGET_FILE:dbcheck>")
endif()
