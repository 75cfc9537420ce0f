/*
 * Finds the program's folders, checks outside names against a base folder, and reads and writes
 * files through C streams and std::filesystem. Whole-file reads drain a stream in chunks through
 * read_whole, while File keeps one block in memory and moves its stream only when the wanted bytes
 * are not in that block. write_file_atomic fills a uniquely named temporary, closes it and only
 * then renames it, with make_dirs before and sync_folder after. State shared between calls is the
 * mutex-guarded resource override, the suffix counter, and the executable and detected resource
 * folders, which are worked out once per process.
 */
#include "mesin/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "mesin/log.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace mesin {

namespace {

// Both the size of File's block and the threshold in File::read(): a remainder of 32 KiB or more
// bypasses the block.
constexpr size_t kFileBufSize = size_t{32} * 1024;
constexpr size_t kReadChunk = size_t{64} * 1024;

std::string errno_text(int err) { return std::generic_category().message(err); }

std::FILE* open_c_file(const fs::path& path, const char* mode) {
#if defined(_WIN32)
    std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool c_seek(std::FILE* f, uint64_t pos) {
    // The seek calls take a signed 64-bit offset, so a larger value would turn negative in the
    // cast.
    if (pos > (uint64_t)INT64_MAX) return false;
#if defined(_WIN32)
    return _fseeki64(f, (int64_t)pos, SEEK_SET) == 0;
#else
    return fseeko(f, (off_t)pos, SEEK_SET) == 0;
#endif
}

// The kind and size of an open stream. False when they cannot be read.
bool stream_info(std::FILE* f, const fs::path& path, bool& regular, bool& folder, uint64_t& size) {
#if defined(_WIN32)
    std::error_code ec;
    // Asks by path here, not through the open stream, so the answer describes whatever the path
    // names at this moment.
    auto st = fs::status(path, ec);
    if (ec) return false;
    regular = fs::is_regular_file(st);
    folder = fs::is_directory(st);
    size = regular ? (uint64_t)fs::file_size(path, ec) : 0;
    return !ec;
#else
    (void)path;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) return false;
    regular = S_ISREG(st.st_mode);
    folder = S_ISDIR(st.st_mode);
    size = st.st_size > 0 ? (uint64_t)st.st_size : 0;
    return true;
#endif
}

// Returns nullopt for a missing file without logging; other failures are logged first. The stream
// is closed on each way out, including when memory runs out, because bad_alloc is caught before
// the fclose.
template <typename Container>
std::optional<Container> read_whole(const fs::path& path) {
    std::FILE* f = open_c_file(path, "rb");
    if (!f) {
        // Copied at once, since the calls that build the log line may change errno.
        int err = errno;
        if (err != ENOENT && err != ENOTDIR)
            log_line(strf("[mesin] cannot open %s: %s", path_to_utf8(path).c_str(), errno_text(err).c_str()));
        return std::nullopt;
    }
    bool regular = false, folder = false;
    uint64_t size = 0;
    // Opening a folder for reading can succeed on POSIX systems, so folders are turned away here
    // and not by the open. Pipes and devices pass, unlike in File::open().
    if (!stream_info(f, path, regular, folder, size) || folder) {
        log_line(strf("[mesin] cannot read %s: %s", path_to_utf8(path).c_str(),
                      folder ? "it is a folder" : "no file information"));
        std::fclose(f);
        return std::nullopt;
    }
    Container out;
    bool failed = false;
    try {
        // The size is only a hint: files of /proc and pipes report 0, and a
        // file may change while it is read, so read until the end regardless.
        if (regular && size < ((uint64_t)1 << 40)) out.reserve((size_t)size + 1);
        // A short read marks the end. A file of 100 KiB gives 64 KiB, then 36 KiB, and stops; one
        // of exactly 64 KiB needs a second pass that gets 0 bytes. The container is a chunk too
        // long during the loop and is cut to the bytes received afterwards.
        size_t have = 0;
        for (;;) {
            out.resize(have + kReadChunk);
            size_t got = std::fread(out.data() + have, 1, kReadChunk, f);
            have += got;
            if (got < kReadChunk) break;
        }
        out.resize(have);
        failed = std::ferror(f) != 0;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    std::fclose(f);
    if (failed) {
        log_line(strf("[mesin] cannot read %s: read error or out of memory", path_to_utf8(path).c_str()));
        return std::nullopt;
    }
    return out;
}

// Process id, a per-process counter and the low 24 bits of the steady clock, e.g. "4211-0-03fa9c".
// The counter separates threads of one process, the id separates running processes, and the clock
// helps when an id is reused.
std::string unique_suffix() {
    static std::atomic<uint64_t> counter{0};
#if defined(_WIN32)
    long pid = (long)_getpid();
#else
    long pid = (long)getpid();
#endif
    uint64_t n = counter.fetch_add(1);
    uint64_t t = (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count();
    return strf("%ld-%llu-%06llx", pid, (unsigned long long)n, (unsigned long long)(t & 0xffffff));
}

void sync_folder(const fs::path& dir) {
#if !defined(_WIN32)
    // Syncing the folder makes a rename in it last through a crash; syncing the file covers only
    // its contents. An empty path means the current folder. Failure is ignored, as the new file is
    // already in place by then.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        (void)fsync(fd);
        ::close(fd);
    }
#else
    (void)dir;
#endif
}

// Whether `p` (canonical) is `base` (canonical) or lies below it.
bool lies_inside(const fs::path& base, const fs::path& p) {
    // With base /a/b, the path /a/b/c gives "c", /a/b itself gives ".", and /a/bc gives "../bc".
    // Comparing whole components is what keeps /a/bc out, where a plain text prefix test would let
    // it in. An empty result means no relative path exists.
    fs::path rel = p.lexically_relative(base);
    if (rel.empty()) return false;
    return *rel.begin() != "..";
}

// Empty when neither the /proc link nor SDL can tell; detected_resource_dir() then skips the
// candidates relative to the executable.
fs::path exe_dir() {
    static const fs::path dir = [] {
#if defined(__linux__)
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && !exe.empty()) return exe.parent_path();
#endif
        fs::path out;
        if (char* base = SDL_GetBasePath()) {
            out = path_from_utf8(base);
            SDL_free(base);
        }
        return out;
    }();
    return dir;
}

// The resource folder found next to the executable or in the source tree.
fs::path detected_resource_dir() {
    // Searched once and kept, so a folder that appears later is not noticed. The override and the
    // environment variable are handled in resource_dir() and can still change.
    static const fs::path dir = [] {
        fs::path ed = exe_dir();
        if (!ed.empty()) {
            // Next to the program, the build tree's source folder, or an
            // installed tree (PREFIX/bin and PREFIX/share/pelwyn/res).
            for (const char* rel : {"res", "../res", "../../res", "../share/pelwyn/res"}) {
                fs::path cand = (ed / rel).lexically_normal();
                if (is_dir(cand)) return cand;
            }
        }
#ifdef PELWYN_RES_DIR_BUILD
        if (is_dir(path_from_utf8(PELWYN_RES_DIR_BUILD))) return path_from_utf8(PELWYN_RES_DIR_BUILD);
#endif
        return fs::path("res");
    }();
    return dir;
}

// Guards g_res_override, which resource_dir() may read while another thread sets it.
std::mutex g_res_mu;
fs::path g_res_override;

}  // namespace

