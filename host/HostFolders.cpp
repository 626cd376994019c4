/*
 * Tests the game's folders by trying them out: it looks for a few known files in one and creates a
 * small file in the other. Problems come back as return values with a reason or a list, using the
 * non-throwing filesystem calls.
 */
#include "HostFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

const std::vector<std::string>& packageMarkerFiles() {
    // The galaxy, both languages and the parameters: the first loads of the start-up.
    static const std::vector<std::string> files = {"Maps/galaxy", "Lang/lang.en", "Lang/lang.zh", "param.xml"};
    return files;
}

std::vector<std::string> missingPackageFiles(const std::string& dir) {
    std::vector<std::string> missing;
    for (const std::string& f : packageMarkerFiles()) {
        std::error_code ec;
        // A folder of that name, or a path that cannot be examined, counts as missing too.
        if (!fs::is_regular_file(fs::path(dir) / f, ec)) missing.push_back(f);
    }
    return missing;
}

bool canWriteIn(const std::string& dir, std::string& why) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        if (!fs::is_directory(dir, ec)) {
            why = "not a folder";
            return false;
        }
    }
    // A folder can exist and still refuse files (permissions, a read-only mount).
    std::string probe = (fs::path(dir) / (".write-check-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Opening alone proves too little: a full disk can accept a new file and refuse its data. The
    // reason is saved before close and unlink can change errno.
    bool ok = ::write(fd, "w", 1) == 1;
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

} // namespace host
