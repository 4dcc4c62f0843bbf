#pragma once

namespace kwibo {

// Screen metrics fixed once at start-up, and the push service's per-market
// settings. Until start-up writes them the metrics describe the 320 x 480
// design screen itself, so layout code run early (tests, tools) scales by 1.
class Constants {
public:
    static int stageWidth() { return _stageWidth; }
    static void setStageWidth(int value) { _stageWidth = value; }
    static int stageHeight() { return _stageHeight; }
    static void setStageHeight(int value) { _stageHeight = value; }
    static double stageScaleFactor() { return _stageScaleFactor; }
    static void setStageScaleFactor(double value) { _stageScaleFactor = value; }
    static double contentScaleFactor() { return _contentScaleFactor; }
    static void setContentScaleFactor(double value) { _contentScaleFactor = value; }
    static double extraScreenWidth() { return _extraScreenWidth; }
    static void setExtraScreenWidth(double value) { _extraScreenWidth = value; }
    static double extraScreenHeight() { return _extraScreenHeight; }
    static void setExtraScreenHeight(double value) { _extraScreenHeight = value; }

    static constexpr const char* PARSE_CHANNEL_PREFIX = "user_";

    // Build settings (AppSettings.cmake). Market us is also the fallback for
    // any market other than nl and pl; pl has no push service.
    static const char* const PARSE_APPLICATION_ID_PRODUCTION_NL;
    static const char* const PARSE_CLIENT_KEY_PRODUCTION_NL;
    static const char* const PARSE_APPLICATION_ID_PRODUCTION_US;
    static const char* const PARSE_CLIENT_KEY_PRODUCTION_US;
    static constexpr const char* PARSE_APPLICATION_ID_PRODUCTION_PL = "";
    static constexpr const char* PARSE_CLIENT_KEY_PRODUCTION_PL = "";

    // Lifetime of avatar images in the file cache, in seconds.
    static constexpr int DEFAULT_CACHE_TIME = 3600;

private:
    static inline int _stageWidth = 320;
    static inline int _stageHeight = 480;
    static inline double _stageScaleFactor = 1.0;
    static inline double _contentScaleFactor = 1.0;
    static inline double _extraScreenWidth = 0.0;
    static inline double _extraScreenHeight = 0.0;
};

} // namespace kwibo
