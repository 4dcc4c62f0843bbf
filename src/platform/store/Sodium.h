#pragma once

namespace kwibo::platform {

class Sodium {
public:
    // Initialises libsodium once for the process; false when it cannot run
    // (then nothing may be encrypted).
    static bool ready();
};

} // namespace kwibo::platform
