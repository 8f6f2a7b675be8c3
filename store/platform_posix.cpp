/*
 * Carries out the platform's file operations with POSIX calls on the path bytes as given, leaving
 * a failure's cause in errno for ErrorText. The methods share no state beyond the header's random
 * generator. Sync comes before Replace, onto the file that ResolveLinks names.
 */
#include "store/platform_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace torvane {

bool PosixFileOps::FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::FILE* PosixFileOps::OpenRead(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

// A copy of a private file must not be readable by others, not even for a moment: the file is
// created with the permissions given less the umask, then given exactly them.
std::FILE* PosixFileOps::CreateNew(const std::string& path, int permissions) {
    // O_CREAT with O_EXCL fails with EEXIST on any existing name and does not follow a link there;
    // -1 falls back to 0666, which the umask narrows.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions >= 0 ? permissions : 0666);
    if (fd < 0) return nullptr;
    // A file system without permission bits refuses, and then has none to keep anyway.
    if (permissions >= 0) static_cast<void>(fchmod(fd, static_cast<mode_t>(permissions)));
    std::FILE* file = fdopen(fd, "wb");
    // When no stream can be made, the descriptor is closed and the new empty file unlinked, so no
    // stray file is left behind.
    if (!file) {
        close(fd);
        unlink(path.c_str());
    }
    return file;
}

int PosixFileOps::Permissions(const std::string& path) {
    struct stat info;
    // The mask drops the file type and the special bits: st_mode 0100644 gives 0644.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

int PosixFileOps::Permissions(std::FILE* file) {
    struct stat info;
    return fstat(fileno(file), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

bool PosixFileOps::Sync(std::FILE* file) {
    return fsync(fileno(file)) == 0;
}

void PosixFileOps::Remove(const std::string& path) {
    unlink(path.c_str());
}

bool PosixFileOps::Replace(const std::string& source, const std::string& target, std::string& error) {
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    // errno is read at once, before another call can change it.
    error = ErrorText(errno);
    return false;
}

std::string PosixFileOps::ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {  // the system's own limit for a chain of links
        struct stat info;
        // Stops at the first name that is no link or does not exist, so a dangling link yields its
        // target's name.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(4096, '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        // readlink adds no terminator, and a result filling the buffer may be cut short, so the
        // path reached so far is kept.
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return current;
        target.resize(static_cast<size_t>(n));
        // A relative target is taken from the link's folder: "/a/b/link" pointing to "x" gives
        // "/a/b/x".
        if (target[0] != '/') {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return current;
}

bool PosixFileOps::IsReadOnly(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    // Mode 0444 counts as read-only, as does 0644 owned by another user, since access checks this
    // user's right to write.
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

bool PosixFileOps::SameFile(const std::string& a, const std::string& b) {
    // Equal names match before any stat, even when neither exists.
    if (a == b) return true;
    struct stat first, second;
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool PosixFileOps::SizeAndWriteTime(const std::string& path, unsigned long long& size, long long& writeTime) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = static_cast<unsigned long long>(info.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005. Only regular files qualify.
    writeTime = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return true;
}

std::vector<std::string> PosixFileOps::NamesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    // An empty folder means the current one; names come in readdir's order, "." and ".." included
    // when they match.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool PosixFileOps::ToShiftJis(std::u16string_view text, std::string& out) {
    // Empty text appends nothing and skips opening iconv.
    if (text.empty()) return true;
    const iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return IFileOps::ToShiftJis(text, out);
    std::string in;
    in.reserve(text.size() * 2);
    // Bytes are laid out low first by hand, matching "UTF-16LE" on any host: 0x3042 gives 0x42,
    // 0x30.
    for (const char16_t c : text) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    const size_t start = out.size();
    out.resize(start + text.size() * 2 + 4);  // one or two bytes per UTF-16 unit
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data() + start;
    size_t dstLeft = out.size() - start;
    // A character with no CP932 form stops iconv with an error; srcLeft must be zero so that all
    // input was converted.
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0;
    iconv_close(cd);
    // Success trims to the bytes written; failure restores out's earlier length, leaving no
    // partial text.
    out.resize(ok ? out.size() - dstLeft : start);
    return ok;
}

}  // namespace torvane
