/*
 * Follows a text or value on its way into a cell and back out: parsing, events, permission checks,
 * storage, display and the file. SetText and SetTexts act as code and SetEditText as the in-place
 * editor, and the two differ in permissions, in the flag handlers receive and in line wrapping.
 * The typed setters store a value without parsing it as typed text. Parsing and display depend on
 * the process-wide format settings, so tests run in a fixture that restores them. Events are
 * observed by recording handlers attached to a grid of the test's own.
 */
#include "grid/control/Vkgrid.h"
#include "grid/model/CellFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// Records every text and value event of a grid, in order.
struct TEventLog {
  std::vector<std::string> Events;

  // Takes over three handlers of the grid, and each keeps a pointer to this log, so the log must
  // stay in place for as long as the grid can raise them.
  void Attach(TQdCustomGrid& G) {
    G.OnCellTextChanging = [this](TObject*, TPoint P, std::string& Text, bool&) {
      Events.push_back("changing " + Where(P) + " " + Text);
    };
    G.OnSetCellText = [this](TObject*, TPoint P, std::string& Text, bool ByCode) {
      // The flag tells a text set by code from one typed in the editor.
      Events.push_back(std::string(ByCode ? "set-code " : "set-edit ") + Where(P) + " " + Text);
    };
    G.OnCellTextChanged = [this](TObject*, int32_t Col, int32_t Row) {
      Events.push_back("changed " + Where({Col, Row}));
    };
  }
  static std::string Where(TPoint P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }
};

// The process-wide locale, restored after each test that changes it.
class CellText : public ::testing::Test {
protected:
  // Copied when the fixture is built, before the test body can change the settings, and put back
  // even if the test fails.
  TFormatSettings Saved = GetFormatSettings();
  void TearDown() override { SetFormatSettings(Saved); }
};

struct TTextCase {
  const char* Input;
  bool StringGrid;       // goxStringGrid in OptionsEx
  uint16_t FormatBefore; // the cell's format index before the text arrives
  TQdCellValueType Type;
  double Number; // for zvtNumber
  const char* Display;
  const char* Edit;
  // Differs from FormatBefore where a date or time was recognized in a cell without a format of
  // its own.
  uint16_t FormatAfter;
};

TEST_F(CellText, TextInTable) {
  const double March1 = EncodeDate(2024, 3, 1);
  // A cell with format 0 takes 14 for a date and 18 for a time alone; 12:30 is 12.5 / 24 = 0.52083
  // of a day. With format 4 the same date stays a plain number, 45352. A date with a time displays
  // the date alone, but the edit text keeps the time. The string-grid option and format 49 both
  // keep the input as text, so "007" keeps its zeros in the first and "12" stays a string under
  // the second.
  const TTextCase Cases[] = {
      {"12.5", false, 0, zvtNumber, 12.5, "12.5", "12.5", 0},
      {"-1.5e3", false, 0, zvtNumber, -1500, "-1500", "-1500", 0},
      {"1E-7", false, 0, zvtNumber, 1e-7, "1E-7", "1E-7", 0},
      {"12.5", false, 2, zvtNumber, 12.5, "12.50", "12.5", 2},
      {"1,234", false, 0, zvtString, 0, "1,234", "1,234", 0}, // no thousands separators
      {"2024-03-01", false, 0, zvtNumber, March1, "2024-03-01", "2024-03-01", 14},
      {"2024-03-01 12:30", false, 0, zvtNumber, March1 + 0.5208333333333334, "2024-03-01",
       "2024-03-01 12:30:00", 14},
      {"12:30", false, 0, zvtNumber, 0.5208333333333334, "12:30:00", "12:30:00", 18},
      {"2024-03-01", false, 4, zvtNumber, March1, "45,352.00", "45352",
       4}, // a format of its own stays
      {"true", false, 0, zvtNumber, 1, "1", "1", 0},
      {"FALSE", false, 0, zvtNumber, 0, "0", "0", 0},
      {"Truely", false, 0, zvtString, 0, "Truely", "Truely", 0},
      {"007", false, 0, zvtNumber, 7, "7", "7", 0},
      {"007", true, 0, zvtString, 0, "007", "007", 0},
      {"2024-03-01", true, 0, zvtString, 0, "2024-03-01", "2024-03-01", 0},
      {"12", false, 49, zvtString, 0, "12", "12", 49},
      {"a longer text than eight bytes", false, 0, zvtString, 0, "a longer text than eight bytes",
       "a longer text than eight bytes", 0},
  };
  for (const TTextCase& C : Cases) {
    SCOPED_TRACE(C.Input);
    TOrviGrid G;
    if (C.StringGrid) G.SetOptionsEx(TGridOptionsEx{goxStringGrid});
    TQdCell* Cell = G.GetCells(1, 1);
    // Must come before the text, because the format decides how the text is read.
    if (C.FormatBefore) Cell->GetStyle()->SetFormatIndex(C.FormatBefore);
    Cell->SetText(C.Input);
    EXPECT_EQ(Cell->GetValueType(), C.Type);
    if (C.Type == zvtNumber)
      EXPECT_NEAR(Cell->GetAsFloat(), C.Number, 1e-9);
    else
      EXPECT_EQ(Cell->GetAsString(), C.Input);
    EXPECT_EQ(Cell->GetText(), C.Display);
    EXPECT_EQ(Cell->GetEditText(), C.Edit);
    EXPECT_EQ(Cell->GetFormatIndex(), C.FormatAfter);
    // What the editor shows reads back as the same value.
    Cell->SetEditText(Cell->GetEditText());
    EXPECT_EQ(Cell->GetText(), C.Display);
  }
}

