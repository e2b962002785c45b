// Replacing a file so that readers only ever see the old or the new one whole.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes to a temporary file beside `path`, syncs it to disk and
// renames it over `path`, then syncs the folder. A symbolic link at `path` is
// followed, so the file it points to is the one replaced; an existing file
// keeps its permissions, and one the user may not write is not replaced. False, with errno telling why and the old file
// intact, when any step fails.
bool WriteFileAtomically(const std::string& path, const unsigned char* data, size_t size);
