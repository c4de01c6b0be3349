// Feeds arbitrary bytes to the xls reader: a compound document (read through libgsf,
// then its "Workbook" stream) or, for any other input, the bytes as a workbook stream
// themselves. A malformed input must end in EStructuredStorage or EOvXlsError with the
// workbook as it was; a workbook that loads and can be saved loads back from what it
// saved, and saves the same bytes again.
#include "excel/Ovxlsclasses.h"
#include "platform/rtl/Streams.h"
#include "platform/system/StructuredStorage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Save(orvi::xls::TWorkbook& Book) {
  orvi::TStringStream S;
  Book.SaveToStream(S);
  return S.DataString();
}

bool StillKept(orvi::xls::TWorkbook& Book) {
  if (Book.GetSheets().Count() != 1) return false;
  const orvi::xls::TCellRecord* Cell = Book.GetSheets().GetItem(0)->GetCells().GetCell(3, 2);
  return Cell && Cell->GetValue() == orvi::Variant("kept");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  if (Bytes.rfind(std::string("\xD0\xCF\x11\xE0", 4), 0) == 0) {
    try {
      Bytes = ReadCompoundStreamFromMemory(Bytes, "Workbook");
    } catch (const EStructuredStorage&) {
      return 0;
    }
  }
  xls::TWorkbook Book;
  Book.GetGlobals().GetXFs().Add(std::make_unique<xls::TXFRecord>(0, 0, 0));
  xls::TWorkSheet& Sheet = *Book.GetSheets().Add(0);
  Sheet.SetSheetName("Kept");
  Sheet.GetCells().Add(std::make_unique<xls::TLabelRecord>(2, 3, 0, "kept"));
  try {
    TStringStream S(Bytes);
    Book.LoadFromStream(S);
  } catch (const xls::EOvXlsError&) {
    if (!StillKept(Book)) std::abort();
    return 0;
  }
  std::string Saved;
  try {
    Saved = Save(Book);
  } catch (const xls::EOvXlsError&) {
    return 0; // what BIFF8 cannot hold (a cell format the file lacks ...) is refused
  }
  xls::TWorkbook Again;
  TStringStream S(Saved);
  Again.LoadFromStream(S); // an error here escapes: our own file must load
  if (Save(Again) != Saved) std::abort();
  return 0;
}