TEST_F(CellText, NumbersAndDatesFollowTheLocale) {
  // Works on a copy: nothing changes for the cells until the settings are installed. With day
  // before month, 01/03/2024 reads as 1 March.
  TFormatSettings S = GetFormatSettings();
  S.DecimalSeparator = ",";
  S.ThousandSeparator = ".";
  S.DateSeparator = "/";
  S.ShortDateFormat = "dd/mm/yyyy";
  SetFormatSettings(S);
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  Cell->SetText("12,5");
  EXPECT_EQ(Cell->GetValueType(), zvtNumber);
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), 12.5);
  EXPECT_EQ(Cell->GetText(), "12,5");
  Cell->SetText("12.5"); // the dot is no decimal separator here
  EXPECT_EQ(Cell->GetValueType(), zvtString);
  Cell->SetText("01/03/2024");
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(Cell->GetText(), "01/03/2024");
  // The number format's pattern is the same under each locale; the separators come from the
  // settings, hence "1.234,50".
  G.GetCells(2, 1)->GetStyle()->SetFormatIndex(4);
  G.GetCells(2, 1)->SetAsFloat(1234.5);
  EXPECT_EQ(G.GetTexts(2, 1), "1.234,50");
}

TEST_F(CellText, EventsInOrderAndNoneWhenVetoed) {
  TOrviGrid G;
  TEventLog Log;
  Log.Attach(G);
  // One accepted write raises three events: before the change, on storing the text, and after the
  // change.
  G.SetTexts(2, 3, "5");
  EXPECT_EQ(Log.Events,
            (std::vector<std::string>{"changing 2,3 5", "set-code 2,3 5", "changed 2,3"}));

  Log.Events.clear();
  G.GetCells(2, 3)->SetEditText("6");
  EXPECT_EQ(Log.Events,
            (std::vector<std::string>{"changing 2,3 6", "set-edit 2,3 6", "changed 2,3"}));

  Log.Events.clear();
  // Replaces the log's own handler, so an empty log now shows that neither of the two later events
  // ran after the veto.
  G.OnCellTextChanging = [&](TObject*, TPoint, std::string&, bool& Accept) { Accept = false; };
  G.SetTexts(2, 3, "7");
  EXPECT_EQ(G.GetTexts(2, 3), "6");
  EXPECT_TRUE(Log.Events.empty());

  G.OnCellTextChanging = nullptr;
  // Refuses a write from code as well as one from the editor, unlike the edit permission, which
  // concerns the editor alone.
  G.OnCellCanModify = [](TObject*, TPoint, bool& Allow) { Allow = false; };
  G.SetTexts(2, 3, "8");
  G.GetCells(2, 3)->SetEditText("8");
  EXPECT_EQ(G.GetTexts(2, 3), "6");
  EXPECT_TRUE(Log.Events.empty());
}

