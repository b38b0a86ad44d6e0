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
// A new empty file beside `target` (same directory, a hidden name of its own), made as write()
// makes its temporary file and with the same `mode`, for a producer that fills it by path before
// replace() puts it in the target's place. Its path, or the reason it could not be made.
Result<std::string> makeTemporaryBeside(const std::string& target, unsigned mode = 0644);
// Puts the file `from` in the place of `to` in one step (rename), replacing an earlier file of that
// name: a reader sees the old file or the new one, never neither. Refused when `from` is no regular
// file or `to` is a directory; `from` is then left as it was.
Status replace(const std::string& from, const std::string& to);
// The names (not paths) of the regular files in `dir`, sorted; empty when `dir` is missing.
std::vector<std::string> list(const std::string& dir);
// Size in bytes, or -1 when the file is missing.
int64_t size(const std::string& path);
// Last access time in whole seconds since the epoch, when the file exists.
std::optional<int64_t> accessTime(const std::string& path);
// Creates `dir` and its parents with `mode`; true when it exists afterwards.
bool makeDirectory(const std::string& dir, unsigned mode = 0700);

}  // namespace qv::files
