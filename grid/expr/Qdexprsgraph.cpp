// The expression graph.
//
// Invariants:
// - The dependencies never form a cycle: SetExpression checks every new formula before
//   it changes anything, so a refused formula leaves the graph as it was.
// - Every node knows its dependents (FPrevNodes) as well as its dependencies, so Reset(ID)
//   and deletion do not search the whole graph.
// - Every invalid node is in FPending, or FCalculateAll is set: Calculate then computes
//   only what is invalid, in creation order, dependencies first.
// - The walks (cycle checks, reset, calculation) are iterative, so a long chain of
//   dependencies cannot exhaust the stack.
#include "grid/expr/Qdexprsgraph.h"

#include "grid/expr/CompiledExprs.h"
#include "grid/expr/Qdevaluate.h"
#include "grid/expr/Qdparser.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdint>

namespace orvi {

// Keeps formulas and input values as nodes and computes them by writing numbers into formula text.
// SetExpression splits a formula into plain text and references, makes the references dependencies
// of the node and stores them as "@" with the dependency's index. Calculate descends to invalid
// dependencies; Compute then asks OnGetValue for a node without a formula, or passes the text from
// SubstituteValues to Evaluate. TGraph owns the nodes and links, and its hooks NodeAdded and
// NodeRemoving let TExprsGraph keep FByID and FPending in step. After an input changes, call
// Reset(ID) and then Calculate.
ORVI_IMPLEMENT_CLASS(TGraphNode, TObject)
ORVI_IMPLEMENT_CLASS(TGraph, TObject)
ORVI_IMPLEMENT_CLASS(TExprsGraphNode, TGraphNode)
ORVI_IMPLEMENT_CLASS(TExprsGraph, TGraph)

namespace {
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Reads the digits at Text[Pos]; false when there are none or they make no index below
// Limit. Pos ends after the digits either way.
bool ReadIndex(const std::string& Text, size_t& Pos, int32_t Limit, int32_t& Index) {
  const size_t Start = Pos;
  int64_t Value = 0;
  while (Pos < Text.size() && IsDigit(Text[Pos])) {
    // Stops growing once it exceeds Limit, so a long run of digits cannot overflow; the remaining
    // digits are still skipped.
    if (Value <= Limit) Value = Value * 10 + (Text[Pos] - '0');
    ++Pos;
  }
  Index = static_cast<int32_t>(std::min<int64_t>(Value, INT32_MAX));
  return Pos > Start && Value < Limit;
}

// The identifier itself travels in the pointer, to fit the object slot of a string list. Such a
// pointer must not be dereferenced, just turned back by ObjectToID.
TObject* IDToObject(int32_t ID) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(ID)); }
int32_t ObjectToID(TObject* Object) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(Object));
}
} // namespace

// ---------------------------------------------------------------------------------------
// TGraphNode

TGraphNode::~TGraphNode() {
  // Set when the graph destroys its nodes together: the neighbours may be gone already, so the
  // links must not be followed.
  if (FDetached) return;
  Clear();
  for (TGraphNode* Dependent : FPrevNodes) std::erase(Dependent->FNextNodes, this);
}

// Fills the gap with the last entry, because the order of FPrevNodes has no meaning. FNextNodes is
// different: its order is what "@index" refers to.
void TGraphNode::DropPrevNode(TGraphNode* Node) {
  auto It = std::find(FPrevNodes.begin(), FPrevNodes.end(), Node);
  if (It != FPrevNodes.end()) {
    *It = FPrevNodes.back();
    FPrevNodes.pop_back();
  }
}

// Drops the links to the dependencies on both sides. The nodes that depend on this one keep
// theirs.
void TGraphNode::Clear() {
  for (TGraphNode* Next : FNextNodes) Next->DropPrevNode(this);
  FNextNodes.clear();
}

int32_t TGraphNode::IndexOf(TGraphNode* Node) const {
  auto It = std::find(FNextNodes.begin(), FNextNodes.end(), Node);
  return It == FNextNodes.end() ? -1 : static_cast<int32_t>(It - FNextNodes.begin());
}

