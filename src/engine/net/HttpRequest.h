#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One file of a multipart form.
struct HttpFilePart {
    std::string field;
    std::string fileName;
    std::string mimeType; // empty: application/octet-stream
    Bytes data;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Form fields in order. A GET appends them to the address as its query; any other method sends them as the
    // body: multipart/form-data when a file part exists, else application/x-www-form-urlencoded.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<HttpFilePart> files; // sent after the fields
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 0;        // whole transfer; 0 = none
    double connectTimeoutSeconds = 0; // name lookup and connect; 0 = libcurl's own
    // A larger answer ends the transfer as `TooLarge` and keeps nothing, so memory stays bounded; 0 = no limit.
    std::size_t maxBodyBytes = DefaultMaxBodyBytes;
    bool httpsOnly = false; // refuse plain http, for the address and for every redirect
    // A PEM file of authorities trusted besides the system's (a backend with an authority of its own); its
    // certificates are checked all the same. A file without a certificate fails the transfer.
    std::string extraCaFile;

    static constexpr std::size_t DefaultMaxBodyBytes = std::size_t{64} << 20;
};

} // namespace engine
