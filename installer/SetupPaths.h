// The installer's paths and path lists.
//
// Paths in the configuration file are written with "\" and read with "/". A relative
// path is made absolute against a base folder (the installer's, or an old
// installation's): one leading separator is dropped and the base put in front. A path
// taken from the file must stay inside its base once "." and ".." are resolved; one that
// is absolute (after that one separator, or with a drive such as "C:\") or that climbs
// out is refused, so a configuration file cannot point the store anywhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

// "\" read as "/".
std::string IniPath(std::string_view Path);
// Folder with exactly one trailing "/".
std::string WithDelimiter(std::string_view Folder);
// Base (a folder) followed by Path without one leading separator; a path with a drive
// ("C:\", "C:/") is returned unchanged.
std::string MakeAbsolute(std::string_view Base, std::string_view Path);
// Path (as read from the file) resolved inside Base: the normalised full path, without
// a trailing "/" (Base itself for an empty path); nullopt when it would lie outside.
std::optional<std::string> ConfinedPath(std::string_view Base, std::string_view Path);
// An absolute, normalised folder with a trailing "/" (relative to the working folder).
std::string CanonicalFolder(std::string_view Folder);

// ";"-separated lists: items trimmed, empty items dropped; joined without a trailing ";".
std::vector<std::string> SplitPathList(std::string_view Text);
std::string JoinPathList(const std::vector<std::string>& Items);

// The configuration file of Folder: "Install.ini" when it exists, else the first file
// (by name) that matches it without regard to case, else Folder + "Install.ini".
std::string FindConfigFile(std::string_view Folder);

} // namespace orvi
