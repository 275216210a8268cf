if(TARGET game)
  target_link_libraries(game_tests PRIVATE game)
endif()
# The server-talk tests run the real game server in-process.
target_link_libraries(game_tests PRIVATE grumbo_server_lib)
# The desktop host's command words and script reader.
target_link_libraries(game_tests PRIVATE desktop_host)
