// Compound documents (structured storage): named streams inside one container file,
// read and written through libgsf.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvi {

// The platform's structured-storage error: a missing file, no compound document, no
// such stream, a stream that cannot be read or written.
class EStructuredStorage : public Exception {
public:
  using Exception::Exception;
};

// The whole stream StreamName (found without regard to case) of a compound document.
std::string ReadCompoundStream(const std::string& FileName, const std::string& StreamName);
std::string ReadCompoundStreamFromMemory(std::string_view Document, const std::string& StreamName);

// A new compound document holding the given streams (name, bytes), in memory, or in a
// file written beside the old one and renamed over it, so that a failed save leaves
// the old file as it was.
std::string WriteCompoundDocument(const std::vector<std::pair<std::string, std::string>>& Streams);
void WriteCompoundFile(const std::string& FileName,
                       const std::vector<std::pair<std::string, std::string>>& Streams);

} // namespace orvi
