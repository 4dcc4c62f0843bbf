# Hosts of the web API and of the avatar images per market, and the native
# extensions' identifiers: settings of the build. The defaults are
# placeholders under the reserved .invalid domain, so a build that was not
# given the real hosts can never reach anybody's server; a release build
# sets them at configure time (-DKWIBO_API_URL_NL=https://.../).
set(KWIBO_API_URL_NL "https://api.nl.kwibo.invalid/" CACHE STRING "Web API base URL, market nl (HTTPS, ends in /)")
set(KWIBO_API_URL_US "https://api.us.kwibo.invalid/" CACHE STRING "Web API base URL, market us (HTTPS, ends in /)")
set(KWIBO_API_URL_PL "https://api.pl.kwibo.invalid/" CACHE STRING "Web API base URL, market pl (HTTPS, ends in /)")
foreach(market IN ITEMS nl us pl)
  string(TOUPPER ${market} upper)
  set(setting KWIBO_API_AVATAR_URL_${upper})
  set(placeholder "https://static.${market}.kwibo.invalid/avatar/{0}/{1}")
  set(help "Avatar URL template, market ${market} (HTTPS, ends in /avatar/{0}/{1})")
  # Build trees configured when the placeholders were plain HTTP move on to
  # the HTTPS ones; a real host given as http:// is refused below.
  if(DEFINED CACHE{${setting}} AND "$CACHE{${setting}}" STREQUAL "http://static.${market}.kwibo.invalid/avatar/{0}/{1}")
    set(${setting} "${placeholder}" CACHE STRING "${help}" FORCE)
  endif()
  set(${setting} "${placeholder}" CACHE STRING "${help}")
endforeach()
set(KWIBO_TAVO_UTILS_EXTENSION_ID "com.kwibo.extensions.tavoutils" CACHE STRING "Device utilities extension id")
set(KWIBO_PUSH_EXTENSION_ID "com.kwibo.extensions.pushnotification" CACHE STRING "Push notification extension id")

foreach(url KWIBO_API_URL_NL KWIBO_API_URL_US KWIBO_API_URL_PL)
  if(NOT ${url} MATCHES "^https://.+/$")
    message(FATAL_ERROR "${url} must be an HTTPS URL ending in /: ${${url}}")
  endif()
endforeach()
# Children's pictures go over TLS like the API. The templates end up in C++
# string literals, so quotes and backslashes are refused as well.
foreach(url KWIBO_API_AVATAR_URL_NL KWIBO_API_AVATAR_URL_US KWIBO_API_AVATAR_URL_PL)
  if(NOT ${url} MATCHES "^https://[^/]+/(.*/)?avatar/{0}/{1}$" OR ${url} MATCHES "[\"\\]")
    message(FATAL_ERROR "${url} must be an HTTPS URL ending in /avatar/{0}/{1}: ${${url}}")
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