int32_t TGraphNode::InsertNextNode(TGraphNode* Node) {
  if (Node == this) throw EGraph(ExprsGraphConsts::SNodeSelfReference);
  // A node is listed once however often a formula names it, so repeated references share an index.
  // Cycles longer than a self reference are not looked for here; SetExpression does that
  // beforehand.
  const int32_t Existing = IndexOf(Node);
  if (Existing >= 0) return Existing;
  FNextNodes.push_back(Node);
  Node->FPrevNodes.push_back(this);
  return NextNodeCount() - 1;
}

void TGraphNode::RemoveNextNode(TGraphNode* Node) {
  const int32_t Index = IndexOf(Node);
  if (Index < 0) return;
  // Later dependencies move down by one index, and an "@index" stored in a formula does not
  // follow. SetExpression avoids this by clearing the links and writing the stored text anew.
  FNextNodes.erase(FNextNodes.begin() + Index);
  Node->DropPrevNode(this);
}

// ---------------------------------------------------------------------------------------
// TGraph

TGraph::TGraph(TClass NodeClass) : FNodeClass(NodeClass) {}

TGraph::~TGraph() {
  // Has to precede the destruction of FNodes, during which each destructor would otherwise reach
  // into its neighbours.
  for (auto& Node : FNodes) Node->FDetached = true;
}

TGraphNode* TGraph::Add() {
  // Created owns the object until the cast has given the typed pointer; its release then leaves
  // Node as the single owner.
  std::unique_ptr<TObject> Created(FNodeClass->Create());
  std::unique_ptr<TGraphNode> Node(As<TGraphNode>(Created.get()));
  Created.release();
  // Records the creation order, by which Calculate sorts the pending nodes.
  Node->FSequence = FNextSequence++;
  FNodes.push_back(std::move(Node));
  TGraphNode* Added = FNodes.back().get();
  NodeAdded(Added);
  return Added;
}

void TGraph::Delete(int32_t Index) {
  TGraphNode* Node = Items(Index);
  // A node in use is refused, since the formulas that name it hold its index. Dependents have to
  // go or change first.
  if (Node->PrevNodeCount() > 0) throw EGraph(ExprsGraphConsts::SNodeInUse);
  // The hook still needs the live node, as it reads its identifier and queue state. The erase
  // below destroys the node, and its destructor unlinks the dependencies.
  NodeRemoving(Node);
  FNodes.erase(FNodes.begin() + Index);
}

// Searches the list from the start; a node of another graph is ignored. Throws like Delete when
// the node is in use.
void TGraph::Remove(TGraphNode* Node) {
  for (int32_t I = 0; I < Count(); ++I)
    if (FNodes[I].get() == Node) return Delete(I);
}

// Unlike Delete this does not ask whether nodes are in use, because all of them go together.
void TGraph::Clear() {
  for (auto& Node : FNodes) {
    NodeRemoving(Node.get());
    Node->FDetached = true;
  }
  FNodes.clear();
}

// A fresh number makes every node count as unvisited without touching any. The walks share
// FWalkMark, so one must end before the next begins.
uint32_t TGraph::NewWalk() {
  if (++FWalk == 0) { // the marks wrapped around: forget the old ones
    for (auto& Node : FNodes) Node->FWalkMark = 0;
    FWalk = 1;
  }
  return FWalk;
}

// Depth-first search that finds any cycle reachable from Node, also one that does not pass through
// Node itself. FWalkMark tells which nodes were seen, FOnPath which of them are still open on the
// current path.
bool TGraph::CheckCycle(TGraphNode* Node) {
  const uint32_t Walk = NewWalk();
  struct TFrame {
    TGraphNode* Node;
    size_t Next;
  };
  std::vector<TFrame> Path{{Node, 0}};
  Node->FWalkMark = Walk;
  Node->FOnPath = true;
  bool Cycle = false;
  while (!Path.empty() && !Cycle) {
    // The reference into Path dies with the push_back at the end of the loop, so Top must not be
    // used after it.
    TFrame& Top = Path.back();
    if (Top.Next == Top.Node->FNextNodes.size()) {
      Top.Node->FOnPath = false;
      Path.pop_back();
      continue;
    }
    TGraphNode* Next = Top.Node->FNextNodes[Top.Next++];
    if (Next->FWalkMark == Walk) {
      // A node seen before closes a cycle only if it is still on the path. When A needs B and C
      // and both need D, the second visit to D is harmless.
      Cycle = Next->FOnPath;
      continue;
    }
    Next->FWalkMark = Walk;
    Next->FOnPath = true;
    Path.push_back({Next, 0});
  }
  // A search stopped by a cycle leaves its path open; these flags must be cleared because
  // Calculate uses FOnPath too.
  for (TFrame& F : Path) F.Node->FOnPath = false;
  return Cycle;
}

