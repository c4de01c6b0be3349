#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace orvi;

TEST(StylePool, EqualAttributesShareOneRecord) {
  TOrviGrid G;
  TQdGridStyle* A = G.GetCells(1, 1)->GetStyle();
  TQdGridStyle* B = G.GetCells(2, 2)->GetStyle();
  EXPECT_TRUE(A->GetIsDefault());
  A->SetHorzAlign(haCenter);
  A->SetBgColor(clYellow);
  B->SetBgColor(clYellow);
  B->SetHorzAlign(haCenter);
  EXPECT_EQ(A->Ref(), B->Ref()); // one record, compared by pointer
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(A->Data()), 2u);

  B->SetHorzAlign(haRight); // changing one leaves the other
  EXPECT_EQ(A->GetHorzAlign(), haCenter);
  EXPECT_FALSE(A->Ref() == B->Ref());
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(A->Data()), 1u);

  // Back to default values: the flags the setters added keep it a custom style.
  A->SetHorzAlign(haGeneral);
  A->SetBgColor(clNone);
  EXPECT_FALSE(A->GetIsDefault());
  A->SetUseAttributes(TQdStyleUsedAttribs());
  EXPECT_TRUE(A->GetIsDefault());
}

TEST(StylePool, TheLastReleaseFreesTheRecord) {
  TGridStyleData Unique;
  Unique.Pattern = 424242;
  {
    TQdGridStyle S;
    S.SetData(Unique);
    EXPECT_EQ(TQdResourceManager::Instance().RefCount(Unique), 1u);
    TQdGridStyle Copy(&S);
    EXPECT_EQ(TQdResourceManager::Instance().RefCount(Unique), 2u);
  }
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(Unique), 0u);
}

TEST(StylePool, SettersAndTheirFlags) {
  struct Case {
    const char* Name;
    void (*Set)(TQdGridStyle&);
    TQdStyleUsedAttribs Flags;
  } Cases[] = {
      {"bg", [](TQdGridStyle& S) { S.SetBgColor(clRed); }, {uaBackground}},
      {"bg none", [](TQdGridStyle& S) { S.SetBgColor(clNone); }, {}},
      {"fg", [](TQdGridStyle& S) { S.SetFgColor(clRed); }, {}},
      {"pattern", [](TQdGridStyle& S) { S.SetPattern(3); }, {}},
      {"halign", [](TQdGridStyle& S) { S.SetHorzAlign(haRight); }, {uaAlignment}},
      {"valign", [](TQdGridStyle& S) { S.SetVertAlign(vaTop); }, {uaAlignment}},
      {"wrap", [](TQdGridStyle& S) { S.SetWrapText(true); }, {uaAlignment}},
      {"options wrap", [](TQdGridStyle& S) { S.SetOptions({gcoWrapText}); }, {uaOptions, uaAlignment}},
      {"options locked", [](TQdGridStyle& S) { S.SetOptions({gcoLocked}); }, {uaOptions}},
      {"format", [](TQdGridStyle& S) { S.SetFormatIndex(14); }, {uaFormat}},
      {"border", [](TQdGridStyle& S) { S.SetBorder(OuterBorderSides, gbsThin, clBlack); }, {uaBorder}},
  };
  for (const Case& C : Cases) {
    TQdGridStyle S;
    C.Set(S);
    EXPECT_EQ(S.GetUseAttributes(), C.Flags) << C.Name;
  }
  TQdGridStyle S;
  S.SetOptions({gcoWrapText});
  S.SetOptions({});
  EXPECT_EQ(S.GetUseAttributes(), TQdStyleUsedAttribs({uaOptions, uaAlignment}));
  S.SetBorder(DiagonalBorderSides, gbsDashed, clRed);
  EXPECT_EQ(S.GetBorderStyle(gbDiagonalUp2), gbsDashed);
  EXPECT_EQ(S.GetBorderStyle(gbLeft), gbsNone);
  EXPECT_EQ(S.GetBorderColor(gbDiagonalDown), clRed);
}

TEST(StylePool, ChangeHandlerRunsOnlyForRealChangesAndOutsideThePoolLock) {
  TQdGridStyle S;
  int Calls = 0;
  S.FOnChange = [&](TObject*) {
    ++Calls;
    // The handler may use the pool, even from another thread, without deadlock.
    std::thread Other([] {
      TQdGridStyle T;
      T.SetPattern(77);
    });
    Other.join();
  };
  S.SetBgColor(clRed);
  S.SetBgColor(clRed);
  S.SetPattern(0);
  TQdGridStyle Same(&S);
  S.Assign(&Same); // same record: nothing
  EXPECT_EQ(Calls, 1);
}

TEST(StylePool, FixedCellStyleDefaultsAndAssign) {
  TQdFixedCellStyle F;
  EXPECT_EQ(F.GetBgColor(), clBtnFace);
  EXPECT_FALSE(F.GetWrapText());
  EXPECT_EQ(F.GetGradientStart(), 90);
  TQdFixedCellStyle G;
  G.SetShowGradient(true);
  G.SetGradientStop(30);
  F.Assign(&G);
  EXPECT_TRUE(F.GetShowGradient());
  EXPECT_EQ(F.GetGradientStop(), 30);
  TOrviGrid Grid;
  EXPECT_EQ(Grid.GetFixedCellStyle()->GetOptions(), TQdCellOptions());
}

