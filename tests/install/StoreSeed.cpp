// Writes KEY=VALUE texts into the app's encrypted store in the storage
// directory ($XDG_DATA_HOME/kwibo), as the app itself stores a remembered
// login, so an installed app can be started already logged in.
#include "platform/store/EncryptedStore.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    auto store = kwibo::platform::EncryptedStore::openDefault();
    if (!store || !store->isPersistent()) {
        std::fputs("store_seed: the store cannot be opened on disk\n", stderr);
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        const auto equals = arg.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            std::fprintf(stderr, "store_seed: expected KEY=VALUE, got \"%s\"\n", argv[i]);
            return 2;
        }
        if (!store->setItem(arg.substr(0, equals), arg.substr(equals + 1))) {
            std::fprintf(stderr, "store_seed: cannot store %.*s\n", static_cast<int>(equals), argv[i]);
            return 1;
        }
    }
    return 0;
}
