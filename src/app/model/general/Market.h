#pragma once

#include <string>
#include <string_view>

namespace kwibo {

// The market the app runs in: "nl", "us" or "pl".
class Market {
public:
    // Exactly one of the three codes, case included.
    static bool isMarket(std::string_view code);

    // The market of this start: the stored "COUNTRY", else the device's
    // origin country (default "us"); anything but a market code becomes
    // "us". The result is stored again, at every start.
    static std::string establish();
};

} // namespace kwibo
