#include "app/model/constants/GAConstants.h"

#include "app/AppSettings.h"

namespace kwibo {

// The account number is a build setting; the property suffixes are fixed.
const char* const GAConstants::SESSION_KEY_PRODUCTION_NL = "UA-" KWIBO_GA_ACCOUNT_NUMBER "-1";
const char* const GAConstants::SESSION_KEY_PRODUCTION_US = "UA-" KWIBO_GA_ACCOUNT_NUMBER "-3";
const char* const GAConstants::SESSION_KEY_PRODUCTION_PL = "UA-" KWIBO_GA_ACCOUNT_NUMBER "-6";

} // namespace kwibo
