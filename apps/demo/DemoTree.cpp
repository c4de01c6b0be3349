// The tree tab: a project plan in a tree grid (phases with their tasks, owners, days and
// progress; one phase closed) beside a tree view of the same plan with icons drawn here,
// its current node highlighted and a row under the (simulated) mouse.
#include "DemoSheets.h"

#include "grid/control/Selection.h"
#include "grid/tree/Qdtreeviews.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"

#include <algorithm>

namespace orvi::demo {

namespace {
struct TTask {
  int Level;
  const char* Name;
  const char* Owner;
  int Days;
  const char* Done;
};

const TTask Plan[] = {
    {0, "需求分析 Requirements", "王芳", 12, "100%"},
    {1, "用户访谈 Interviews", "王芳", 5, "100%"},
    {1, "需求文档 Specification", "李强", 7, "100%"},
    {0, "设计 Design", "李强", 15, "80%"},
    {1, "界面设计 Screens", "赵敏", 6, "100%"},
    {1, "数据库设计 Database", "李强", 5, "70%"},
    {2, "表结构 Tables", "李强", 3, "100%"},
    {2, "索引 Indexes", "周杰", 2, "20%"},
    {1, "接口设计 Interfaces", "周杰", 4, "60%"},
    {0, "开发 Development", "周杰", 30, "35%"},
    {1, "前端 Front end", "赵敏", 14, "40%"},
    {1, "后端 Back end", "周杰", 16, "30%"},
    {0, "测试 Testing", "孙丽", 10, "0%"},
    {1, "单元测试 Unit tests", "孙丽", 4, "0%"},
    {1, "验收 Acceptance", "王芳", 6, "0%"},
    {0, "上线 Release", "王芳", 2, "0%"},
};

void BuildPlan(TQdTree& Tree) {
  TQdTreeNode* Parents[3] = {};
  for (const TTask& T : Plan) {
    TQdTreeNode* Node = Tree.AddNode(T.Level > 0 ? Parents[T.Level - 1] : nullptr, -1);
    Node->SetCaption(T.Name);
    Parents[T.Level] = Node;
  }
}

// A 16 x 16 icon: a folder for phases, a page for tasks, in the PNG form the list loads.
void AddIcon(TImageList& Images, TColor Body, TColor Edge, bool Folder) {
  TBitmap Icon(16, 16);
  TCanvas* C = Icon.GetCanvas();
  C->GetBrush()->SetColor(clWindow);
  C->FillRect({0, 0, 16, 16});
  C->GetBrush()->SetColor(Body);
  C->GetPen()->SetColor(Edge);
  if (Folder) {
    C->Rectangle(1, 3, 8, 6);
    C->Rectangle(1, 5, 15, 14);
  } else {
    C->Rectangle(3, 1, 13, 15);
    C->GetPen()->SetColor(Edge);
    for (int32_t Y = 4; Y < 13; Y += 3) {
      C->MoveTo(5, Y);
      C->LineTo(11, Y);
    }
  }
  TPicture Picture;
  Picture.SetGraphic(&Icon);
  Images.Add(&Picture);
}
} // namespace

TControl* AddTreePage(TWinControl& Parent) {
  auto* Page = new TPanel(&Parent);
  Page->SetParent(&Parent);
  Page->SetBevelOuter(bvNone);

  auto* Grid = new TOrviTreeGrid(Page);
  Grid->SetParent(Page);

  Grid->SetColCount(5);
  Grid->GetColumns(1)->SetTitle("任务 Task");
  Grid->GetColumns(2)->SetTitle("负责人 Owner");
  Grid->GetColumns(3)->SetTitle("天数 Days");
  Grid->GetColumns(4)->SetTitle("完成 Done");
  Grid->SetColWidths(1, 270);
  Grid->SetColWidths(2, 110);
  Grid->SetColWidths(3, 80);
  Grid->SetColWidths(4, 80);
  TQdTree& Tree = *Grid->GetTree();
  BuildPlan(Tree);
  for (int32_t I = 0; I < Tree.GetCount(); ++I) {
    int32_t Row = Grid->GetFixedRowCount() + I;
    const TTask& T = Plan[I];
    Grid->SetTexts(1, Row, T.Name);
    Grid->SetTexts(2, Row, T.Owner);
    Grid->GetCells(3, Row)->SetAsInteger(T.Days);
    Grid->SetTexts(4, Row, T.Done);
  }
  Tree.GetItem(9)->Collapse(); // development, closed
  Grid->GetSelection()->SetCurrent({1, Grid->GetFixedRowCount() + 5});

  auto* Images = new TImageList(Page);
  AddIcon(*Images, RGB(250, 210, 90), RGB(170, 120, 20), true);
  AddIcon(*Images, RGB(235, 240, 250), RGB(70, 90, 150), false);
  auto* View = new TOrviTreeView(Page);
  View->SetParent(Page);

  View->SetDefaultRowHeight(22);
  View->SetImageList(Images);
  View->SetShowNodeIcon(true);
  View->OnGetNodeIcon = [](TObject*, TQdTreeNode* Node, int32_t& Index) {
    Index = Node->GetHasChildren() ? 0 : 1;
  };
  BuildPlan(*View->GetTree());
  View->GetTree()->GetItem(9)->Collapse();
  View->GetSelection()->SetCurrent({1, View->GetFixedRowCount() + 4});
  // The plan on the left at its own width, the view in the rest.
  Page->OnResize = [Page, Grid, View](TObject*) {
    int32_t W = Page->GetWidth(), H = Page->GetHeight();
    Grid->SetBounds(0, 0, 640, H);
    View->SetBounds(644, 0, std::max(W - 644, 0), H);
  };
  return Page;
}

// The mouse rests over the tree view's row of Node: its row shows hot.
void HoverTreePage(TControl* Page, int32_t Node) {
  auto* Panel = dynamic_cast<TPanel*>(Page);
  if (!Panel) return;
  for (int32_t I = 0; I < Panel->ComponentCount(); ++I)
    if (auto* View = dynamic_cast<TOrviTreeView*>(Panel->GetComponent(I))) {
      int32_t Row = View->GetFixedRowCount() + Node;
      TRect Cell;
      View->CalcView(TRect(1, Row, 2, Row + 1), Cell);
      TMessage M;
      M.Msg = WM_NCHITTEST;
      M.Pos = View->ClientToScreen({Cell.Left + 80, (Cell.Top + Cell.Bottom) / 2});
      View->Perform(M);
    }
}

} // namespace orvi::demo
