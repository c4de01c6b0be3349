// Plain text files as other programs write and read them, held as UTF-8 text.
//
// Reading: the whole file -> a byte order mark decides (UTF-8, UTF-16 LE or BE) -> else
// well-formed UTF-8 is taken as it is -> else the bytes are in the ANSI code page.
// Writing: UTF-8 behind a byte order mark, through SaveFileSafely.
#pragma once

#include <string>
#include <string_view>

namespace orvi {

// The UTF-8 text of a file's bytes, without the byte order mark. Malformed UTF-8 behind
// a UTF-8 mark, unpaired UTF-16 surrogates and an odd last UTF-16 byte become U+FFFD.
std::string DecodeText(std::string_view Bytes);
// The bytes of a file holding Text: the UTF-8 mark, then Text with any malformed
// sequence replaced. The mark lets every reader, this one included, tell the file from
// one in a code page whatever it holds.
std::string EncodeText(std::string_view Text);

// The decoded text of the file; EFOpenError or EReadError when it cannot be read.
std::string LoadTextFile(const std::string& FileName);
// Replaces the file by the encoded Text; the errors of SaveFileSafely.
void SaveTextFile(const std::string& FileName, std::string_view Text);

} // namespace orvi
