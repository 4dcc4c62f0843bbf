/*
 * Looks the key up in the locale table on every call, so no text is cached here.
 */
#include "app/Loc.h"

#include "app/view/locale/Globals.h"

namespace kwibo {

std::string Loc(std::string_view token)
{
    const auto& table = Globals::LocData();
    const auto it = table.find(std::string(token));
    if (it == table.end()) {
        return "[" + std::string(token) + "]";
    }
    return it->second;
}

} // namespace kwibo
