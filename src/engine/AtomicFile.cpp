// Whole-or-nothing file writes through POSIX calls: write, fsync, rename, fsync of the folder.

#include "AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zalvek {

namespace {

// A hidden name in the same folder: a dot, the file's name and the suffix.
std::filesystem::path hiddenBeside(const std::filesystem::path& folder, const std::filesystem::path& file,
                                   const std::string& suffix) {
    std::string name(1, '.');
    name += file.filename().string();
    name += suffix;
    return folder / name;
}

[[noreturn]] void fail(const std::filesystem::path& path, int error) {
    throw std::runtime_error("Datei nicht geschrieben: " + path.string() + " (" + std::strerror(error) + ")");
}

// Closes the descriptor when it goes, unless it was closed on purpose.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

void writeAll(int fd, std::string_view text, const std::filesystem::path& path) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, errno);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncFolder(const std::filesystem::path& folder) {
    Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY)};
    if (directory.fd >= 0) {
        ::fsync(directory.fd);
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::optional<std::filesystem::path>& backup) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // One temporary name per process, so two programs saving into one folder never share one.
    std::string suffix = std::to_string(::getpid());
    suffix.insert(suffix.begin(), '.');
    suffix.append(".tmp");
    const std::filesystem::path temporary = hiddenBeside(folder, path, suffix);
    {
        Descriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) {
            fail(path, errno);
        }
        try {
            writeAll(file.fd, text, path);
            if (::fsync(file.fd) != 0) {
                fail(path, errno);
            }
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        const int closed = ::close(file.fd);
        file.fd = -1;
        if (closed != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(path, error);
        }
    }
    if (backup) {
        // The old file gets a second name first, so that `path` itself is never missing.
        const std::filesystem::path link = hiddenBeside(folder, *backup, ".tmp");
        ::unlink(link.c_str());
        if (::link(path.c_str(), link.c_str()) == 0) {
            if (::rename(link.c_str(), backup->c_str()) != 0) {
                ::unlink(link.c_str());
            }
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(path, error);
    }
    syncFolder(folder);
}

}  // namespace zalvek