TEST_F(CellText, HandlersMayRewriteTheText) {
  TOrviGrid G;
  // The text "4" becomes "40" in the first handler and "-40" in the second, and the cell ends up
  // with a number: parsing works on the text the handlers leave.
  G.OnCellTextChanging = [](TObject*, TPoint, std::string& Text, bool&) { Text += "0"; };
  G.OnSetCellText = [](TObject*, TPoint, std::string& Text, bool) { Text = "-" + Text; };
  G.SetTexts(1, 1, "4");
  EXPECT_DOUBLE_EQ(G.GetCells(1, 1)->GetAsFloat(), -40);

  std::vector<bool> ForDisplay;
  // Alters what is read, not what is stored. The flag is true for GetText and false for
  // GetEditText, which lets a handler treat the two differently.
  G.OnGetCellText = [&](TObject*, TPoint P, std::string& Text, bool Display) {
    ForDisplay.push_back(Display);
    if (P.X == 1) Text = "[" + Text + "]";
  };
  EXPECT_EQ(G.GetCells(1, 1)->GetText(), "[-40]");
  EXPECT_EQ(G.GetCells(1, 1)->GetEditText(), "[-40]");
  EXPECT_EQ(ForDisplay, (std::vector<bool>{true, false}));
}

TEST_F(CellText, EmptyTextEmptiesOnceAndOnlyAFullCell) {
  TOrviGrid G;
  int Changes = 0;
  G.OnCellValueChanged = [&](TObject*) { ++Changes; };
  G.SetTexts(1, 1, "5");
  // Filling the cell counted as a change; from here the one counted is the emptying.
  Changes = 0;
  G.SetTexts(1, 1, "");
  EXPECT_TRUE(G.GetCells(1, 1)->IsEmpty());
  EXPECT_EQ(Changes, 1);
  G.SetTexts(1, 1, "");
  // This cell never held a value, so there is nothing to empty and no event.
  G.SetTexts(1, 2, "");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(G.GetCells(1, 2)->GetValueType(), zvtNull);
}

TEST_F(CellText, NothingIsRaisedWhileUpdating) {
  TOrviGrid G;
  TEventLog Log;
  Log.Attach(G);
  G.BeginUpdate();
  G.SetTexts(1, 1, "1");
  // Events skipped inside the bracket are not made up for when it ends; the value itself is
  // stored.
  G.EndUpdate();
  EXPECT_TRUE(Log.Events.empty());
  EXPECT_EQ(G.GetTexts(1, 1), "1");
}

TEST_F(CellText, FixedCellsAndReentryRaiseNoChangeNotification) {
  TOrviGrid G;
  std::vector<TPoint> Changed;
  G.OnCellTextChanged = [&](TObject*, int32_t Col, int32_t Row) {
    Changed.push_back({Col, Row});
    // Writes into the next column. If this raised the event again, the handler would go on from
    // column to column; it is expected to run once while the echo is still stored.
    G.SetTexts(Col + 1, Row, "echo"); // a change made by the handler itself
  };
  G.SetTexts(0, 1, "header");
  G.SetTexts(1, 0, "header");
  EXPECT_TRUE(Changed.empty());
  G.SetTexts(1, 1, "x");
  ASSERT_EQ(Changed.size(), 1u);
  EXPECT_EQ(G.GetTexts(2, 1), "echo");
}

