# server_tests link the server library and run the real binary for the operator commands; cpp-httplib is their client.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(server_tests PRIVATE grumbo_server_lib PkgConfig::HTTPLIB)
add_dependencies(server_tests grumbo-server)
target_compile_definitions(server_tests PRIVATE GRUMBO_SERVER_BIN="$<TARGET_FILE:grumbo-server>")
