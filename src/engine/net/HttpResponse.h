#pragma once

#include "engine/crypto/Bytes.h"

#include <string>

namespace engine {

// Why a transfer did not complete. An HTTP error status is not a transport error: it arrives with `None`.
enum class HttpTransportError { None, Timeout, Ssl, Connection, Cancelled, TooLarge, Other };

struct HttpResponse {
    long statusCode = 0; // the last status read, 0 when none arrived
    Bytes body;
    HttpTransportError error = HttpTransportError::None;
    int curlCode = 0;      // libcurl's result code (65 = a body that had to be sent again could not be rewound)
    std::string errorText; // "Curl error <code>: <libcurl's text>", empty on success

    std::string Text() const { return ToString(body); }
    // The transfer completed and the server answered with a 2xx status.
    bool Ok() const { return error == HttpTransportError::None && statusCode >= 200 && statusCode < 300; }
};

} // namespace engine
