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
# One unit file per destination: installs and packages made at once do not write each other's.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(unit ${grumbo_dist_binary}/units/${destination}/grumbo-server.service)
configure_file(${grumbo_dist_source}/grumbo-server.service.in ${unit} @ONLY)
file(INSTALL ${unit} DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
file(INSTALL ${grumbo_dist_source}/grumbo-server.default DESTINATION ${sysconfdir}/default RENAME grumbo-server)
