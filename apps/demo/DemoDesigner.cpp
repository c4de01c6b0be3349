// The designer picture: the grid designer on the formatted sheet's column header, with
// part of the header selected and the fill colour's colour box dropped down, painted
// into designer.png as the screen would show the window and its pop-up.
#include "DemoSheets.h"

#include "grid/control/Selection.h"
#include "grid/design/Qdcolorctrls.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/design/Vkgridreg.h"
#include "platform/controls/ComCtrls.h"
#include "platform/graphics/Bitmap.h"

namespace orvi::demo {

std::string WriteDesignerPicture(const std::string& Folder) {
  TOrviGrid Sheet;
  BuildFormattedSheet(Sheet);
  TOrviGridDesigner Designer;
  Designer.SetBounds(0, 0, 1100, 640);
  Designer.SetGrid(&Sheet, TOrviGridEditor::ColumnHeaderRange(Sheet));
  Designer.Show();
  Application()->ProcessMessages();
  Designer.GetGrid()->SelectRangle(1, 1, 3, 1);
  TToolButton* Fill = Designer.GetButton(dcFillColor);
  Fill->OnDropDown(Fill);
  Application()->ProcessMessages();

  TBitmap Picture(Designer.GetWidth(), Designer.GetHeight());
  Designer.PaintTo(Picture.GetCanvas(), 0, 0);
  // The pop-up is a window of its own: drawn where it stands over the designer.
  TQdPopupPanel* Panel = Designer.GetColorPanel();
  TBitmap Popup(Panel->GetWidth(), Panel->GetHeight());
  Panel->PaintTo(Popup.GetCanvas(), 0, 0);
  TPoint Origin = Designer.ClientToScreen(TPoint(0, 0));
  TPoint At = Panel->ClientToScreen(TPoint(0, 0));
  Picture.GetCanvas()->Draw(At.X - Origin.X, At.Y - Origin.Y, &Popup);
  std::string File = Folder + "/designer.png";
  Picture.SaveToFile(File);
  Panel->CloseUp();
  return File;
}

} // namespace orvi::demo