// ---- UTF-8 ----------------------------------------------------------------

fs::path path_from_utf8(std::string_view utf8) {
    // std::filesystem takes char8_t text as UTF-8 on each platform, while plain char would go
    // through the system's narrow encoding on Windows.
    std::u8string s(utf8.size(), u8'\0');
    if (!utf8.empty()) std::memcpy(s.data(), utf8.data(), utf8.size());
    return fs::path(s);
}

std::string path_to_utf8(const fs::path& path) {
    std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// ---- Folders -------------------------------------------------------------

fs::path user_data_dir() {
    fs::path dir;
    // Desktop Linux follows XDG; Android (also __linux__) has no home
    // folder of its own and takes SDL's per-app folder like other systems.
#if defined(__linux__) && !defined(__ANDROID__)
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would make the data folder depend on the current
    // directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "pelwyn";
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && *h) {
            home = h;
        } else {
            // The entry's strings live in buf, so pw_dir is copied into home before buf goes out
            // of scope.
            struct passwd pw;
            struct passwd* found = nullptr;
            char buf[4096];
            if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
                home = found->pw_dir;
        }
        if (home.empty()) {
            log_line("[mesin] no home folder known; keeping user data in ./pelwyn-data");
            dir = fs::path("pelwyn-data");
        } else {
            dir = fs::path(home) / ".local" / "share" / "pelwyn";
        }
    }
