// What a page carries above and below the grid: report titles stacked down from the top
// of the header band, running heads stacked up from its bottom, running feet stacked
// down from the top of the footer band, and the page and date macros of their texts.
//
// The macro values are kept for the whole library, as the heads of every report read
// them: the dates are today's from the first use on (InitMacroValues refreshes them),
// the page number and count are set by each page drawn.
#include "grid/print/Qdprnprinter.h"

#include "grid/model/Qdgridclasses.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

namespace {
enum TMacro { mPage, mPages, mShortDate, mDate, mLongDate, mTime, MacroCount };

struct TMacroTable {
  // In the order they are replaced.
  std::array<const char*, MacroCount> Names = {"&[Page]", "&[Pages]",    "&[ShortDate]",
                                               "&[Date]", "&[LongDate]", "&[Time]"};
  std::array<std::string, MacroCount> Values;

  TMacroTable() { SetDates(); }
  void SetDates() {
    const TFormatSettings& F = GetFormatSettings();
    const TDateTime Moment = Now();
    Values[mShortDate] = FormatDateTime(F.ShortDateFormat, Moment, F);
    Values[mDate] = Values[mShortDate];
    Values[mLongDate] = FormatDateTime(F.LongDateFormat, Moment, F);
    Values[mTime] = FormatDateTime(F.LongTimeFormat, Moment, F);
  }
};

TMacroTable& Macros() {
  static TMacroTable Table;
  return Table;
}

// Every occurrence of Name in Text, in any letter case, becomes Value, except one right
// after an ampersand: "&&[Page]" prints as it is written.
std::string ReplaceMacro(const std::string& Text, std::string_view Name, const std::string& Value) {
  const std::string Lower = LowerCase(Text), Key = LowerCase(Name);
  std::string Out;
  size_t From = 0;
  for (size_t At = Lower.find(Key); At != std::string::npos;
       At = Lower.find(Key, At + Key.size())) {
    if (At > 0 && Text[At - 1] == '&') continue;
    Out.append(Text, From, At - From);
    Out += Value;
    From = At + Key.size();
  }
  Out.append(Text, From, std::string::npos);
  return Out;
}

TGridTextAlign HeadAlign(TQdPageColontitleAlign Align) {
  switch (Align) {
  case caLeft:
    return gaCenterLeft;
  case caRight:
    return gaCenterRight;
  case caCenter:
  case caFill:
    break;
  }
  return gaCenterCenter;
}
} // namespace

std::string ReplacePrintMacros(const std::string& Text) {
  const TMacroTable& M = Macros();
  std::string S = Text;
  for (int I = 0; I < MacroCount; ++I) S = ReplaceMacro(S, M.Names[I], M.Values[I]);
  return S;
}

void TQdPrnPrinter::SetPageMacros(int32_t Page, int32_t Pages) {
  Macros().Values[mPage] = IntToStr(Page);
  Macros().Values[mPages] = IntToStr(Pages);
}

void TQdPrnPrinter::InitMacroValues() {
  Macros().Values[mPages] = IntToStr(FReport ? FReport->Count() : 0);
  Macros().SetDates();
}

void TQdPrnPrinter::DrawReportTitle() {
  const TRect HR = FReport->GetPageLayout()->GetHeaderRect();
  TRect T{HR.Left, HR.Top, HR.Right, HR.Top};
  const TQdReprotTitles* Titles = FReport->GetTitles();
  TFont* Font = FCanvas->GetFont();
  for (int32_t I = 0; I < Titles->Count(); ++I) {
    const TQdReportTitle* Title = Titles->GetTitleItem(I);
    if (!Title->GetPrintOnAllPages() && FPageIndex != 0) continue;
    Font->Assign(Title->GetFont());
    int32_t Height = Title->GetHeight();
    if (Height == 0)
      Height = DrawTextHelper().CalcTextSize(Title->GetCaption(), T, Font, false, FCanvas).cy;
    T.Bottom = T.Top + Height;
    DrawTextHelper().DrawText(FCanvas, T, 0, 0, Title->GetCaption(), Title->GetAlign(), vaCenter,
                              false);
    T.Top = T.Bottom;
  }
}

// Items sit in slots across the band (Col) and on lines (Row): heads stack upwards from
// the band's bottom, the last line first, feet downwards from its top. Items of one Row
// share the line the first of them drawn opened.
void TQdPrnPrinter::DrawPageColontitle(bool Header) {
  const TQdPageColontitles* Items = Header ? FReport->GetPageHeader() : FReport->GetPageFooter();
  if (!Items || Items->Count() == 0) return;
  const TQdPageLayout* Layout = FReport->GetPageLayout();
  const TRect R = Header ? Layout->GetHeaderRect() : Layout->GetFooterRect();

  std::vector<const TQdPageColontitle*> Ordered;
  int32_t MinCol = Items->GetTitleItem(0)->GetCol(), MaxCol = MinCol;
  for (int32_t I = 0; I < Items->Count(); ++I) {
    const TQdPageColontitle* Item = Items->GetTitleItem(I);
    Ordered.push_back(Item);
    MinCol = std::min(MinCol, Item->GetCol());
    MaxCol = std::max(MaxCol, Item->GetCol());
  }
  MaxCol = std::max(MaxCol, 1);
  const int32_t Slot = R.Width() / std::max(1, MaxCol - MinCol + 1);
  std::stable_sort(Ordered.begin(), Ordered.end(),
                   [](const auto* A, const auto* B) { return A->GetRow() < B->GetRow(); });
  if (Header) std::reverse(Ordered.begin(), Ordered.end());

  TFont* Font = FCanvas->GetFont();
  const TQdPageColontitle* Previous = nullptr;
  int32_t Edge = Header ? R.Bottom : R.Top; // where the next line starts
  TRect Line;
  for (const TQdPageColontitle* Item : Ordered) {
    if (!Item->GetPrintOnAllPages() && FPageIndex != 0) continue;
    const std::string Text = ReplacePrintMacros(Item->GetCaption());
    Font->Assign(Item->GetFont());
    if (!Previous || Previous->GetRow() != Item->GetRow()) {
      int32_t Height = Item->GetHeight();
      if (Height == 0) Height = FCanvas->TextHeight(Text) * 3 / 2;
      Line.Top = Header ? Edge - Height : Edge;
      Line.Bottom = Line.Top + Height;
      Edge = Header ? Line.Top : Line.Bottom;
    }
    TRect ItemRect{R.Left + (Item->GetCol() - MinCol) * Slot, Line.Top, R.Right, Line.Bottom};
    WriteText(FCanvas, ItemRect, 0, 0, Text, HeadAlign(Item->GetAlign()), true);
    Previous = Item;
  }
}

} // namespace orvi
