/*
 * Fills the push service's nl and us settings from the build macros of AppSettings.h; the pl pair
 * gets its values in the class.
 */
#include "app/model/constants/Constants.h"

#include "app/AppSettings.h"

namespace kwibo {

const char* const Constants::PARSE_APPLICATION_ID_PRODUCTION_NL = KWIBO_PARSE_APPLICATION_ID_NL;
const char* const Constants::PARSE_CLIENT_KEY_PRODUCTION_NL = KWIBO_PARSE_CLIENT_KEY_NL;
const char* const Constants::PARSE_APPLICATION_ID_PRODUCTION_US = KWIBO_PARSE_APPLICATION_ID_US;
const char* const Constants::PARSE_CLIENT_KEY_PRODUCTION_US = KWIBO_PARSE_CLIENT_KEY_US;

} // namespace kwibo
