target_link_libraries(moves_bench PRIVATE engine game)
target_compile_definitions(moves_bench PRIVATE GRUMBO_ASSET_DIR="${GRUMBO_ASSET_DIR}")
