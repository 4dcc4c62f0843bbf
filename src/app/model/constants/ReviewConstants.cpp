/*
 * Sets the two store page addresses from the build macros of AppSettings.h.
 */
#include "app/model/constants/ReviewConstants.h"

#include "app/AppSettings.h"

namespace kwibo {

const char* const ReviewConstants::REVIEW_GOOGLE = KWIBO_REVIEW_GOOGLE;
const char* const ReviewConstants::REVIEW_APPLE = KWIBO_REVIEW_APPLE;

} // namespace kwibo