TEST_F(CellText, AFailingChangeHandlerStillHearsTheNextChange) {
  TOrviGrid G;
  std::vector<TPoint> Changed;
  G.OnCellTextChanged = [&](TObject*, int32_t Col, int32_t Row) {
    Changed.push_back({Col, Row});
    // The value is stored before the handler runs, so it survives the error. Whatever holds off
    // nested notifications must be released when the error passes through, or the second change
    // would go unheard.
    if (Changed.size() == 1) throw Exception("handler failed");
  };
  EXPECT_THROW(G.SetTexts(1, 1, "x"), Exception);
  EXPECT_EQ(G.GetTexts(1, 1), "x");
  G.SetTexts(2, 1, "y");
  ASSERT_EQ(Changed.size(), 2u);
  EXPECT_EQ(Changed[1], Point(2, 1));
}

// Notes the cells in the order of the calls, so one comparison checks which cells were reported,
// how often and in what order.
struct TRecalcProbe : IVkRecalcHook {
  std::vector<TQdCell*> Cells;
  void CellValueChanged(TQdCell* Cell) override { Cells.push_back(Cell); }
};

TEST_F(CellText, RecalculationHookHearsDataCellChanges) {
  TOrviGrid G;
  TRecalcProbe Probe;
  G.SetRecalcHook(&Probe);
  G.SetTexts(1, 1, "3");
  // A fixed cell: its change must not reach the hook, while a text and a number in data cells both
  // do.
  G.SetTexts(0, 0, "corner");
  G.GetCells(2, 2)->SetAsFloat(4);
  EXPECT_EQ(Probe.Cells, (std::vector<TQdCell*>{G.GetCells(1, 1), G.GetCells(2, 2)}));
}

TEST_F(CellText, CellNotMaintainDataStoresOnlyHeaders) {
  TOrviGrid G;
  // Added to the current options, so the grid's defaults stay in force.
  G.SetOptions(G.GetOptions() + TGridOptions{goCellNotMaintainData});
  G.SetTexts(1, 1, "12");
  G.SetTexts(1, 0, "Name");
  EXPECT_TRUE(G.GetCells(1, 1)->IsEmpty());
  EXPECT_EQ(G.GetTexts(1, 0), "Name");
  // The application supplies the data through the text event.
  G.OnGetCellText = [](TObject*, TPoint P, std::string& Text, bool) {
    // Leaves row 0 alone, whose texts are still stored in the grid.
    if (P.Y > 0) Text = "row " + std::to_string(P.Y);
  };
  EXPECT_EQ(G.GetTexts(1, 3), "row 3");
}

TEST_F(CellText, LinesTypedInTheEditorWrapTheCell) {
  TOrviGrid G;
  // The alignment comes from the column. When the editor turns on wrapping, the cell gets a style
  // of its own, and that must start from the column's style or the centering would be lost.
  G.GetCols(2)->GetStyle()->SetHorzAlign(haCenter);
  TQdCell* Cell = G.GetCells(2, 1);
  Cell->SetEditText("one\r\ntwo");
  EXPECT_TRUE(Cell->PeekStyle()->GetWrapText());
  EXPECT_EQ(Cell->PeekStyle()->GetHorzAlign(), haCenter);
  EXPECT_TRUE(Cell->IsWrapText());

  TQdCell* Right = G.GetCells(3, 1);
  Right->GetStyle()->SetHorzAlign(haRight);
  Right->SetEditText("a\nb");
  EXPECT_TRUE(Right->PeekStyle()->GetWrapText());
  EXPECT_EQ(Right->PeekStyle()->GetHorzAlign(), haRight); // its own alignment stays
  TQdCell* LoneCR = G.GetCells(1, 2);
  // A carriage return, a line feed and the pair each count as a line break.
  LoneCR->SetEditText("a\rb");
  EXPECT_TRUE(LoneCR->IsWrapText());
  TQdCell* OneLine = G.GetCells(1, 3);
  OneLine->SetEditText("a b");
  EXPECT_FALSE(OneLine->IsWrapText());

  TQdCell* ByCode = G.GetCells(4, 1);
  // The same kind of text set by code leaves wrapping off. The grid option below then wraps the
  // cell without a style change on it.
  ByCode->SetText("x\r\ny");
  EXPECT_FALSE(ByCode->IsWrapText());
  G.SetOptionsEx(TGridOptionsEx{goWrapText});
  EXPECT_TRUE(ByCode->IsWrapText());
}

