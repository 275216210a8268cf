target_link_libraries(engine_tests PRIVATE engine)
# The HTTP client tests talk to a real local server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(engine_tests PRIVATE PkgConfig::HTTPLIB)
# The region decoder is checked against PNG files written through libpng.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(engine_tests PRIVATE PkgConfig::LIBPNG)
