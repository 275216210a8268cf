target_link_libraries(desktop_bench PRIVATE engine game)
target_compile_definitions(desktop_bench PRIVATE GRUMBO_ASSET_DIR="${GRUMBO_ASSET_DIR}")
