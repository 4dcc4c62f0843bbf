#pragma once

#include "app/model/account/AccountVO.h"
#include "app/model/children/CategoryVO.h"
#include "app/model/children/ChildVO.h"
#include "app/model/children/ResultVO.h"
#include "app/model/versioncheck/VersionCheckVO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kwibo {

// A parsed reply, or the report of a failed transfer: the payload of every
// _FAILED event.
struct WebServiceResultVO {
    // What a successful call gives: login an account with only its id,
    // version check its answer, children / child details / game-category
    // details their lists; logout and reward nothing.
    using Data = std::variant<std::monostate, std::shared_ptr<AccountVO>, std::shared_ptr<VersionCheckVO>, ChildList,
                              CategoryList, ResultList>;

    // The server's statusCode: 0 success, 2 back to the login screen after
    // the alert; a failed transfer carries 0 too.
    std::int32_t status = 0;
    std::optional<std::string> message;
    Data data;
    // The child that a child details or game-category details reply names.
    // A failure names the child its request asked about (0 for a call about
    // no child), so a screen can tell its own failure from a late one.
    std::int32_t childID = 0;
    // A failed game-category details request: the category it asked about.
    std::int32_t categoryID = 0;

    // The data as one of its kinds, or null when it holds another.
    template <typename T> const T* dataAs() const { return std::get_if<T>(&data); }
};

} // namespace kwibo