#else
    if (char* pref = SDL_GetPrefPath("", "pelwyn")) {
        dir = path_from_utf8(pref);
        SDL_free(pref);
    } else {
        dir = fs::path("pelwyn-data");
    }
#endif
    // A failure is only logged: the path is returned either way, and later writes below it report
    // their own errors.
    if (!make_dirs(dir)) log_line(strf("[mesin] cannot create the user data folder %s", path_to_utf8(dir).c_str()));
    return dir;
}

fs::path resource_dir() {
    {
        // The lock covers just the copy of the override. It is released before the environment and
        // the disk are consulted, so a slow first search does not hold up set_resource_dir().
        std::lock_guard<std::mutex> lock(g_res_mu);
        if (!g_res_override.empty()) return g_res_override;
    }
    if (const char* env = std::getenv("PELWYN_RES"); env && *env) return path_from_utf8(env);
    return detected_resource_dir();
}

void set_resource_dir(const fs::path& dir) {
    std::lock_guard<std::mutex> lock(g_res_mu);
    g_res_override = dir;
}

fs::path res_path(const fs::path& relative) { return resource_dir() / relative; }

// Works in two stages: the text of the name is checked first, then the links that exist on disk
// along the way. The target itself need not exist, so the result can be used for files about to be
// created.
std::optional<fs::path> join_inside(const fs::path& base, std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    if (name.front() == '/') return std::nullopt;
    auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // On POSIX "C:" is an ordinary file name that has_root_path() does not catch, so the prefix is
    // tested by hand and names are judged alike on each platform.
    if (name.size() >= 2 && is_letter(name[0]) && name[1] == ':') return std::nullopt;

    fs::path rel = path_from_utf8(name);
    if (rel.has_root_path()) return std::nullopt;
    // Must run before the normalising below, which would fold "a/../b" into "b" and hide the "..".
    for (const fs::path& part : rel)
        if (part == "..") return std::nullopt;
    rel = rel.lexically_normal();
    if (rel.empty() || rel == ".") return std::nullopt;

    // Walk the parts that exist; each one that is a link must resolve inside.
    std::error_code ec;
    const fs::path base_dir = base.empty() ? fs::path(".") : base;
    // Link targets are compared in canonical form, so the base needs the same form; otherwise a
    // base that is itself reached through a link would make inner links look as if they led
    // outside.
    fs::path canon_base = fs::weakly_canonical(base_dir, ec);
    if (ec) return std::nullopt;
    fs::path cur = base_dir;
    for (const fs::path& part : rel) {
        if (part.empty() || part == ".") continue;
        cur /= part;
        fs::file_status st = fs::symlink_status(cur, ec);
        // Tested before ec, because a missing path may set ec as well, and that is a normal case
        // here.
        if (st.type() == fs::file_type::not_found) break;  // nothing below exists
        if (ec) return std::nullopt;
        if (fs::is_symlink(st)) {
            // canonical() follows the whole chain of links, so a link to another link is judged by
            // where it finally ends.
            fs::path target = fs::canonical(cur, ec);
            if (ec) return std::nullopt;  // dangling or a loop
            if (!lies_inside(canon_base, target)) return std::nullopt;
        }
    }
    return base / rel;
}

// ---- Reads ---------------------------------------------------------------

std::optional<std::vector<uint8_t>> read_file(const fs::path& path) { return read_whole<std::vector<uint8_t>>(path); }

std::optional<std::string> read_text(const fs::path& path) { return read_whole<std::string>(path); }

// ---- File ----------------------------------------------------------------

File::~File() { close(); }

// The default member initialisers have already made this a closed File, so the close() inside the
// assignment has nothing to release.
File::File(File&& other) noexcept { *this = std::move(other); }

