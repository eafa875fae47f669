// What sort of thing a path names, for files the game appends to or reads.
// A named pipe, a device or a socket in place of a log or a journal would
// block the game at open (or feed it endless data), so those are refused.
#pragma once
#include <string>

namespace engine {

/// Empty when path is missing (it can be made) or names a regular file (links
/// followed); otherwise why it is not usable, e.g. "it is a named pipe, not a file".
std::string NotAPlainFile(const std::string& path);

}  // namespace engine
