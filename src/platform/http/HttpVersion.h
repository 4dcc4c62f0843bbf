#pragma once

namespace kwibo::platform {

// Which HTTP version a request may speak. Any lets curl choose (HTTP/2 over
// TLS where both ends can, whose header names arrive in lower case);
// Http11 keeps the names' case as the server wrote them, for callers that
// match names exactly.
enum class HttpVersion { Any, Http11 };

} // namespace kwibo::platform
