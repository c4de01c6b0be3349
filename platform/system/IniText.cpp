#include "platform/system/IniText.h"

#include <cstring>

namespace orvi {

namespace {
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

std::string_view TrimmedView(std::string_view S) {
  size_t First = 0, Last = S.size();
  while (First < Last && IsBlank(S[First])) ++First;
  while (Last > First && IsBlank(S[Last - 1])) --Last;
  return S.substr(First, Last - First);
}

// The end of the line that starts at Pos, and where the next one starts. memchr finds
// the LF; a CR before it ends the line too (alone, or as the CR of CR LF).
size_t LineEnd(std::string_view Text, size_t Pos, size_t& Next) {
  const char* Begin = Text.data() + Pos;
  const size_t Rest = Text.size() - Pos;
  const auto* Lf = static_cast<const char*>(std::memchr(Begin, '\n', Rest));
  const size_t Length = Lf ? static_cast<size_t>(Lf - Begin) : Rest;
  if (const auto* Cr = static_cast<const char*>(std::memchr(Begin, '\r', Length))) {
    const size_t End = Pos + static_cast<size_t>(Cr - Begin);
    Next = End + (End + 1 < Text.size() && Text[End + 1] == '\n' ? 2 : 1);
    return End;
  }
  Next = Lf ? Pos + Length + 1 : Text.size();
  return Pos + Length;
}
} // namespace

void ParseIniText(std::string_view Text, TIniTextReader& Reader) {
  bool InSection = false;
  int32_t Number = 0;
  for (size_t Pos = 0, Next = 0; Pos < Text.size(); Pos = Next) {
    ++Number;
    std::string_view Line = TrimmedView(Text.substr(Pos, LineEnd(Text, Pos, Next) - Pos));
    if (Line.empty() || Line[0] == ';' || Line[0] == '#') continue;
    if (Line[0] == '[') {
      size_t Close = Line.find(']');
      InSection = Close != std::string_view::npos;
      if (!InSection) {
        Reader.Malformed(Number);
        continue;
      }
      Reader.Section(TrimmedView(Line.substr(1, Close - 1)), Number);
      std::string_view Rest = TrimmedView(Line.substr(Close + 1));
      if (!Rest.empty() && Rest[0] != ';' && Rest[0] != '#') Reader.Malformed(Number);
      continue;
    }
    size_t Equals = Line.find('=');
    if (!InSection || Equals == std::string_view::npos) {
      Reader.Malformed(Number);
      continue;
    }
    Reader.Value(TrimmedView(Line.substr(0, Equals)), TrimmedView(Line.substr(Equals + 1)), Number);
  }
}

} // namespace orvi
