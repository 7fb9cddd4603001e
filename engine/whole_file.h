// Output files written whole or not at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace ostrel {

// Makes `bytes` the content of the file at `path`. They go to a fresh file
// beside it, which replaces it in one rename once complete: on a full disk or
// any other failure the file keeps its old bytes (or stays absent) and no
// partial file is left. A link at `path` is followed and the file it names
// replaced; an existing file without write permission is left alone, as a
// write in place would leave it; what is no regular file (a device such as
// /dev/stdout) is written in place. Throws std::system_error naming `path`.
void write_file_whole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace ostrel
