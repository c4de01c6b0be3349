// The workbook tab: the formatted sheet saved as an xls workbook and read back into the
// tab's grid, and LibreOffice's own PDF of that file, when the office is installed.
#include "DemoSheets.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace orvi::demo {

std::string BuildWorkbookSheet(TOrviGrid& Grid, const std::string& Folder) {
  std::filesystem::create_directories(Folder);
  std::string File = (std::filesystem::path(Folder) / "workbook.xls").string();
  TOrviGrid Source;
  BuildFormattedSheet(Source);
  Source.SaveToExcel(File, "销售报表");
  Grid.LoadFromExcel(File, std::string("销售报表"));
  return File;
}

std::string ConvertWithOffice(const std::string& File, const std::string& Folder) {
  std::filesystem::path Profile =
      std::filesystem::temp_directory_path() / ("orvi_demo_office_" + std::to_string(::getpid()));
  std::string Command = "timeout 180 soffice -env:UserInstallation=file://" + Profile.string() +
                        " --headless --convert-to pdf --outdir '" + Folder + "' '" + File +
                        "' > /dev/null 2>&1";
  int Status = std::system(Command.c_str());
  std::filesystem::remove_all(Profile);
  std::filesystem::path Pdf = std::filesystem::path(Folder) / "workbook.pdf";
  return Status == 0 && std::filesystem::exists(Pdf) ? Pdf.string() : std::string();
}

} // namespace orvi::demo
