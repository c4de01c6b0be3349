// The join between the printer and Qt, for the printing backend's own sources only.
#pragma once

class QPageSize;
class QPrinter;

namespace orvi {

class TPrinter;

// The Qt printer behind the current printer (replaced when another printer is chosen).
QPrinter& QtPrinter(TPrinter& Printer);
// Takes over what a dialog set on the Qt printer: the printer chosen, paper,
// orientation, colour, copies and collation.
void AdoptQtPrinterSettings(TPrinter& Printer);
// The size of a standard paper code (1..68); an invalid size for any other code.
QPageSize StandardPaper(int Code);
// The paper code of a page size: its standard code, or 256.
int PaperCodeOf(const QPageSize& Size);

} // namespace orvi
