// The expression graph: numbered values, some defined by formulas over others, computed
// in dependency order. Values come in through OnGetValue and results go out through
// OnNodeChange; the graph never reads cells itself.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvi {

class EGraph : public Exception {
public:
  using Exception::Exception;
};

namespace ExprsGraphConsts {
inline constexpr const char* SNodeSelfReference = "节点被循环引用";
inline constexpr const char* SCircularFormula =
    "输入的公式不能被正确计算，因为计算某些变量被循环引用";
inline constexpr const char* SInvalidExpression = "非法表达式";
inline constexpr const char* SNodeInUse = "节点被其他节点引用，不能删除";
} // namespace ExprsGraphConsts

// ---------------------------------------------------------------------------------------
// The generic graph: nodes with ordered lists of the nodes they depend on ("next nodes").

class TGraph;

class TGraphNode : public TObject {
  ORVI_CLASS(TGraphNode)
public:
  TGraphNode() = default;
  ~TGraphNode() override;
  TGraphNode(const TGraphNode&) = delete;
  TGraphNode& operator=(const TGraphNode&) = delete;

  // Forgets every dependency.
  void Clear();
  int32_t IndexOf(TGraphNode* Node) const;
  // The dependency's index (the existing one when Node already is a dependency);
  // EGraph when Node is this node itself.
  int32_t InsertNextNode(TGraphNode* Node);
  void RemoveNextNode(TGraphNode* Node);
  int32_t NextNodeCount() const { return static_cast<int32_t>(FNextNodes.size()); }
  TGraphNode* NextNodes(int32_t Index) const { return FNextNodes.at(Index); }
  // The nodes that depend on this one, in no particular order.
  int32_t PrevNodeCount() const { return static_cast<int32_t>(FPrevNodes.size()); }
  TGraphNode* PrevNodes(int32_t Index) const { return FPrevNodes.at(Index); }

private:
  friend class TGraph;
  friend class TExprsGraph;
  friend class TExprsGraphNode;
  std::vector<TGraphNode*> FNextNodes;
  std::vector<TGraphNode*> FPrevNodes;
  uint64_t FSequence = 0; // creation order within the graph
  uint32_t FWalkMark = 0; // the last walk of the graph that reached this node
  bool FOnPath = false;   // on the path of the current depth-first walk
  bool FDetached = false; // the graph is freeing all nodes: no unlinking needed

  void DropPrevNode(TGraphNode* Node);
};

class TGraph : public TObject {
  ORVI_CLASS(TGraph)
public:
  // NodeClass must derive from TGraphNode and have a parameterless constructor.
  explicit TGraph(TClass NodeClass);
  ~TGraph() override;
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  TGraphNode* Add();
  // Both free the node; EGraph when another node depends on it.
  void Delete(int32_t Index);
  void Remove(TGraphNode* Node);
  virtual void Clear();
  int32_t Count() const { return static_cast<int32_t>(FNodes.size()); }
  TGraphNode* Items(int32_t Index) const { return FNodes.at(Index).get(); }
  // True when a cycle is reachable from Node along the dependencies.
  bool CheckCycle(TGraphNode* Node);

protected:
  // True when Target is reachable from From along the dependencies (or is From).
  bool Reaches(TGraphNode* From, TGraphNode* Target);
  uint32_t NewWalk();
  virtual void NodeAdded(TGraphNode* Node) {}
  virtual void NodeRemoving(TGraphNode* Node) {}

private:
  TClass FNodeClass;
  std::vector<std::unique_ptr<TGraphNode>> FNodes;
  uint64_t FNextSequence = 0;
  uint32_t FWalk = 0;
};

// ---------------------------------------------------------------------------------------
// The expression graph.

class TExprsGraph;
class TCompiledExprs;

// Failure codes of a node's last calculation: the codes of Evaluate (1 … 10), and these.
inline constexpr int32_t ecDependencyFailed = 11;  // computed from a value that failed
inline constexpr int32_t ecCircularReference = 12; // dependencies linked into a cycle
std::string ExprsErrorText(int32_t ErrorCode);

class TExprsGraphNode : public TGraphNode {
  ORVI_CLASS(TExprsGraphNode)
public:
  TExprsGraphNode();
  ~TExprsGraphNode() override;
  TExprsGraph* Owner() const { return FOwner; }
  int32_t ID() const { return FID; }
  // The stored formula: every reference written as "@" and the dependency's index.
  const std::string& Exprs() const { return FExprs; }
  // The formula with the values substituted at the last calculation.
  const std::string& Text() const;
  double Value() const { return FValue; }
  bool ValueIsValid() const { return FValueIsValid; }
  // Making the value invalid also makes it 0.
  void SetValueIsValid(bool Value);

  double Calculate();
  double Calculate(int32_t AFlag);
  double Calculate(int32_t AFlag, std::string& Text, int32_t ARootID);
  // The formula with every reference replaced by the display name of its node.
  std::string FormatedExprs(int32_t AFlag);
  bool HasExpression() const { return !FExprs.empty(); }
  bool HasNodes(int32_t ID) const;
  TExprsGraphNode* ExprsNextNode(int32_t Index) const;

