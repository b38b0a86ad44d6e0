#pragma once
// The file system as the app sees it: whole-file reads and writes (a write goes to a temporary
// file beside the target, then is renamed over it, so a reader never sees half a file), listing,
// size and access time. Paths are absolute (see Directories::pathFor). Every file the app makes is
// readable by the user alone (kFileMode).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace qv::files {

// The permission bits of every file the app makes.
inline constexpr unsigned kFileMode = 0600;

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// The whole file.
Result<std::string> read(const std::string& path);
// Replaces the file's content with `data` (temporary file + rename). `mode` is the new file's
// permission bits (the umask may narrow them further).
Status write(const std::string& path, std::string_view data, unsigned mode = kFileMode);
// Makes `path` an empty file with kFileMode (an existing file is emptied and given that mode), for
// a writer that opens the file by its name itself and would make it with wider rights.
Status createEmpty(const std::string& path);
// Removes a file; true when it is gone afterwards (also when it never existed).
bool remove(const std::string& path);
// Gives a file a new name in the same directory tree; refused (EEXIST) when a file of the new
// name exists, so nothing is overwritten.
Status moveTo(const std::string& from, const std::string& to);
// The names (not paths) of the regular files in `dir`, sorted; empty when `dir` is missing.
std::vector<std::string> list(const std::string& dir);
// Size in bytes, or -1 when the file is missing.
int64_t size(const std::string& path);
// Last access time in whole seconds since the epoch, when the file exists.
std::optional<int64_t> accessTime(const std::string& path);
// Creates `dir` and its parents with `mode`; true when it exists afterwards.
bool makeDirectory(const std::string& dir, unsigned mode = 0700);

}  // namespace qv::files
