// The chart record's texts are Windows-1252: UTF-8 is mapped to it and back through its table.
#pragma once

#include <string>

namespace velda::chart {

// The UTF-8 text in Windows-1252, or the Error (kRefused) that names what cannot be stored: a
// control character (C0, DEL or C1), a character the code page lacks, or bytes that are no
// UTF-8. `option` names the field in the message.
std::string to_cp1252(const std::string& utf8, const char* option);

// Windows-1252 bytes in UTF-8; the five bytes the code page leaves undefined read as U+FFFD.
std::string cp1252_to_utf8(const std::string& s);

}  // namespace velda::chart