TEST_F(CellText, EditPermissionFromGridStyleAndEvent) {
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  EXPECT_TRUE(Cell->CanEdit());
  // Blocks the editor's way in without an error: the cell simply stays as it was.
  G.SetAllowEdit(false);
  EXPECT_FALSE(Cell->CanEdit());
  Cell->SetEditText("1");
  EXPECT_TRUE(Cell->IsEmpty());
  Cell->SetText("2"); // code is not the editor
  EXPECT_EQ(Cell->GetText(), "2");
  Cell->Clear(); // clearing is an edit
  EXPECT_EQ(Cell->GetText(), "2");

  G.SetAllowEdit(true);
  // Locks column 1 through its style, so the cell next to it can still be edited.
  G.GetCols(1)->GetStyle()->SetOptions(TQdCellOptions{gcoLocked});
  EXPECT_FALSE(Cell->CanEdit());
  EXPECT_TRUE(G.GetCells(2, 1)->CanEdit());

  std::vector<TPoint> Asked;
  G.OnCellCanEdit = [&](TObject*, TPoint P, bool& Allow) {
    Asked.push_back(P);
    Allow = false;
  };
  EXPECT_FALSE(G.GetCells(2, 1)->CanEdit());
  EXPECT_FALSE(Cell->CanEdit()); // already refused: the event is not asked
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], (TPoint{2, 1}));
}

// Records the request in place of measuring and does not call the base class, so the test needs no
// real text heights.
class TRowMeasuringGrid : public TOrviGrid {
public:
  std::vector<int32_t> Measured;
  void NeedAjustRowHeight(int32_t Row) override { Measured.push_back(Row); }
};

TEST_F(CellText, AutoRowHeightMeasuresRowsOutsideMergedRanges) {
  TRowMeasuringGrid G;
  G.SetTexts(1, 1, "a");
  EXPECT_TRUE(G.Measured.empty());
  G.SetAutoRowHeight(true);
  G.SetTexts(1, 2, "b");
  // The range lies within row 3, so its text asks for no measuring, and row 2 remains the single
  // entry. Switching the option on and merging ask for none here either.
  G.Merge(1, 3, 2, 3);
  G.SetTexts(1, 3, "c");
  EXPECT_EQ(G.Measured, (std::vector<int32_t>{2}));
}

