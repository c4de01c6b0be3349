// orvi-designer: with a design file it opens the grid designer on that file alone (the
// apply commands greyed); without one it hosts one component of the palette page
// "OrviGrid", whose stored form it saves for an application to load with ReadComponent.
#include "DesignHost.h"

#include "grid/design/Qdgriddsgner.h"
#include "grid/design/Vkgridreg.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <iostream>
#include <string>

using namespace orvi;

int main(int Argc, char** Argv) {
  RegisterGridComponents();
  try {
    if (Argc > 1) {
      TOrviGridDesigner Designer;
      Designer.LoadDesign(Argv[1]);
      Designer.ShowModal();
      return 0;
    }
    TDesignHost Host;
    Host.OnClose = [](TObject*, TCloseAction&) { Application()->Terminate(); };
    Host.Show();
    Application()->Run();
  } catch (const Exception& E) {
    std::cerr << "orvi-designer: " << E.what() << "\n";
    return 1;
  }
  return 0;
}