  // The outcome of the last calculation: 0, a code of Evaluate with its position, or
  // ecDependencyFailed / ecCircularReference. ErrorSourceID names the node whose own
  // formula failed (this node's ID unless a dependency failed).
  int32_t ErrorCode() const { return FErrorCode; }
  int32_t ErrorPos() const { return FErrorPos; }
  int32_t ErrorSourceID() const { return FErrorSourceID; }
  bool Failed() const { return FErrorCode != 0; }

private:
  friend class TExprsGraph;
  TExprsGraph* FOwner = nullptr;
  int32_t FID = 0;
  std::string FExprs;
  // Made on demand when the compiled form computed the value.
  mutable std::string FText;
  mutable bool FTextIsValid = true;
  // The formula compiled once, when it can be (nullptr: computed through its text), and
  // the dependencies' values it was last computed from.
  std::unique_ptr<TCompiledExprs> FCompiled;
  std::vector<double> FBound;
  double FValue = 0;
  bool FValueIsValid = false;
  bool FQueued = false; // waits in the owner's list of values to recalculate
  bool FValueTextIsValid = false;
  std::string FValueText;
  int32_t FErrorCode = 0;
  int32_t FErrorPos = 0;
  int32_t FErrorSourceID = 0;

  // Computes this node once all of its dependencies are valid.
  void Compute(int32_t AFlag, int32_t ARootID, bool SawCycle);
  // Calculate without handing out the text.
  void CalculateValue(int32_t AFlag, int32_t ARootID);
  bool ComputeCompiled();
  void ClearValue();
  void SubstituteValues();
  void Compile();
  const std::string& ValueText();
  void RecordFailure(int32_t EvaluateCode, int32_t EvaluatePos, bool SawCycle);
};

// AID is a node without formula; Value is 0 on entry. AFlag is what the owner passed to
// Calculate; ARootID the node whose calculation started the request.
using TGetVarValueEvent =
    std::function<void(int32_t AID, double& Value, int32_t AFlag, int32_t ARootID)>;
// AID, a node with formula, has just been computed.
using TValueChangeEvent = std::function<void(int32_t AID, int32_t AFlag, double AValue)>;
// The display name of AID; Name is empty on entry.
using TGetVarNameEvent = std::function<void(int32_t AID, std::string& Name, int32_t AFlag)>;
// AID has just been computed and failed; the node tells the code, position and source.
using TNodeErrorEvent =
    std::function<void(int32_t AID, int32_t AFlag, const TExprsGraphNode& Node)>;

class TExprsGraph : public TGraph {
  ORVI_CLASS(TExprsGraph)
public:
  TExprsGraph();
  ~TExprsGraph() override;

  TGetVarValueEvent OnGetValue;
  TGetVarNameEvent OnGetVarName;
  TValueChangeEvent OnNodeChange;
  TNodeErrorEvent OnNodeError;

  // The node with that identifier, created when there is none.
  TExprsGraphNode* Add(int32_t ID);
  TExprsGraphNode* Nodes(int32_t ID) const;
  TExprsGraphNode* Items(int32_t Index) const;
  // Frees the node; EGraph when another node depends on it.
  void DeleteNode(int32_t ID);

  void AddSymbol(int32_t ID, const std::string& Name);
  const TStringList& GetSymbolIDList() const { return FSymbolIDList; }
  void SetSymbolIDList(const TStrings& List);
  // With symbols registered, a symbol names the node registered for it; without any, a
  // cell reference such as AB12 names the node column + row * 65536.
  virtual bool SymbolIsVariable(const std::string& Symbol, int32_t& ID);

  // Defines node ID's formula, or removes it when the formula is blank. A formula that
  // refers to its own node, closes a cycle or holds "@" without an integer raises and
  // leaves the graph as it was.
  void SetExpression(int32_t ID, const std::string& Formula);
  void SetExpression(int32_t ID, const std::string& Formula, std::string& Formatted);

  void Reset();
  // Node ID and everything that depends on it.
  void Reset(int32_t ID);
  // Calculates every invalid node, in creation order.
  void Calculate();
  void Calculate(int32_t AFlag);
  void Clear() override;

  // The nodes whose last calculation failed, in creation order.
  std::vector<TExprsGraphNode*> FailedNodes() const;

  double DoGetValue(int32_t ID, int32_t AFlag, int32_t ARootID);
  std::string DoGetVarName(int32_t ID, int32_t AFlag);
  void NodeChanged(int32_t ID, int32_t AFlag, double Value);
  void NodeFailed(int32_t ID, int32_t AFlag, const TExprsGraphNode& Node);

protected:
  void NodeAdded(TGraphNode* Node) override;
  void NodeRemoving(TGraphNode* Node) override;

private:
  friend class TExprsGraphNode;
  struct TFormulaPart {
    std::string Text; // for plain text
    int32_t RefID;    // for a reference
    bool IsReference;
  };

  TStringList FSymbolIDList;
  std::unordered_map<int32_t, TExprsGraphNode*> FByID;
  // Invalid nodes waiting for Calculate, unless every node is to be visited anyway.
  std::vector<TExprsGraphNode*> FPending;
  bool FCalculateAll = true;

  void Invalidate(TExprsGraphNode* Node);
  std::vector<TFormulaPart> SplitFormula(const std::string& Trimmed, const std::string& Given);
  void CheckReferences(int32_t ID, const std::vector<TFormulaPart>& Parts);
  void RemoveExpression(int32_t ID);
};

} // namespace orvi
