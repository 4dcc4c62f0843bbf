/*
 * Holds one shared version-check answer that each set replaces whole.
 */
#pragma once

#include "app/model/versioncheck/VersionCheckVO.h"
#include "platform/framework/Actor.h"

#include <memory>
#include <utility>

namespace kwibo {

// The last successful version-check answer.
class VersionCheckModel : public platform::Actor {
public:
    // Null until the first set. The reference shows later replacements, so copy the pointer to
    // keep one answer.
    const std::shared_ptr<VersionCheckVO>& versionCheck() const { return _versionCheck; }
    void setVersionCheck(std::shared_ptr<VersionCheckVO> versionCheck) { _versionCheck = std::move(versionCheck); }

private:
    std::shared_ptr<VersionCheckVO> _versionCheck;
};

} // namespace kwibo
