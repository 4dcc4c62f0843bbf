#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::demo {

// Every coupon the demo server accepted, in arrival order: kept in memory
// and, when a file is given, appended to it as one JSON object per line
// (written and flushed as each coupon arrives, so a reader can follow the
// file). Safe to use from the server's threads.
class CouponLog {
public:
    struct Coupon {
        // When the server took it, UTC, "2024-05-01T18:30:00Z".
        std::string receivedAt;
        int childID = 0;
        std::string firstname;
        std::string themeID;
        std::string message;
        std::string rewardText;
    };

    // In memory only.
    CouponLog() = default;
    // Appends to `file` (made when missing); throws when it cannot be opened.
    explicit CouponLog(const std::filesystem::path& file);
    CouponLog(const CouponLog&) = delete;
    CouponLog& operator=(const CouponLog&) = delete;
    ~CouponLog();

    // Stamps the time unless set; false when the line could not be written
    // to the file (the coupon is then not kept either).
    bool record(Coupon coupon);
    std::vector<Coupon> coupons() const;
    // The coupons as a JSON array of the objects the file holds.
    nlohmann::ordered_json allAsJson() const;

    static nlohmann::ordered_json toJson(const Coupon& coupon);
    static std::string now();

private:
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::filesystem::path file_;
    std::vector<Coupon> coupons_;
};

} // namespace kwibo::demo