// Follows the dependencies from From; true as well when From is Target. Nodes are marked when
// pushed, so none enters the list twice.
bool TGraph::Reaches(TGraphNode* From, TGraphNode* Target) {
  const uint32_t Walk = NewWalk();
  std::vector<TGraphNode*> ToVisit{From};
  From->FWalkMark = Walk;
  while (!ToVisit.empty()) {
    TGraphNode* Node = ToVisit.back();
    ToVisit.pop_back();
    if (Node == Target) return true;
    for (TGraphNode* Next : Node->FNextNodes)
      if (Next->FWalkMark != Walk) {
        Next->FWalkMark = Walk;
        ToVisit.push_back(Next);
      }
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// TExprsGraphNode

void TExprsGraphNode::SetValueIsValid(bool Value) {
  // Setting true just accepts the value that is stored. Setting false goes through the owner, so
  // that the node is also queued for the next Calculate.
  if (Value)
    FValueIsValid = true;
  else if (FOwner)
    FOwner->Invalidate(this);
  else
    ClearValue();
}

void TExprsGraphNode::ClearValue() {
  FValueIsValid = false;
  FValue = 0;
  FValueTextIsValid = false;
  FErrorCode = FErrorPos = FErrorSourceID = 0;
}

bool TExprsGraphNode::HasNodes(int32_t ID) const {
  for (int32_t I = 0; I < NextNodeCount(); ++I)
    if (ExprsNextNode(I)->FID == ID) return true;
  return false;
}

TExprsGraphNode* TExprsGraphNode::ExprsNextNode(int32_t Index) const {
  return static_cast<TExprsGraphNode*>(NextNodes(Index));
}

TExprsGraphNode::TExprsGraphNode() = default;

TExprsGraphNode::~TExprsGraphNode() = default;

double TExprsGraphNode::Calculate() { return Calculate(0); }

double TExprsGraphNode::Calculate(int32_t AFlag) {
  std::string Text;
  return Calculate(AFlag, Text, FID);
}

double TExprsGraphNode::Calculate(int32_t AFlag, std::string& Text, int32_t ARootID) {
  CalculateValue(AFlag, ARootID);
  Text = this->Text();
  return FValue;
}

void TExprsGraphNode::CalculateValue(int32_t AFlag, int32_t ARootID) {
  if (!FValueIsValid) {
    struct TFrame {
      TExprsGraphNode* Node;
      int32_t Next;
      bool SawCycle;
    };
    std::vector<TFrame> Path{{this, 0, false}};
    FOnPath = true;
    while (!Path.empty()) {
      TFrame& Top = Path.back();
      if (Top.Next < Top.Node->NextNodeCount()) {
        TExprsGraphNode* Next = Top.Node->ExprsNextNode(Top.Next++);
        if (Next->FValueIsValid) continue;
        if (Next->FOnPath) {
          Top.SawCycle = true;
          continue;
        }
        Next->FOnPath = true;
        Path.push_back({Next, 0, false});
        continue;
      }
      Top.Node->Compute(AFlag, ARootID, Top.SawCycle);
      Top.Node->FOnPath = false;
      Path.pop_back();
    }
  }
}

void TExprsGraphNode::Compute(int32_t AFlag, int32_t ARootID, bool SawCycle) {
  FErrorCode = FErrorPos = FErrorSourceID = 0;
  if (NextNodeCount() == 0 && FExprs.empty()) {
    FText.clear();
    FTextIsValid = true;
    FValue = FOwner ? FOwner->DoGetValue(FID, AFlag, ARootID) : 0;
    FValueIsValid = true;
    FValueTextIsValid = false;
    return;
  }
  int32_t Code = 0, Pos = 0;
  if (SawCycle || !ComputeCompiled()) {
    SubstituteValues();
    FValue = Evaluate(FText, Code, Pos);
  }
  FValueIsValid = true;
  FValueTextIsValid = false;
  RecordFailure(Code, Pos, SawCycle);
  if (!FOwner) return;
  FOwner->NodeChanged(FID, AFlag, FValue);
  if (Failed()) FOwner->NodeFailed(FID, AFlag, *this);
}

// The node's own error goes first, then a cycle, then a failed dependency. A failed node has the
// value 0, so a formula that divides by it gets evDivisionByZero and names itself as the source.
void TExprsGraphNode::RecordFailure(int32_t EvaluateCode, int32_t EvaluatePos, bool SawCycle) {
  if (EvaluateCode != 0) {
    FErrorCode = EvaluateCode;
    FErrorPos = EvaluatePos;
    FErrorSourceID = FID;
  } else if (SawCycle) {
    FErrorCode = ecCircularReference;
    FErrorSourceID = FID;
  } else {
    for (int32_t I = 0; I < NextNodeCount(); ++I)
      if (const TExprsGraphNode* Next = ExprsNextNode(I); Next->Failed()) {
        FErrorCode = ecDependencyFailed;
        // Passes on the origin, not the neighbour: if A uses B, B uses C and C fails, both A and B
        // name C.
        FErrorSourceID = Next->FErrorSourceID;
        return;
      }
  }
}

// The value as it is substituted, always with "." as the decimal separator; formatted once
// per value however many formulas use it.
const std::string& TExprsGraphNode::ValueText() {
  if (!FValueTextIsValid) {
    FValueText = FloatToStr(FValue, InvariantFormatSettings());
    FValueTextIsValid = true;
  }
  return FValueText;
}

namespace {
// Writes Exprs into Text with every "@index" replaced by that dependency's value text. A
// negative value is bracketed so that the formula's operators apply to the whole value
// (@0^2 of -5 is 25); a "%" after it goes inside the brackets to keep its meaning.
template <class TValueText>
void Substitute(const std::string& S, int32_t Count, TValueText&& ValueText, std::string& Text) {
  Text.clear();
  for (size_t I = 0; I < S.size();) {
    int32_t Index = 0;
    size_t After = I + 1;
    if (S[I] != '@' || !ReadIndex(S, After, Count, Index)) {
      const size_t End = S.find('@', I + 1);
      Text.append(S, I, (End == std::string::npos ? S.size() : End) - I);
      I = End == std::string::npos ? S.size() : End;
      continue;
    }
    const std::string& Value = ValueText(Index);
    if (Value.empty() || Value[0] != '-') {
      Text += Value;
    } else {
      Text += '(';
      Text += Value;
      if (After < S.size() && S[After] == '%') Text += S[After++];
      Text += ')';
    }
    I = After;
  }
}
} // namespace

void TExprsGraphNode::SubstituteValues() {
  Substitute(
      FExprs, NextNodeCount(),
      [this](int32_t Index) -> const std::string& { return ExprsNextNode(Index)->ValueText(); },
      FText);
  FTextIsValid = true;
}

// The compiled value when the formula compiled and every operand reads back; false
// leaves the calculation to the text.
bool TExprsGraphNode::ComputeCompiled() {
  if (!FCompiled) return false;
  const int32_t Count = NextNodeCount();
  double Refs[16];
  std::vector<double> Many;
  double* Operands = Refs;
  if (Count > 16) {
    Many.resize(static_cast<size_t>(Count));
    Operands = Many.data();
  }
  for (int32_t I = 0; I < Count; ++I) {
    TExprsGraphNode* Next = ExprsNextNode(I);
    const double Value = Next->FValue;
    FBound[static_cast<size_t>(I)] = Value;
    if (TCompiledExprs::ReadBack(Value, Operands[I])) continue;
    int32_t Code = 0, Pos = 0;
    Operands[I] = Evaluate(Next->ValueText(), Code, Pos);
    if (Code != 0) return false;
  }
  double Value = 0;
  if (!FCompiled->Run(Operands, Value)) return false;
  FValue = Value;
  FTextIsValid = false;
  return true;
}

const std::string& TExprsGraphNode::Text() const {
  if (!FTextIsValid) {
    std::string Value;
    Substitute(
        FExprs, NextNodeCount(),
        [&](int32_t Index) -> const std::string& {
          Value = FloatToStr(FBound[static_cast<size_t>(Index)], InvariantFormatSettings());
          return Value;
        },
        FText);
    FTextIsValid = true;
  }
  return FText;
}

void TExprsGraphNode::Compile() {
  FCompiled = FExprs.empty() ? nullptr : TCompiledExprs::Compile(FExprs, NextNodeCount());
  FBound.assign(FCompiled ? static_cast<size_t>(NextNodeCount()) : 0, 0.0);
}

std::string TExprsGraphNode::FormatedExprs(int32_t AFlag) {
  std::string Result;
  const std::string& S = FExprs;
  for (size_t I = 0; I < S.size();) {
    int32_t Index = 0;
    size_t After = I + 1;
    if (S[I] != '@' || !ReadIndex(S, After, NextNodeCount(), Index)) {
      Result += S[I++];
      continue;
    }
    const int32_t DepID = ExprsNextNode(Index)->FID;
    std::string Name = FOwner ? FOwner->DoGetVarName(DepID, AFlag) : std::string();
    // A dependency without a name is shown by its identifier, for example "##7".
    Result += Name.empty() ? "##" + std::to_string(DepID) : Name;
    I = After;
  }
  return Result;
}

// ---------------------------------------------------------------------------------------
// TExprsGraph

TExprsGraph::TExprsGraph() : TGraph(TExprsGraphNode::StaticClass()) {}

TExprsGraph::~TExprsGraph() = default;

void TExprsGraph::NodeAdded(TGraphNode* Node) {
  auto* N = static_cast<TExprsGraphNode*>(Node);
  N->FOwner = this;
  // A new node has no value yet, so it must be queued. The identifier is still unset here; Add
  // assigns it after the hook.
  Invalidate(N);
}

void TExprsGraph::NodeRemoving(TGraphNode* Node) {
  auto* N = static_cast<TExprsGraphNode*>(Node);
  auto It = FByID.find(N->FID);
  // The entry is removed only if it belongs to this node, so that a node never registered under
  // its identifier cannot take away another's.
  if (It != FByID.end() && It->second == N) FByID.erase(It);
  // A pointer left in FPending would dangle once the node is destroyed.
  if (N->FQueued) std::erase(FPending, N);
}

TExprsGraphNode* TExprsGraph::Add(int32_t ID) {
  // An identifier has one node: asking again returns the existing one with its formula and value
  // untouched.
  if (TExprsGraphNode* Existing = Nodes(ID)) return Existing;
  auto* Node = static_cast<TExprsGraphNode*>(TGraph::Add());
  Node->FID = ID;
  FByID[ID] = Node;
  return Node;
}

TExprsGraphNode* TExprsGraph::Nodes(int32_t ID) const {
  auto It = FByID.find(ID);
  return It == FByID.end() ? nullptr : It->second;
}

TExprsGraphNode* TExprsGraph::Items(int32_t Index) const {
  return static_cast<TExprsGraphNode*>(TGraph::Items(Index));
}

void TExprsGraph::DeleteNode(int32_t ID) {
  if (TExprsGraphNode* Node = Nodes(ID)) Remove(Node);
}

void TExprsGraph::Clear() {
  // Emptied before the nodes go, so that NodeRemoving does not search a long list for each queued
  // node.
  FPending.clear();
  FCalculateAll = true;
  TGraph::Clear();
  FByID.clear();
  FSymbolIDList.Clear();
}

void TExprsGraph::AddSymbol(int32_t ID, const std::string& Name) {
  FSymbolIDList.AddObject(Name, IDToObject(ID));
}

void TExprsGraph::SetSymbolIDList(const TStrings& List) {
  FSymbolIDList.Clear();
  for (int32_t I = 0; I < List.Count(); ++I)
    FSymbolIDList.AddObject(List.Get(I), List.GetObject(I));
}

bool TExprsGraph::SymbolIsVariable(const std::string& Symbol, int32_t& ID) {
  // A list with entries decides alone, and cell references are then not recognised. ID is written
  // only when the result is true.
  if (FSymbolIDList.Count() > 0) {
    const int32_t Index = FSymbolIDList.IndexOf(Symbol);
    if (Index < 0) return false;
    ID = ObjectToID(FSymbolIDList.GetObject(Index));
    return true;
  }
  // A cell reference: one or two letters, then the row's digits.
  const std::string S = UpperCase(Symbol);
  size_t Letters = 0;
  while (Letters < S.size() && Letters < 3 && S[Letters] >= 'A' && S[Letters] <= 'Z') ++Letters;
  if (Letters == 0 || Letters > 2 || Letters == S.size()) return false;
  int64_t Row = 0;
  for (size_t I = Letters; I < S.size(); ++I) {
    if (!IsDigit(S[I])) return false;
    // Checked after every digit, so Row cannot overflow however long the symbol is.
    Row = Row * 10 + (S[I] - '0');
    if (Row > INT32_MAX) return false;
  }
  int64_t Col = S[0] - 'A' + 1;
  if (Letters == 2) Col = 26 * Col + (S[1] - 'A' + 1);
  // The column sits in the low 16 bits and the row above them: B3 is 2 + 3*65536 = 196610, and AA1
  // is 27 + 65536 = 65563. Row 32767 is the last that fits an int32_t.
  const int64_t Result = Col + Row * 65536;
  if (Result > INT32_MAX) return false; // no identifier holds it
  ID = static_cast<int32_t>(Result);
  return true;
}

void TExprsGraph::SetExpression(int32_t ID, const std::string& Formula) {
  std::string Formatted;
  SetExpression(ID, Formula, Formatted);
}

void TExprsGraph::SetExpression(int32_t ID, const std::string& Formula, std::string& Formatted) {
  Formatted.clear();
  const std::string Trimmed = Trim(Formula);
  if (Trimmed.empty()) {
    RemoveExpression(ID);
    return;
  }
  // Everything that can refuse the formula happens before anything changes.
  const std::vector<TFormulaPart> Parts = SplitFormula(Trimmed, Formula);
  CheckReferences(ID, Parts);

  TExprsGraphNode* Node = Add(ID);
  Node->Clear();
  std::string Stored;
  for (const TFormulaPart& Part : Parts) {
    if (!Part.IsReference) {
      Stored += Part.Text;
      Formatted += Part.Text;
      continue;
    }
    const int32_t Index = Node->InsertNextNode(Add(Part.RefID));
    Stored += '@' + std::to_string(Index);
    Formatted += '@' + std::to_string(Part.RefID);
  }
  Node->FExprs = std::move(Stored);
  Node->Compile();
  Invalidate(Node);
}

// Tokens in order, each either plain text or a reference to a node identifier.
std::vector<TExprsGraph::TFormulaPart> TExprsGraph::SplitFormula(const std::string& Trimmed,
                                                                 const std::string& Given) {
  std::vector<TFormulaPart> Parts;
  TExpParser Parser(Trimmed);
  for (char T = Parser.Token(); T != toEOF; T = Parser.NextToken()) {
    int32_t RefID = 0;
    if (T == toSymbol && SymbolIsVariable(Parser.TokenString(), RefID)) {
      Parts.push_back({"", RefID, true});
    } else if (T == '@') {
      int64_t Value = 0;
      bool IsID = Parser.NextToken() == toInteger;
      try {
        if (IsID) Value = Parser.TokenInt();
      } catch (const EConvertError&) {
        // Digits that make no integer are refused in the same way as a missing identifier.
        IsID = false;
      }
      if (!IsID || Value < INT32_MIN || Value > INT32_MAX)
        throw Exception(ExprsGraphConsts::SInvalidExpression + Given);
      Parts.push_back({"", static_cast<int32_t>(Value), true});
    } else {
      Parts.push_back({Parser.TokenString(), 0, false});
    }
  }
  return Parts;
}

// Refuses a reference to node ID itself, or to a node from which ID can be reached.
void TExprsGraph::CheckReferences(int32_t ID, const std::vector<TFormulaPart>& Parts) {
  for (const TFormulaPart& Part : Parts)
    if (Part.IsReference && Part.RefID == ID) throw EGraph(ExprsGraphConsts::SNodeSelfReference);
  TExprsGraphNode* Node = Nodes(ID);
  if (!Node || Node->PrevNodeCount() == 0) return; // nothing depends on it: no cycle possible
  // A new link to Ref closes a cycle exactly when Ref already leads to Node. If B uses A, then
  // giving A a formula with B finds A from B and is refused. A reference without a node yet has no
  // dependencies and needs no check.
  for (const TFormulaPart& Part : Parts)
    if (TExprsGraphNode* Ref = Part.IsReference ? Nodes(Part.RefID) : nullptr)
      if (Reaches(Ref, Node)) throw EGraph(ExprsGraphConsts::SCircularFormula);
}

void TExprsGraph::RemoveExpression(int32_t ID) {
  TExprsGraphNode* Node = Nodes(ID);
  if (!Node) return;
  Node->Clear();
  Node->FExprs.clear();
  Node->Compile();
  Invalidate(Node);
  if (Node->PrevNodeCount() == 0) Remove(Node);
}

void TExprsGraph::Invalidate(TExprsGraphNode* Node) {
  Node->ClearValue();
  // FQueued keeps a node from entering the list twice. While FCalculateAll is set the list is not
  // needed, because the next Calculate visits all nodes.
  if (!FCalculateAll && !Node->FQueued) {
    Node->FQueued = true;
    FPending.push_back(Node);
  }
}

void TExprsGraph::Reset() {
  for (int32_t I = 0; I < Count(); ++I) {
    TExprsGraphNode* Node = Items(I);
    Node->ClearValue();
    Node->FQueued = false;
  }
  FPending.clear();
  FCalculateAll = true;
}

// Invalidates the node and everything that depends on it, directly or through others. An unknown
// identifier does nothing.
void TExprsGraph::Reset(int32_t ID) {
  TExprsGraphNode* Start = Nodes(ID);
  if (!Start) return;
  const uint32_t Walk = NewWalk();
  std::vector<TGraphNode*> ToVisit{Start};
  Start->FWalkMark = Walk;
  while (!ToVisit.empty()) {
    TGraphNode* Node = ToVisit.back();
    ToVisit.pop_back();
    Invalidate(static_cast<TExprsGraphNode*>(Node));
    // Goes up to the dependents, the opposite direction to Calculate.
    for (TGraphNode* Dependent : Node->FPrevNodes)
      if (Dependent->FWalkMark != Walk) {
        Dependent->FWalkMark = Walk;
        ToVisit.push_back(Dependent);
      }
  }
}

void TExprsGraph::Calculate() { Calculate(0); }

void TExprsGraph::Calculate(int32_t AFlag) {
  // Whatever the callbacks invalidate meanwhile waits for the next Calculate.
  const bool All = FCalculateAll;
  std::vector<TExprsGraphNode*> Pending;
  Pending.swap(FPending);
  FCalculateAll = false;
  for (TExprsGraphNode* Node : Pending) Node->FQueued = false;
  if (All) {
    for (int32_t I = 0; I < Count(); ++I) Items(I)->CalculateValue(AFlag, Items(I)->FID);
    return;
  }
  std::sort(Pending.begin(), Pending.end(), [](const TExprsGraphNode* A, const TExprsGraphNode* B) {
    return A->FSequence < B->FSequence;
  });
  for (TExprsGraphNode* Node : Pending) Node->CalculateValue(AFlag, Node->FID);
}

std::vector<TExprsGraphNode*> TExprsGraph::FailedNodes() const {
  std::vector<TExprsGraphNode*> Result;
  for (int32_t I = 0; I < Count(); ++I)
    if (Items(I)->Failed()) Result.push_back(Items(I));
  return Result;
}

double TExprsGraph::DoGetValue(int32_t ID, int32_t AFlag, int32_t ARootID) {
  // An input without a handler counts as 0.
  double Value = 0;
  if (OnGetValue) OnGetValue(ID, Value, AFlag, ARootID);
  return Value;
}

std::string TExprsGraph::DoGetVarName(int32_t ID, int32_t AFlag) {
  std::string Name;
  if (OnGetVarName) OnGetVarName(ID, Name, AFlag);
  return Name;
}

void TExprsGraph::NodeChanged(int32_t ID, int32_t AFlag, double Value) {
  // Called after each evaluation of a formula, without comparing the value with the previous one.
  if (OnNodeChange) OnNodeChange(ID, AFlag, Value);
}

void TExprsGraph::NodeFailed(int32_t ID, int32_t AFlag, const TExprsGraphNode& Node) {
  if (OnNodeError) OnNodeError(ID, AFlag, Node);
}

// The graph's own codes share FErrorCode with those of Evaluate, so their numbers must stay
// distinct; any other code is passed on.
std::string ExprsErrorText(int32_t ErrorCode) {
  switch (ErrorCode) {
  case ecDependencyFailed:
    return "引用的值计算出错";
  case ecCircularReference:
    return "计算中遇到循环引用";
  default:
    return EvaluateErrorText(ErrorCode);
  }
}

} // namespace orvi
