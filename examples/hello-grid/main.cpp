// hello-grid: a window holding a grid, shown, painted into a picture and checked. Without
// a display (QT_QPA_PLATFORM=offscreen) the window lives off screen; the picture is the
// same. Exits 1 when the text or the colour did not arrive.
#include "grid/control/Vkgrid.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"

#include <iostream>

using namespace orvi;

int main(int Argc, char** Argv) {
  TForm Form;
  Form.SetCaption("Hello grid");
  Form.SetBounds(100, 100, 400, 240);

  auto* Grid = new TOrviGrid(&Form); // the form owns the grid and frees it
  Grid->SetParent(&Form);            // and shows it inside its window
  Grid->SetBounds(0, 0, 400, 240);
  Grid->SetTexts(1, 1, "Hello 你好"); // (Col, Row): column 1 of row 1
  Grid->GetCells(2, 1)->SetColor(clYellow);
  TQdCell* Cell = nullptr;
  bool Looked = !Grid->SeekCell(3, 1, Cell); // SeekCell only looks: no cell was made

  Form.Show(); // painting makes the cells it shows
  Application()->ProcessMessages();
  TBitmap Picture(400, 240);
  Form.PaintTo(Picture.GetCanvas(), 0, 0);
  if (Argc > 1) Picture.SaveToFile(Argv[1]);

  // Inside cell (2, 1), clear of its grid lines.
  TColor Inside = Picture.GetPixel(Grid->CalcLeft(2) + 5, Grid->CalcTop(1) + 5);
  bool Ok = Looked && Grid->GetTexts(1, 1) == "Hello 你好" && Inside == clYellow;
  std::cout << (Ok ? "hello-grid: ok" : "hello-grid: FAILED") << "\n";
  return Ok ? 0 : 1;
}