// Leaves the source closed, with size and position 0. The counters are exchanged along with the
// pointers so that it does not describe a block it no longer owns.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        _f = std::exchange(other._f, nullptr);
        _size = std::exchange(other._size, 0);
        _pos = std::exchange(other._pos, 0);
        _raw = std::exchange(other._raw, 0);
        _raw_ok = std::exchange(other._raw_ok, false);
        _buf = std::move(other._buf);
        _buf_pos = std::exchange(other._buf_pos, 0);
        _buf_len = std::exchange(other._buf_len, 0);
    }
    return *this;
}

bool File::open(const fs::path& path) {
    // Comes first, so a failed open leaves the object closed and not still on the previous file.
    close();
    std::FILE* f = open_c_file(path, "rb");
    if (!f) {
        int err = errno;
        if (err != ENOENT && err != ENOTDIR)
            log_line(strf("[mesin] cannot open %s: %s", path_to_utf8(path).c_str(), errno_text(err).c_str()));
        return false;
    }
    bool regular = false, folder = false;
    uint64_t size = 0;
    // Only regular files have a dependable size, and seek(), read() and eof() all rely on _size.
    if (!stream_info(f, path, regular, folder, size) || !regular) {
        log_line(strf("[mesin] cannot open %s: not a regular file", path_to_utf8(path).c_str()));
        std::fclose(f);
        return false;
    }
    // Our own buffer does the buffering; the stream's would only copy twice.
    std::setvbuf(f, nullptr, _IONBF, 0);
    _f = f;
    _size = size;
    _pos = 0;
    _raw = 0;
    _raw_ok = true;
    // The block outlives close() and is reused by the next open(); _buf_len = 0 is what marks its
    // old contents as invalid.
    if (!_buf) _buf.reset(new uint8_t[kFileBufSize]);
    _buf_pos = 0;
    _buf_len = 0;
    return true;
}

void File::close() {
    if (_f) std::fclose(_f);
    _f = nullptr;
    _size = _pos = _raw = _buf_pos = 0;
    _raw_ok = false;
    _buf_len = 0;
}

bool File::seek(uint64_t pos) {
    // pos == _size is allowed and makes eof() true. The stream is not touched until a read needs
    // bytes from outside the block.
    if (!_f || pos > _size) return false;
    _pos = pos;
    return true;
}

bool File::_raw_seek(uint64_t pos) {
    if (_raw_ok && _raw == pos) return true;
    // Cleared before the attempt, so that after a failed seek the stream's place counts as unknown
    // and the next call seeks again.
    _raw_ok = false;
    if (!c_seek(_f, pos)) return false;
    _raw = pos;
    _raw_ok = true;
    return true;
}

size_t File::_raw_read(uint8_t* dst, size_t n) {
    // Drops the error flag of an earlier call, so ferror() below speaks only for this read. After
    // an error the stream's position is not dependable, hence _raw_ok is cleared.
    std::clearerr(_f);
    size_t got = std::fread(dst, 1, n, _f);
    _raw += got;
    if (std::ferror(_f)) _raw_ok = false;
    return got;
}

// Serves what the block holds, then refills it or reads directly. With bytes 0 to 32767 in the
// block and the position at 32760, a read of 20 copies 8, refills from 32768 and copies the other
// 12. The position advances only by bytes delivered.
size_t File::read(uint8_t* dst, size_t n) {
    if (!_f || !dst || _pos >= _size) return 0;
    // Limits n to what is left by the size taken at open, so bytes appended to the file later are
    // not returned.
    n = (size_t)std::min<uint64_t>(n, _size - _pos);
    size_t done = 0;
    while (done < n) {
        if (_pos >= _buf_pos && _pos < _buf_pos + _buf_len) {
            size_t off = (size_t)(_pos - _buf_pos);
            size_t k = std::min(n - done, _buf_len - off);
            std::memcpy(dst + done, _buf.get() + off, k);
            done += k;
            _pos += k;
            continue;
        }
        if (!_raw_seek(_pos)) break;
        size_t want = n - done;
        // The block is left alone here and still matches its old range, so later small reads there
        // need no disk access.
        if (want >= kFileBufSize) {
            // Large reads go straight to the caller.
            size_t got = _raw_read(dst + done, want);
            done += got;
            _pos += got;
            break;
        }
        // The block counts as empty while it is being overwritten; its new range is set only once
        // the number of bytes received is known.
        _buf_len = 0;
        size_t got = _raw_read(_buf.get(), kFileBufSize);
        _buf_pos = _pos;
        _buf_len = got;
        // A read error, or a file that has shrunk since it was opened. Without this exit the loop
        // would never end.
        if (got == 0) break;
    }
    return done;
}

