#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

// The market the app runs in: "nl", "us" or "pl".
class Market {
public:
    // Exactly one of the three codes, case included.
    static bool isMarket(std::string_view code);

    // The market of this start: the "COUNTRY" stored in `store`, else the device's
    // origin country (default "us"); anything but a market code becomes
    // "us". The result is stored again, at every start. The device is
    // reached through its extension, a layer above this one, so the entry
    // class hands the question in; it is asked only when nothing is stored.
    static std::string establish(platform::EncryptedStore& store, const std::function<std::string()>& originCountry);
};

} // namespace kwibo
