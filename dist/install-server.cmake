# Installs the server's systemd unit and settings for the prefix being installed to: under /usr (a package) the
# settings go to /etc, as GNUInstallDirs places them, elsewhere to the prefix's etc/; the unit names the binary
# and the settings where they are installed.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconfdir /etc)
else()
  set(sysconfdir ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(GRUMBO_SERVER_BINARY ${CMAKE_INSTALL_PREFIX}/${grumbo_server_sbindir}/grumbo-server)
set(GRUMBO_SERVER_SETTINGS ${sysconfdir}/default/grumbo-server)
configure_file(${grumbo_dist_source}/grumbo-server.service.in ${grumbo_dist_binary}/grumbo-server.service @ONLY)
file(INSTALL ${grumbo_dist_binary}/grumbo-server.service DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
file(INSTALL ${grumbo_dist_source}/grumbo-server.default DESTINATION ${sysconfdir}/default RENAME grumbo-server)
