target_link_libraries(board_bench PRIVATE game)
