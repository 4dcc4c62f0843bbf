#pragma once

namespace kwibo {

// The app's pages in the two stores, the same in every market (build
// settings, AppSettings.cmake).
class ReviewConstants {
public:
    static const char* const REVIEW_GOOGLE;
    static const char* const REVIEW_APPLE;
};

} // namespace kwibo