std::vector<uint8_t> File::read_at(uint64_t offset, size_t n) {
    if (!_f || offset >= _size) return {};
    // Clamped before allocating, so a huge n costs no more memory than the file has bytes after
    // offset.
    size_t m = (size_t)std::min<uint64_t>(n, _size - offset);
    std::vector<uint8_t> out;
    try {
        out.resize(m);
    } catch (const std::bad_alloc&) {
        log_line(strf("[mesin] out of memory reading %zu bytes", m));
        return {};
    }
    // Borrows the read position for read() and puts it back, so one File must not be used by two
    // threads at once, even through read_at() alone.
    uint64_t saved = _pos;
    _pos = offset;
    size_t got = read(out.data(), m);
    _pos = saved;
    out.resize(got);
    return out;
}

// ---- Writes --------------------------------------------------------------

bool write_file_atomic(const fs::path& path, std::span<const uint8_t> bytes) {
    const std::string name = path_to_utf8(path);
    // A path ending in a slash has an empty filename, and "." and ".." name folders; none can be
    // the target of the rename.
    if (path.filename().empty() || path.filename() == "." || path.filename() == "..") {
        log_line(strf("[mesin] cannot write %s: not a file name", name.c_str()));
        return false;
    }
    const fs::path dir = path.parent_path();
    if (!dir.empty() && !make_dirs(dir)) {
        log_line(strf("[mesin] cannot write %s: cannot create its folder", name.c_str()));
        return false;
    }

    fs::path tmp;
    std::FILE* f = nullptr;
    int err = 0;
    // The "x" in the mode refuses to open an existing file, so another writer's temporary is never
    // overwritten. Only such a name clash is retried; other errors, such as a missing permission,
    // would just repeat.
    for (int attempt = 0; attempt < 8 && !f; ++attempt) {
        // Built from the target's own path, so both names are in one folder and the rename need
        // not cross file systems.
        tmp = path;
        tmp += ".tmp-" + unique_suffix();
        f = open_c_file(tmp, "wbx");
        err = f ? 0 : errno;
        if (!f && err != EEXIST) break;
    }
    if (!f) {
        log_line(strf("[mesin] cannot write %s: %s", name.c_str(), errno_text(err).c_str()));
        return false;
    }

    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (ok && std::fflush(f) != 0) ok = false;
#if !defined(_WIN32)
    if (ok && fsync(fileno(f)) != 0) ok = false;
#endif
    // Saved before fclose(), which may change errno.
    err = ok ? 0 : errno;
    // Closing can still report a failed write, so it counts as failure, but an earlier error stays
    // the one logged. The stream is closed in either case, before the rename or the removal.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::error_code ec;
    if (ok) {
        fs::rename(tmp, path, ec);
        if (ec) {
            ok = false;
            err = ec.value();
        }
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        log_line(strf("[mesin] cannot write %s: %s", name.c_str(), errno_text(err).c_str()));
        return false;
    }
    sync_folder(dir);
    return true;
}

bool write_file_atomic(const fs::path& path, std::string_view text) {
    return write_file_atomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// ---- Folder operations -----------------------------------------------------

bool make_dirs(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // This check alone decides the result: a folder that already existed, or that another process
    // made meanwhile, is a success, while a plain file in its place is not.
    return fs::is_directory(path, ec);
}

bool remove_file(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, so a link to a folder can be removed and a dangling link is not
    // taken for a missing file.
    fs::file_status st = fs::symlink_status(path, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || fs::is_directory(st)) return false;
    fs::remove(path, ec);
    return !ec;
}

bool remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return false;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

bool exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool is_dir(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> list_dir(const fs::path& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return {};
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        // A failed increment also turns the iterator into the end iterator, which ends the loop
        // before this test; the check after the loop catches that case, so a partial list is never
        // returned.
        if (ec) return {};
        names.push_back(path_to_utf8(it->path().filename()));
    }
    if (ec) return {};
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<uint64_t> file_size(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    uintmax_t n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return (uint64_t)n;
}

}  // namespace mesin
