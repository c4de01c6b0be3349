// poppler-utils read the PDFs the tests print: pdfinfo for pages, size and title,
// pdftotext for the text of a page, pdftoppm for its pixels. Each run has a time limit.
#pragma once

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvi::test {

// Runs a shell command (30 s at most) and returns what it printed; throws on failure.
inline std::string RunTool(const std::string& Command) {
  std::string Output;
  FILE* Pipe = ::popen(("timeout 30 " + Command + " 2>&1").c_str(), "r");
  if (!Pipe) throw std::runtime_error("cannot run " + Command);
  std::array<char, 4096> Buffer;
  size_t N;
  while ((N = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    Output.append(Buffer.data(), N);
  if (::pclose(Pipe) != 0) throw std::runtime_error(Command + " failed: " + Output);
  return Output;
}

inline std::string Quoted(const std::filesystem::path& File) { return "'" + File.string() + "'"; }

struct TPdfInfo {
  int Pages = 0;
  double Width = 0, Height = 0; // points, of the first page
  std::string Title;
};

inline TPdfInfo PdfInfo(const std::filesystem::path& File) {
  std::string Text = RunTool("pdfinfo " + Quoted(File));
  TPdfInfo Info;
  std::smatch M;
  if (std::regex_search(Text, M, std::regex(R"(Pages:\s+(\d+))"))) Info.Pages = std::stoi(M[1]);
  if (std::regex_search(Text, M, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
    Info.Width = std::stod(M[1]);
    Info.Height = std::stod(M[2]);
  }
  if (std::regex_search(Text, M, std::regex(R"(Title:\s+([^\n]*))"))) Info.Title = M[1];
  return Info;
}

// The text of page Page (from 1).
inline std::string PdfText(const std::filesystem::path& File, int Page) {
  std::string P = std::to_string(Page);
  return RunTool("pdftotext -f " + P + " -l " + P + " " + Quoted(File) + " -");
}

// A page's text without blanks and line breaks, so that "第 1 页" reads "第1页".
inline std::string Squeezed(std::string Text) {
  Text.erase(std::remove_if(Text.begin(), Text.end(),
                            [](char C) { return C == ' ' || C == '\n' || C == '\f'; }),
             Text.end());
  return Text;
}

// The page numbers the file's pages give after "第" in their feet ("第 2 页 共 6 页"),
// in order; 0 for a page without one.
inline std::vector<int> FootPageNumbers(const std::filesystem::path& File) {
  std::vector<int> Numbers;
  const int Count = PdfInfo(File).Pages;
  for (int I = 1; I <= Count; ++I) {
    std::string Text = Squeezed(PdfText(File, I));
    size_t At = Text.find("第");
    Numbers.push_back(At == std::string::npos ? 0 : std::stoi(Text.substr(At + 3)));
  }
  return Numbers;
}

// Page Page (from 1) rendered at Dpi.
inline QImage PdfPage(const std::filesystem::path& File, int Page, int Dpi) {
  std::filesystem::path Base =
      std::filesystem::temp_directory_path() /
      ("orvi-page-" + std::to_string(::getpid()) + "-" + std::to_string(Page));
  std::string P = std::to_string(Page);
  RunTool("pdftoppm -singlefile -png -r " + std::to_string(Dpi) + " -f " + P + " -l " + P + " " +
          Quoted(File) + " " + Quoted(Base));
  std::filesystem::path Png = Base.string() + ".png";
  QImage Image(QString::fromStdString(Png.string()));
  std::filesystem::remove(Png);
  return Image;
}

} // namespace orvi::test