TEST(StylePool, ResolutionFallsBackPerAttributeGroup) {
  TOrviGrid G;
  G.GetStyle()->SetBgColor(clSilver);
  G.GetStyle()->SetHorzAlign(haRight);
  G.GetCols(2)->GetStyle()->SetBgColor(clYellow);
  TQdCell* Cell = G.GetCells(2, 2);
  // Background from the column, alignment from the grid.
  EXPECT_EQ(Cell->GetRealStyle(uaBackground), G.GetCols(2)->GetStyle());
  EXPECT_EQ(Cell->GetRealStyle(uaAlignment), G.GetStyle());
  EXPECT_EQ(Cell->GetColor(), clYellow);
  Cell->SetColor(clRed); // the cell's own background wins
  EXPECT_EQ(Cell->GetColor(), clRed);
  Cell->SetColor(clNone); // back to the column's
  EXPECT_EQ(Cell->GetColor(), clYellow);
  EXPECT_EQ(G.GetCells(3, 2)->GetColor(), clSilver);
  // A header cell keeps its own (default window) background.
  EXPECT_EQ(G.GetCells(2, 0)->GetColor(), clWindow);
  G.OnCellGetColor = [](TObject*, TPoint P, TColor& C) {
    if (P.X == 3) C = clLime;
  };
  EXPECT_EQ(G.GetCells(3, 2)->GetColor(), clLime);
}

// Counting takes no lock: styles shared and released from several threads at once must
// leave the count exact and free the record with its last reference.
TEST(StylePool, CountsStayExactUnderConcurrentSharing) {
  TGridStyleData Shared;
  Shared.Pattern = 515151;
  {
    TQdGridStyle Holder;
    Holder.SetData(Shared);
    std::vector<std::thread> Threads;
    for (int T = 0; T < 4; ++T)
      Threads.emplace_back([&Holder, T] {
        for (int I = 0; I < 2000; ++I) {
          TQdGridStyle Copy(&Holder);
          TQdGridStyle Own;
          Own.SetPattern(T * 10000 + I % 7); // interns and frees records meanwhile
          Own.ShareRef(Copy.Ref());
        }
      });
    for (std::thread& T : Threads) T.join();
    EXPECT_EQ(TQdResourceManager::Instance().RefCount(Shared), 1u);
  }
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(Shared), 0u);
}

TEST(StylePool, ACellSharesAGivenRecord) {
  TOrviGrid G;
  TQdGridStyle Red;
  Red.SetBgColor(clRed);
  TQdCell* Cell = G.GetCells(1, 1);
  Cell->ShareStyle(Red.Ref()); // the cell had no style of its own
  EXPECT_EQ(Cell->PeekStyle()->Ref(), Red.Ref());
  EXPECT_EQ(Cell->GetColor(), clRed);
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(Red.Data()), 2u);
  Cell->ShareStyle(DefaultStyle()->Ref()); // and now has one
  EXPECT_TRUE(Cell->GetStyle()->GetIsDefault());
  EXPECT_EQ(TQdResourceManager::Instance().RefCount(Red.Data()), 1u);
}

TEST(StylePool, CellsShowASharedStyleUntilOneNeedsItsOwn) {
  TOrviGrid G;
  TQdGridStyle Red;
  Red.SetBgColor(clRed);
  auto Count = [&] { return TQdResourceManager::Instance().RefCount(Red.Data()); };
  {
    TCellStyleShare Share(Red.Ref());
    EXPECT_EQ(Count(), 2u);
    for (int32_t Col = 1; Col <= 4; ++Col) G.GetCells(Col, 1)->ShareStyle(Share);
    TQdCell* A = G.GetCells(1, 1);
    TQdCell* B = G.GetCells(2, 1);
    TQdCell* C = G.GetCells(3, 1);
    TQdCell* D = G.GetCells(4, 1);
    EXPECT_EQ(A->PeekStyle(), Share.Style()); // one style object for them all
    EXPECT_EQ(D->PeekStyle(), Share.Style());
    EXPECT_EQ(A->GetColor(), clRed);
    EXPECT_EQ(Count(), 2u);

    // A style, a font or data of its own: the cell takes its own block with the record.
    A->GetStyle()->SetHorzAlign(haRight);
    EXPECT_EQ(A->PeekStyle()->GetBgColor(), clRed);
    EXPECT_EQ(D->PeekStyle()->GetHorzAlign(), haGeneral); // the others keep the share
    B->GetFont()->SetColor(clBlue);
    C->SetData(&G);
    for (TQdCell* Own : {B, C}) {
      EXPECT_NE(Own->PeekStyle(), Share.Style());
      EXPECT_EQ(Own->PeekStyle()->Ref(), Red.Ref());
    }
    EXPECT_EQ(C->GetData(), &G);
    EXPECT_EQ(B->DisplayFont()->GetColor(), clBlue);
    EXPECT_EQ(Count(), 4u); // the share, B's and C's own styles

    TQdCell* E = G.GetCells(5, 1);
    E->CopyStyle(D); // copies what D shows
    EXPECT_EQ(E->PeekStyle()->Ref(), Red.Ref());
    D->ShareStyle(DefaultStyle()->Ref()); // shown record replaced: D's own style now
    EXPECT_TRUE(D->PeekStyle()->GetIsDefault());
    EXPECT_EQ(Count(), 5u);
    A->ShareStyle(Share); // a cell with its own block takes the record into it
    EXPECT_EQ(A->PeekStyle()->Ref(), Red.Ref());
    EXPECT_NE(A->PeekStyle(), Share.Style());
  }
  G.ClearAll(); // the cells let go of their styles and the share
  EXPECT_EQ(Count(), 1u);
}
