#include "UserFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brelvo {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Writes the file's content to the disk, so that the name given to it next never holds less.
bool Flush(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

}  // namespace

std::string UserFolder::Path() {
    std::string data = Variable("XDG_DATA_HOME");
    // Relative paths are invalid there and to be ignored.
    if (data.empty() || data.front() != '/') {
        data = Variable("HOME") + "/.local/share";
    }
    return data + "/brelvo";
}

void UserFolder::Prepare(const std::string& folder, const std::string& sample) {
    const std::filesystem::path temp = std::filesystem::path(folder) / "temp";
    std::filesystem::create_directories(temp);
    const std::filesystem::path target = temp / "_temp.atr";
    std::error_code error;
    if (sample.empty() || std::filesystem::exists(std::filesystem::symlink_status(target, error)) ||
        !std::filesystem::is_regular_file(sample, error)) {
        return;
    }
    // A copy under a name of this start's own, flushed, then given the name only where nothing
    // stands under it: a second start at the same moment, or the user's file, keeps its own.
    const std::filesystem::path copy = temp / (".brelvo-sample-" + std::to_string(::getpid()));
    if (std::filesystem::copy_file(sample, copy, std::filesystem::copy_options::overwrite_existing, error) &&
        Flush(copy)) {
        std::filesystem::create_hard_link(copy, target, error);
        // A file system without hard links: the name is taken by a rename, if still free.
        if (error && error != std::errc::file_exists && !std::filesystem::exists(target, error)) {
            std::filesystem::rename(copy, target, error);
        }
    }
    std::filesystem::remove(copy, error);
}

}  // namespace brelvo
