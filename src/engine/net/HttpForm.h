#pragma once

#include "engine/net/HttpRequest.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// An HTML form: text fields and file parts in the order added. Sent as application/x-www-form-urlencoded, or as
// multipart/form-data once a file part exists.
struct HttpForm {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<HttpFilePart> files;

    void AddField(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    void AddBinaryData(std::string field, Bytes data, std::string fileName, std::string mimeType = {}) {
        files.push_back({std::move(field), std::move(fileName), std::move(mimeType), std::move(data)});
    }
};

} // namespace engine
