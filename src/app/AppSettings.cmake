# Settings of the build that the app compiles in: the analytics account, the
# push service's keys, the two store links and the markets' websites. The defaults are placeholders
# (all-zero numbers, hosts under ".invalid"); a release build passes the real
# values with -D. Each value is checked here, so a malformed one stops the
# configure instead of failing on a device.

set(KWIBO_GA_ACCOUNT_NUMBER "00000000" CACHE STRING "Analytics account number: 8 digits, shared by the three property ids")

set(KWIBO_PARSE_APPLICATION_ID_NL "PLACEHOLDERAPPLICATIONIDNL00000000000000"
    CACHE STRING "Push service application id, market nl (40 letters and digits)")
set(KWIBO_PARSE_CLIENT_KEY_NL "PLACEHOLDERCLIENTKEYNL000000000000000000"
    CACHE STRING "Push service client key, market nl (40 letters and digits)")
set(KWIBO_PARSE_APPLICATION_ID_US "PLACEHOLDERAPPLICATIONIDUS00000000000000"
    CACHE STRING "Push service application id, market us (40 letters and digits)")
set(KWIBO_PARSE_CLIENT_KEY_US "PLACEHOLDERCLIENTKEYUS000000000000000000"
    CACHE STRING "Push service client key, market us (40 letters and digits)")

set(KWIBO_REVIEW_GOOGLE "https://play.example.invalid/store/apps/details?id=com.example.kwibo.parents"
    CACHE STRING "The app's page in the Android store")
set(KWIBO_REVIEW_APPLE "https://itunes.example.invalid/nl/app/kwibo-parents-example/id000000000?mt=8"
    CACHE STRING "The app's page in the iOS store")

# The websites hold account pages (the lost-password page): HTTPS only.
set(KWIBO_WEBSITE_URL_NL "https://www.nl.kwibo.invalid/" CACHE STRING "Website, market nl (HTTPS, ends in /)")
set(KWIBO_WEBSITE_URL_US "https://www.us.kwibo.invalid/" CACHE STRING "Website, market us (HTTPS, ends in /)")
set(KWIBO_WEBSITE_URL_PL "https://www.pl.kwibo.invalid/" CACHE STRING "Website, market pl (HTTPS, ends in /)")

if(NOT KWIBO_GA_ACCOUNT_NUMBER MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "KWIBO_GA_ACCOUNT_NUMBER must be 8 digits, not \"${KWIBO_GA_ACCOUNT_NUMBER}\"")
endif()
foreach(setting IN ITEMS KWIBO_PARSE_APPLICATION_ID_NL KWIBO_PARSE_CLIENT_KEY_NL KWIBO_PARSE_APPLICATION_ID_US
                         KWIBO_PARSE_CLIENT_KEY_US)
  string(LENGTH "${${setting}}" length)
  if(NOT length EQUAL 40 OR NOT "${${setting}}" MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "${setting} must be 40 letters and digits")
  endif()
endforeach()
if(NOT KWIBO_REVIEW_GOOGLE MATCHES "^https://[A-Za-z0-9.-]+/store/apps/details\\?id=[A-Za-z0-9._]+$")
  message(FATAL_ERROR "KWIBO_REVIEW_GOOGLE must be https://<host>/store/apps/details?id=<app id>")
endif()
if(NOT KWIBO_REVIEW_APPLE MATCHES "^https://[A-Za-z0-9.-]+/nl/app/[A-Za-z0-9._-]+/id[0-9]+\\?mt=8$")
  message(FATAL_ERROR "KWIBO_REVIEW_APPLE must be https://<host>/nl/app/<page name>/id<number>?mt=8")
endif()
foreach(url IN ITEMS KWIBO_WEBSITE_URL_NL KWIBO_WEBSITE_URL_US KWIBO_WEBSITE_URL_PL)
  if(NOT "${${url}}" MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?/([A-Za-z0-9._~%/-]*/)?$")
    message(FATAL_ERROR "${url} must be an HTTPS URL ending in /: \"${${url}}\"")
  endif()
endforeach()

# The values contain no quote or backslash (checked above), so they go into
# C++ string literals as they are.
file(
  CONFIGURE
  OUTPUT ${PROJECT_BINARY_DIR}/generated/app/AppSettings.h
  CONTENT
    "// Generated from src/app/AppSettings.cmake: do not edit.
#pragma once

#define KWIBO_GA_ACCOUNT_NUMBER \"@KWIBO_GA_ACCOUNT_NUMBER@\"
#define KWIBO_PARSE_APPLICATION_ID_NL \"@KWIBO_PARSE_APPLICATION_ID_NL@\"
#define KWIBO_PARSE_CLIENT_KEY_NL \"@KWIBO_PARSE_CLIENT_KEY_NL@\"
#define KWIBO_PARSE_APPLICATION_ID_US \"@KWIBO_PARSE_APPLICATION_ID_US@\"
#define KWIBO_PARSE_CLIENT_KEY_US \"@KWIBO_PARSE_CLIENT_KEY_US@\"
#define KWIBO_REVIEW_GOOGLE \"@KWIBO_REVIEW_GOOGLE@\"
#define KWIBO_REVIEW_APPLE \"@KWIBO_REVIEW_APPLE@\"
#define KWIBO_WEBSITE_URL_NL \"@KWIBO_WEBSITE_URL_NL@\"
#define KWIBO_WEBSITE_URL_US \"@KWIBO_WEBSITE_URL_US@\"
#define KWIBO_WEBSITE_URL_PL \"@KWIBO_WEBSITE_URL_PL@\"
"
  @ONLY)
