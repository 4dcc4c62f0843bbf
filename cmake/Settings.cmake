# Build settings: everything the app would otherwise have to read at run time.
# Each is a cache variable, so a release build overrides it at configure time.
set(KWIBO_APP_VERSION "1.0.0" CACHE STRING "The app's version number")

set(KWIBO_SETTINGS_HEADER ${PROJECT_BINARY_DIR}/generated/BuildSettings.h)
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in ${KWIBO_SETTINGS_HEADER} @ONLY)
