target_link_libraries(server_bench PRIVATE grumbo_server_lib)
# The scale cases run the real server binary as separate processes on a throwaway PostgreSQL cluster.
add_dependencies(server_bench grumbo-server)
target_compile_definitions(server_bench PRIVATE GRUMBO_SERVER_BIN="$<TARGET_FILE:grumbo-server>"
                                                GRUMBO_PG_CLUSTER="${PROJECT_SOURCE_DIR}/tests/server/pg-cluster")
