#include "ReplacementFile.h"

#include <cstdio>

#include "FilePath.h"

namespace brelvo {

namespace {

// Room for the dot and the suffix within the 255 bytes most file systems allow a name.
constexpr std::size_t kLongestKeptName = 200;

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

}  // namespace

std::string ReplacementFile::TemporaryName(const std::string& path, const char* suffix) {
    const std::size_t nameStart = FilePath::NameStart(path);
    std::string name = path.substr(nameStart);
    if (name.size() > kLongestKeptName) {
        // A long name is cut, not at a UTF-8 character's middle, and told apart by its hash.
        std::size_t cut = kLongestKeptName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        char hash[16];
        std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(Fnv1a(name)));
        name = name.substr(0, cut) + hash;
    }
    return path.substr(0, nameStart) + "." + name + "~brelvo." + suffix;
}

}  // namespace brelvo
