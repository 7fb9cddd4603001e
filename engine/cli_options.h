// The command line's derived values: the default output path and the column
// list, and the check that the output does not replace the drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The input path with its last extension replaced by "_bom.csv". The
// extension starts at the last dot of the last path component unless that
// dot is the component's first character.
std::string derive_output_path(std::string_view input_path);

// Splits the --columns text at every comma and trims each piece; empty
// pieces stay. An empty text means "not given".
std::optional<std::vector<std::string>> parse_column_list(std::string_view text);

// The message refusing an output path that names the input drawing's file, by
// identity (another spelling, a hard link, a link); nothing when it names
// another file or none yet.
std::optional<std::string> output_replacing_input(const std::string& input_path,
                                                  const std::string& output_path);

}  // namespace ostrel
