# What `cmake --install` lays out. Only the app and what it loads at run
# time: the tests, tools and benchmarks stay in the build tree.
install(TARGETS kwibo RUNTIME DESTINATION ${KWIBO_INSTALL_BINDIR})
install(TARGETS kwibo_webkit LIBRARY DESTINATION ${KWIBO_INSTALL_LIBDIR})
# The whole application tree: assets, locales, fonts, particles, splash.
install(DIRECTORY ${KWIBO_APP_TREE}/ DESTINATION ${KWIBO_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets-src/desktop/kwibo.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets-src/desktop/kwibo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KWIBO_ICON_PNG} DESTINATION share/icons/hicolor/256x256/apps RENAME kwibo.png)