TEST_F(CellText, TypedAccessors) {
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  // An empty cell reads as zero, as an empty string and as null, without an error.
  EXPECT_EQ(Cell->GetAsFloat(), 0);
  EXPECT_EQ(Cell->GetAsString(), "");
  EXPECT_TRUE(Cell->GetValue().IsNull());
  Cell->SetAsFloat(2.5);
  EXPECT_EQ(Cell->GetAsInteger(), 2); // halves to even
  Cell->SetAsFloat(3.5);
  EXPECT_EQ(Cell->GetAsInteger(), 4);
  // Not zero, yet it reads as false.
  Cell->SetAsFloat(0.4);
  EXPECT_FALSE(Cell->GetAsBoolean());
  Cell->SetAsBoolean(true);
  EXPECT_EQ(Cell->GetValueType(), zvtNumber);
  EXPECT_EQ(Cell->GetText(), "1");
  // Stays a string although it looks like a number, where SetText would have parsed it. It is
  // converted when read as a number, and a text that cannot be converted raises instead of giving
  // zero.
  Cell->SetAsString("12.25");
  EXPECT_EQ(Cell->GetValueType(), zvtString);
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), 12.25);
  EXPECT_EQ(Cell->GetValueByType(zvtNumber), Variant(12.25));
  Cell->SetAsString("");
  EXPECT_EQ(Cell->GetValueType(), zvtNull);
  Cell->SetAsString("abc");
  EXPECT_THROW(Cell->GetAsFloat(), EConvertError);
  EXPECT_THROW(Cell->GetAsDateTime(), EConvertError);
  EXPECT_EQ(Cell->GetAsString(), "abc"); // unchanged by the failures
  Cell->SetAsString("2024-03-01");
  EXPECT_DOUBLE_EQ(Cell->GetAsDateTime(), EncodeDate(2024, 3, 1));

  TQdCell* Day = G.GetCells(2, 1);
  // A date value gives a cell without a format the date format; the cell with format 7 below keeps
  // its own.
  Day->SetAsDateTime(EncodeDate(2024, 3, 1));
  EXPECT_EQ(Day->GetFormatIndex(), DateFormatIndex);
  EXPECT_EQ(Day->GetText(), "2024-03-01");
  TQdCell* Money = G.GetCells(3, 1);
  Money->GetStyle()->SetFormatIndex(7);
  Money->SetAsDateTime(2.5);
  EXPECT_EQ(Money->GetFormatIndex(), 7);

  Cell->SetValue(Variant(1.5));
  EXPECT_EQ(Cell->GetValueType(), zvtNumber);
  Cell->SetValue(Variant::Null());
  EXPECT_TRUE(Cell->IsEmpty());
}

// Strings live in place up to 8 bytes, in pooled blocks up to 27 and on the heap beyond;
// every length is replaced by every other, so each kind of block is freed by the kind
// that follows it.
TEST_F(CellText, StringsOfEveryLengthKeepTheirBytes) {
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  std::vector<std::string> Texts;
  // Lengths up to 40 go past both limits, with lengths on either side of 8 and 27.
  for (size_t Length = 1; Length <= 40; ++Length) {
    std::string Text;
    // Builds exactly Length bytes. The Chinese character takes three and is added only where three
    // still fit, so it is never cut: length 8 is the character, two x's and the character again,
    // length 2 is just two x's.
    while (Text.size() < Length)
      Text += Text.size() % 5 == 0 && Length - Text.size() >= 3 ? "文" : "x";
    Texts.push_back(Text);
  }
  // 40 lengths by 40 make 1600 replacements, each length with itself included.
  for (const std::string& First : Texts)
    for (const std::string& Second : Texts) {
      Cell->SetAsString(First);
      Cell->SetAsString(Second);
      ASSERT_EQ(Cell->GetAsString(), Second);
    }
  Cell->SetAsFloat(1); // a number frees the last block
  EXPECT_EQ(Cell->GetAsString(), "1");
}

