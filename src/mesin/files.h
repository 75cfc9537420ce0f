// Files and folders: where our data lives, whole-file reads, a buffered
// random-access reader, atomic writes, and a checked join for names that
// come from outside (server lists, archives, downloads).
//
// Paths are std::filesystem::path; text that becomes a path is UTF-8 (use
// path_from_utf8 / path_to_utf8 to cross over). Nothing here throws: failures
// come back as false / nullopt / empty results, and the ones that point at a
// real problem (not a plain "file is missing") also write a "[mesin] ..." line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mesin {

// UTF-8 text <-> path, independent of the system's narrow encoding.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// ---- Folders -------------------------------------------------------------

// The per-user writable folder (settings, caches, downloaded data), created
// when missing. Linux: $XDG_DATA_HOME/pelwyn when XDG_DATA_HOME is an absolute
// path, else $HOME/.local/share/pelwyn. Elsewhere SDL's preference folder.
// Looked up on every call, so a changed environment takes effect at once.
std::filesystem::path user_data_dir();

// The read-only resource folder (res/). In order: the folder given to
// set_resource_dir(), $PELWYN_RES, "res" next to the executable, "../res" or
// "../../res" from the executable's folder (binaries live in build/bin/), the
// source tree's res/ this library was built from, and finally plain "res".
std::filesystem::path resource_dir();
// Overrides resource_dir(); an empty path removes the override.
void set_resource_dir(const std::filesystem::path& dir);
// resource_dir() / relative. For names from our own code; outside input goes
// through join_inside().
std::filesystem::path res_path(const std::filesystem::path& relative);

// base / relative_name for a name that comes from outside, or nullopt when the
// name could lead outside base: empty, absolute, a ".." component, a NUL, a
// backslash, a drive prefix ("C:"), nothing left after normalising ("." or
// "./"), or an existing component inside base that is a symbolic link whose
// target is outside base (or missing). The result is base joined with the
// lexically normalised name ("a/./b" -> base/a/b).
// The check sees the folder as it is now; it does not guard against another
// process swapping in links afterwards.
std::optional<std::filesystem::path> join_inside(const std::filesystem::path& base, std::string_view relative_name);

// ---- Whole-file reads ------------------------------------------------------

// The file's bytes; nullopt when it cannot be opened or read (a missing file
// is silent, other failures are logged). An empty file gives an empty vector.
std::optional<std::vector<uint8_t>> read_file(const std::filesystem::path& path);
// The same as text (bytes as they are, no decoding or newline changes).
std::optional<std::string> read_text(const std::filesystem::path& path);

// ---- Random-access reader -----------------------------------------------

// A read-only file with its own read buffer: seeks only move a number, and
// small reads near each other are served from one buffered block. The size is
// taken when the file is opened.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens a regular file (closing any file open before). False when it
    // cannot be opened, is not a regular file, or its size cannot be read.
    bool open(const std::filesystem::path& path);
    void close();
    bool is_open() const { return _f != nullptr; }

    uint64_t size() const { return _size; }
    uint64_t tell() const { return _pos; }
    // Moves the read position; false (position unchanged) beyond the end.
    bool seek(uint64_t pos);
    // Reads up to n bytes at the position and moves it on. Fewer bytes (down
    // to 0) at the end of the file or on a read error.
    size_t read(uint8_t* dst, size_t n);
    // Up to n bytes from offset, never more than the file has there; the read
    // position is left where it was.
    std::vector<uint8_t> read_at(uint64_t offset, size_t n);
    // True when the position is at (or past) the end, or no file is open.
    bool eof() const { return _f == nullptr || _pos >= _size; }

private:
    bool _raw_seek(uint64_t pos);
    size_t _raw_read(uint8_t* dst, size_t n);

    std::FILE* _f = nullptr;
    uint64_t _size = 0;
    uint64_t _pos = 0;       // logical read position
    uint64_t _raw = 0;       // where the FILE* stands (valid when _raw_ok)
    bool _raw_ok = false;
    std::unique_ptr<uint8_t[]> _buf;
    uint64_t _buf_pos = 0;   // file offset of _buf[0]
    size_t _buf_len = 0;     // valid bytes in _buf
};

// ---- Writes --------------------------------------------------------------

// Writes the bytes to "<name>.tmp-<unique>" in the target's folder, flushes
// them to disk, and renames that over the target, so a reader sees either the
// old or the new file, never a part. Parent folders are created. On failure the
// temporary is removed, a line naming the file is logged, and false returned.
bool write_file_atomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool write_file_atomic(const std::filesystem::path& path, std::string_view text);

// ---- Folder operations (never throw) ---------------------------------------

// Creates the folder and its parents; true when it exists as a folder after.
bool make_dirs(const std::filesystem::path& path);
// Removes a file or symbolic link (not a folder); true when nothing is left at
// the path afterwards (a missing file counts as removed).
bool remove_file(const std::filesystem::path& path);
// Removes a folder with everything in it (links are removed, not followed),
// or a single file; true when nothing is left at the path afterwards.
bool remove_tree(const std::filesystem::path& path);
// Whether the path exists (following links).
bool exists(const std::filesystem::path& path);
bool is_dir(const std::filesystem::path& path);
// The names (UTF-8, no folder part) in a folder, sorted bytewise; empty when
// the folder cannot be read.
std::vector<std::string> list_dir(const std::filesystem::path& path);
// The size of a regular file.
std::optional<uint64_t> file_size(const std::filesystem::path& path);

}  // namespace mesin
