/*
 * Takes coupons from several threads, writes each as a JSON line to an optional file and keeps it
 * in memory. The file comes first, so a coupon whose line failed is not listed either. One mutex
 * covers both steps, which keeps the two in the same order.
 */
#include "demo/CouponLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace kwibo::demo {

CouponLog::CouponLog(const std::filesystem::path& file) : file_(file)
{
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open the coupon log " + file.string() + ": " + std::strerror(errno));
    }
}

CouponLog::~CouponLog()
{
    // A log kept in memory only has fd_ at -1 and nothing to close.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string CouponLog::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The ordered JSON type keeps the keys as listed here, so each line of the file has the same
// layout.
nlohmann::ordered_json CouponLog::toJson(const Coupon& coupon)
{
    return {{"receivedAt", coupon.receivedAt}, {"childID", coupon.childID}, {"firstname", coupon.firstname},
            {"themeID", coupon.themeID},       {"message", coupon.message}, {"rewardText", coupon.rewardText}};
}

bool CouponLog::record(Coupon coupon)
{
    if (coupon.receivedAt.empty()) {
        coupon.receivedAt = now();
    }
    // Ill-formed UTF-8 is refused before it gets here; replace keeps a
    // slip from ever throwing.
    const std::string line =
        toJson(coupon).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        // One write per line: with O_APPEND a line is never torn apart by
        // another writer of the same file.
        std::size_t done = 0;
        // A write may take only part of the line, so the loop goes on from where it stopped; an
        // interrupted write is simply tried again.
        while (done < line.size()) {
            const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    coupons_.push_back(std::move(coupon));
    return true;
}

std::vector<CouponLog::Coupon> CouponLog::coupons() const
{
    std::lock_guard lock(mutex_);
    return coupons_;
}

nlohmann::ordered_json CouponLog::allAsJson() const
{
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    // Works on the copy that coupons() makes under the lock. Taking mutex_ here as well would
    // deadlock, as it is not recursive.
    for (const auto& coupon : coupons()) {
        all.push_back(toJson(coupon));
    }
    return all;
}

} // namespace kwibo::demo
