include(GNUInstallDirs)
install(TARGETS Orvanti RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry and the MIME type of ".ovx" documents, so that file managers open them with the program
# (run update-desktop-database and update-mime-database on the installed folders when installing by hand).
install(FILES ${CMAKE_SOURCE_DIR}/Resources/desktop/org.orvanti.Orvanti.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/Resources/desktop/org.orvanti.Orvanti.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
