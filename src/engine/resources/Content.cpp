/*
 * Finds data files by bare name anywhere below a root folder and reads them whole. The root is
 * settled on first use, and the tree is scanned on the first lookup. Files created after that scan
 * are found only once Rescan or SetRoot has dropped the index.
 */
#include "engine/resources/Content.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Both stay empty until needed. Index keys are extension, colon and stem, so car.json is under
// ".json:car".
struct ContentState {
    std::optional<std::filesystem::path> root;
    std::optional<std::map<std::string, std::filesystem::path, std::less<>>> index;
};

ContentState content;

std::map<std::string, std::filesystem::path, std::less<>> BuildIndex(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    // With an error code, a missing root ends the walk instead of throwing.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const auto extension = it->path().extension();
        if (it->is_regular_file() && (extension == ".json" || extension == ".txt")) {
            files.push_back(it->path());
        }
    }
    // emplace keeps the first file of a key, so sorting settles duplicates: a/car.json wins over
    // b/car.json in whatever order the file system lists them.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::filesystem::path, std::less<>> index;
    for (const auto& file : files) {
        index.emplace(file.extension().string() + ":" + file.stem().string(), file);
    }
    return index;
}

} // namespace

std::filesystem::path Content::Root() {
    if (!content.root) {
        // A variable that is set but empty counts as unset.
        const char* fromEnvironment = std::getenv("TRELUNE_CONTENT_DIR");
        content.root = fromEnvironment && *fromEnvironment ? fromEnvironment : TRELUNE_DEFAULT_CONTENT_DIR;
    }
    return *content.root;
}

void Content::SetRoot(std::filesystem::path root) {
    content.root = std::move(root);
    // The index holds paths below the old root, so it has to go too.
    content.index.reset();
}

std::optional<std::filesystem::path> Content::FindAsset(std::string_view name) {
    return Find(name, ".json");
}

std::optional<std::filesystem::path> Content::FindText(std::string_view name) {
    return Find(name, ".txt");
}

std::optional<std::filesystem::path> Content::Find(std::string_view name, std::string_view extension) {
    if (!content.index) {
        content.index = BuildIndex(Root());
    }
    auto it = content.index->find(std::string(extension) + ":" + std::string(name));
    if (it == content.index->end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> Content::ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Content::Rescan() {
    content.index.reset();
}

} // namespace engine
