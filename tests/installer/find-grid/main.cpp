// Creates a grid, writes a cell and reads it back; exits 0 when it reads what it wrote.
#include "grid/control/Vkgrid.h"

#include <iostream>

int main() {
  orvi::TOrviGrid Grid;
  Grid.SetRowCount(100);
  Grid.SetTexts(1, 1, "12.5");
  Grid.SetTexts(2, 99, "你好");
  bool Ok = Grid.GetTexts(1, 1) == "12.5" && Grid.GetTexts(2, 99) == "你好";
  std::cout << (Ok ? "grid ok" : "grid wrong") << std::endl;
  return Ok ? 0 : 1;
}
