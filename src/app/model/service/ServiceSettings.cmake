# Hosts of the web API and of the avatar images per market, and the native
# extensions' identifiers: settings of the build. The defaults are
# placeholders under the reserved .invalid domain, so a build that was not
# given the real hosts can never reach anybody's server; a release build
# sets them at configure time (-DKWIBO_API_URL_NL=https://.../).
set(KWIBO_API_URL_NL "https://api.nl.kwibo.invalid/" CACHE STRING "Web API base URL, market nl (HTTPS, ends in /)")
set(KWIBO_API_URL_US "https://api.us.kwibo.invalid/" CACHE STRING "Web API base URL, market us (HTTPS, ends in /)")
set(KWIBO_API_URL_PL "https://api.pl.kwibo.invalid/" CACHE STRING "Web API base URL, market pl (HTTPS, ends in /)")
set(KWIBO_API_AVATAR_URL_NL "http://static.nl.kwibo.invalid/avatar/{0}/{1}" CACHE STRING "Avatar URL template, market nl")
set(KWIBO_API_AVATAR_URL_US "http://static.us.kwibo.invalid/avatar/{0}/{1}" CACHE STRING "Avatar URL template, market us")
set(KWIBO_API_AVATAR_URL_PL "http://static.pl.kwibo.invalid/avatar/{0}/{1}" CACHE STRING "Avatar URL template, market pl")
set(KWIBO_TAVO_UTILS_EXTENSION_ID "com.kwibo.extensions.tavoutils" CACHE STRING "Device utilities extension id")
set(KWIBO_PUSH_EXTENSION_ID "com.kwibo.extensions.pushnotification" CACHE STRING "Push notification extension id")

foreach(url KWIBO_API_URL_NL KWIBO_API_URL_US KWIBO_API_URL_PL)
  if(NOT ${url} MATCHES "^https://.+/$")
    message(FATAL_ERROR "${url} must be an HTTPS URL ending in /: ${${url}}")
  endif()
endforeach()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/app/model/service/ServiceSettings.h @ONLY CONTENT [=[
#pragma once
// Generated from ServiceSettings.cmake; edit the cache variables instead.
#define KWIBO_SETTING_API_URL_NL "@KWIBO_API_URL_NL@"
#define KWIBO_SETTING_API_URL_US "@KWIBO_API_URL_US@"
#define KWIBO_SETTING_API_URL_PL "@KWIBO_API_URL_PL@"
#define KWIBO_SETTING_API_AVATAR_URL_NL "@KWIBO_API_AVATAR_URL_NL@"
#define KWIBO_SETTING_API_AVATAR_URL_US "@KWIBO_API_AVATAR_URL_US@"
#define KWIBO_SETTING_API_AVATAR_URL_PL "@KWIBO_API_AVATAR_URL_PL@"
#define KWIBO_SETTING_TAVO_UTILS_EXTENSION_ID "@KWIBO_TAVO_UTILS_EXTENSION_ID@"
#define KWIBO_SETTING_PUSH_EXTENSION_ID "@KWIBO_PUSH_EXTENSION_ID@"
]=])
