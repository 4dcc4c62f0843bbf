# Every outside library comes from Debian's packages (scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The app opens libcurl and SDL_mixer with dlopen on first use, so its
# modules compile against their headers only (tests and tools may still
# link the libraries themselves).
add_library(kwibo_curl_headers INTERFACE)
target_include_directories(kwibo_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
add_library(Kwibo::CurlHeaders ALIAS kwibo_curl_headers)
add_library(kwibo_sdl2_mixer_headers INTERFACE)
target_include_directories(kwibo_sdl2_mixer_headers INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
add_library(Kwibo::SDL2MixerHeaders ALIAS kwibo_sdl2_mixer_headers)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The in-app web view: WebKitGTK hosted in the SDL window's X11 window.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0 x11)
# The harness reads windows back from the X server (the web view's screenshots).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
if(KWIBO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The web view's test under a virtual X server looks at the X11 windows
  # and clicks and types through XTest.
  pkg_check_modules(X11_TEST REQUIRED IMPORTED_TARGET x11 xtst)
endif()
if(KWIBO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