// Malformed UTF-8 is repaired on every way into a cell, before the events see it, so the
// text shown is the one the file saves and loads back.
TEST_F(CellText, MalformedUTF8IsRepairedOnTheWayInAndSurvivesTheFile) {
  // Three kinds of damage: a lead byte followed by a plain character, a byte that never occurs in
  // UTF-8, and a three-byte sequence cut off after two. Each becomes one replacement character of
  // three bytes, so 27 bytes grow to 32.
  const std::string Raw = "ab\xC3(\xFF" + std::string(20, 'x') + "\xE5\xAE";
  const std::string Repaired =
      "ab\xEF\xBF\xBD(\xEF\xBF\xBD" + std::string(20, 'x') + "\xEF\xBF\xBD";
  struct Way {
    const char* Name;
    // A plain function pointer, so the lambdas in the table must not capture; they get the grid
    // and the text as arguments.
    void (*Write)(TOrviGrid& G, const std::string& Text);
  } Ways[] = {
      {"SetTexts", [](TOrviGrid& G, const std::string& T) { G.SetTexts(1, 1, T); }},
      {"SetEditText", [](TOrviGrid& G, const std::string& T) { G.GetCells(1, 1)->SetEditText(T); }},
      {"SetValue",
       [](TOrviGrid& G, const std::string& T) { G.GetCells(1, 1)->SetValue(Variant(T)); }},
      {"SetAsString", [](TOrviGrid& G, const std::string& T) { G.GetCells(1, 1)->SetAsString(T); }},
      {"a handler's text",
       [](TOrviGrid& G, const std::string& T) {
         // Holds its own copy of the malformed text and puts it in place of a harmless one, after
         // the incoming text has been checked.
         G.OnCellTextChanging = [T](TObject*, TPoint, std::string& Text, bool&) { Text = T; };
         G.SetTexts(1, 1, "plain");
       }},
  };
  for (const Way& W : Ways) {
    TOrviGrid G;
    std::vector<std::string> Seen;
    G.OnSetCellText = [&](TObject*, TPoint, std::string& Text, bool) { Seen.push_back(Text); };
    W.Write(G, Raw);
    EXPECT_EQ(G.GetTexts(1, 1), Repaired) << W.Name;
    // The text events hear the repaired text; a handler's own text is repaired at the store.
    if (W.Name[0] != 'a') {
      for (const std::string& Text : Seen) EXPECT_EQ(Text, Repaired) << W.Name;
    }

    TMemoryStream Stream;
    G.SaveToStream(Stream, true);
    // Saving leaves the position at the end, so loading would find nothing without going back.
    Stream.SetPosition(0);
    TOrviGrid Loaded;
    Loaded.LoadFromStream(Stream);
    EXPECT_EQ(Loaded.GetTexts(1, 1), Repaired) << W.Name;
  }
}

TEST_F(CellText, CompareSortsEmptyThenNumbersAndTextsByBytes) {
  TOrviGrid G;
  TQdCell* Empty = G.GetCells(1, 1);
  TQdCell* Two = G.GetCells(1, 2);
  TQdCell* Ten = G.GetCells(1, 3);
  TQdCell* Apple = G.GetCells(1, 4);
  TQdCell* App = G.GetCells(1, 5);
  TQdCell* OneText = G.GetCells(1, 6);
  Two->SetAsFloat(2);
  Ten->SetAsFloat(10);
  Apple->SetAsString("apple");
  App->SetAsString("app");
  OneText->SetAsString("1");
  struct TCase {
    TQdCell* A;
    TQdCell* B;
    int Sign;
  };
  // An empty cell comes before anything else and equals another empty one. Two numbers compare by
  // value, 2 before 10. A number and a string compare as texts, so "10" comes after "1" but before
  // "apple". A text that begins another comes first. Pairs are listed both ways round to show that
  // the sign flips.
  const TCase Cases[] = {
      {Empty, G.GetCells(2, 1), 0},
      {Empty, Two, -1},
      {Two, Empty, 1},
      {Two, Ten, -1},
      {Ten, Two, 1},
      {Two, Two, 0},
      {Ten, Apple, -1},
      {Ten, OneText, 1}, // "10" > "1"
      {Two, OneText, 1},
      {App, Apple, -1},
      {Apple, App, 1},
      {Apple, Empty, 1},
      {OneText, Ten, -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.A->GetText() + " vs " + C.B->GetText());
    int R = C.A->Compare(C.B);
    // Reduces the result to -1, 0 or 1, as its sign is what counts and not its size.
    EXPECT_EQ((R > 0) - (R < 0), C.Sign);
  }
}

TEST_F(CellText, ListOperationsAreNotSupportedByThePlainCell) {
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  // Caught by hand because the message is compared too; the calls after it are checked just for
  // raising.
  try {
    Cell->AddItem("x");
    FAIL() << "AddItem did not raise";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "此单元格类型不支持该方法");
  }
  EXPECT_THROW(Cell->GetItemCount(), Exception);
  EXPECT_THROW(Cell->GetItems(0), Exception);
  EXPECT_THROW(Cell->SetItems(0, "x"), Exception);
  EXPECT_THROW(Cell->InsertItem(0, "x"), Exception);
  EXPECT_THROW(Cell->ClearItems(), Exception);
}

} // namespace
