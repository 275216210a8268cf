if(TARGET game)
  target_link_libraries(game_tests PRIVATE game)
endif()
