/*
 * Checks the traffic between a grid and an outside model in both directions. An edit on the grid
 * goes to TextModel, which changes its own map or counts first and then calls its listeners; the
 * tests read the grid to see what the listener wrote back. SetModel with a model registers one
 * listener, and SetModel with nullptr takes it out again.
 */
#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace orvi;

namespace {
// A small application model: a map of texts that reports every change to its listeners.
class TextModel : public TInterfacedObject, public IVkGridModel {
public:
  std::map<std::pair<int32_t, int32_t>, std::string> Texts;
  std::vector<IVkGridModelListener*> Listeners;
  int32_t Rows = 5, Cols = 5;
  int Queries = 0;

  void InsertRow(int32_t Row, int32_t Count) override {
    // The count changes before the listeners hear of it, so one that asks for it gets the new
    // value. The texts stay under their old keys.
    Rows += Count;
    for (auto* L : Listeners) L->RowChanged(Row, Count, true, this);
  }
  void InsertCol(int32_t Col, int32_t Count) override {
    Cols += Count;
    for (auto* L : Listeners) L->ColChanged(Col, Count, true, this);
  }
  void DeleteRow(int32_t Row, int32_t Count) override {
    Rows -= Count;
    for (auto* L : Listeners) L->RowChanged(Row, Count, false, this);
  }
  void DeleteCol(int32_t Col, int32_t Count) override {
    Cols -= Count;
    for (auto* L : Listeners) L->ColChanged(Col, Count, false, this);
  }
  void SetValue(int32_t Col, int32_t Row, const Variant& Value) override {
    Texts[{Col, Row}] = VarToStr(Value);
    for (auto* L : Listeners) L->ValueChanged(Col, Row, Col, Row, this);
  }
  Variant GetValue(int32_t Col, int32_t Row) override {
    auto It = Texts.find({Col, Row});
    return It == Texts.end() || It->second.empty() ? Variant::Null() : Variant(It->second);
  }
  std::string GetText(int32_t Col, int32_t Row) override {
    auto It = Texts.find({Col, Row});
    // Looked up with find, because operator[] would add an entry for a mere read.
    return It == Texts.end() ? std::string() : It->second;
  }
  int32_t GetRowCount() override { return Rows; }
  int32_t GetColCount() override { return Cols; }
  void QueryCell(int32_t, int32_t) override { ++Queries; }
  void AddListener(IVkGridModelListener* L) override {
    L->_AddRef();
    Listeners.push_back(L);
  }
  void RemoveListener(IVkGridModelListener* L) override {
    // Taken out of the list before its reference is given back, so the list never holds a released
    // listener.
    std::erase(Listeners, L);
    L->_Release();
  }
};
} // namespace

TEST(ModelListener, EditsGoThroughTheModelAndComeBackThroughTheListener) {
  TInterfaceRef<TextModel> Model(new TextModel);
  TOrviGrid G;
  G.SetModel(Model.Get());
  ASSERT_EQ(Model->Listeners.size(), 1u);

  G.SetTexts(2, 2, "12");
  EXPECT_EQ((Model->Texts[{2, 2}]), "12");
  EXPECT_EQ(G.GetTexts(2, 2), "12"); // written back by the listener

  // Put into the map without a report, so the grid can learn of it only through the insertion
  // below.
  Model->Texts[{1, 3}] = "new";
  G.InsertRow(3, 1); // the model inserts and reports; the grid inserts and fills the row
  EXPECT_EQ(G.GetRowCount(), 6);
  EXPECT_EQ(G.GetTexts(1, 3), "new");

  // Row 3 moves up to row 2 in the grid, while the model's map still has the text under {1, 3}.
  G.DeleteRow(2, 1);
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetTexts(1, 2), "new");

  Model->Texts[{3, 0}] = "col";
  G.InsertCol(3, 1);
  EXPECT_EQ(G.GetColCount(), 6);
  EXPECT_EQ(G.GetTexts(3, 0), "col");

  G.SetModel(nullptr);
  EXPECT_TRUE(Model->Listeners.empty());
  G.SetTexts(1, 1, "local");
  EXPECT_EQ((Model->Texts.count({1, 1})), 0u);
}

TEST(ModelListener, ValueChangedCreatesCellsOnlyForContent) {
  TInterfaceRef<TextModel> Model(new TextModel);
  TOrviGrid G;
  G.SetModel(Model.Get());
  Model->Texts[{1, 1}] = "a";
  // The reported range is columns 1 to 3 and rows 1 to 2, six cells, of which one has text.
  Model->Listeners[0]->ValueChanged(1, 1, 3, 2, Model.Get());
  TQdCell* C;
  EXPECT_TRUE(G.SeekCell(1, 1, C));
  EXPECT_FALSE(G.SeekCell(2, 1, C));
  EXPECT_FALSE(G.SeekCell(3, 2, C));
  G.SetModel(nullptr);
}

TEST(ModelListener, PermissionChecksAskTheModelWithoutUsingItsAnswer) {
  TInterfaceRef<TextModel> Model(new TextModel);
  TOrviGrid G;
  G.SetModel(Model.Get());
  TQdCell* Cell = G.GetCells(1, 1);
  EXPECT_TRUE(Cell->CanEdit());
  EXPECT_TRUE(Cell->CanModify());
  EXPECT_EQ(Model->Queries, 2);
  G.OnCellCanModify = [](TObject*, TPoint, bool& Allow) { Allow = false; };
  G.SetTexts(1, 1, "refused");
  EXPECT_EQ((Model->Texts.count({1, 1})), 0u); // a refused text never reaches the model
  EXPECT_EQ(Model->Queries, 3);
  G.SetModel(nullptr);
}

// Malformed UTF-8 reaches an outside model already repaired, as it reaches a cell, and the
// model's own malformed text is repaired on its way back into the cell.
TEST(ModelListener, TheModelHearsRepairedUTF8) {
  TInterfaceRef<TextModel> Model(new TextModel);
  TOrviGrid G;
  G.SetModel(Model.Get());
  // C3 opens a two-byte sequence that is never completed; EF BF BD is U+FFFD, the replacement
  // character.
  G.SetTexts(2, 2, "a\xC3");
  EXPECT_EQ((Model->Texts[{2, 2}]), "a\xEF\xBF\xBD");
  EXPECT_EQ(G.GetTexts(2, 2), "a\xEF\xBF\xBD");
  // Two literals, since the b would otherwise be read as a further hex digit of the escape.
  Model->Texts[{1, 1}] = "\xFF"
                         "b";
  for (auto* L : Model->Listeners) L->ValueChanged(1, 1, 1, 1, Model.Get());
  EXPECT_EQ(G.GetTexts(1, 1), "\xEF\xBF\xBD"
                              "b");
}
