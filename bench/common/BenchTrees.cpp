// Trees: building a 1,000,000-node tree of 10 levels, and collapsing and expanding a
// top-level node with 100,000 descendants. Two peers do the same work: a plain
// pre-order array of node records (the physical limit, "Vector") and a tree of nodes
// allocated one by one with a pre-order list of pointers ("Heap"), which is what any
// tree of node objects costs before notifications, numbering and checks.
#include "common/Qdtrees.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// Four children per node over ten levels would give 1,398,100 nodes, more than either benchmark
// asks for, so the budget and not the shape ends the growth.
constexpr int32_t Branching = 4;
constexpr int32_t Levels = 10;

// Counts notifications, the way a tree grid hears them.
class CountingListener : public TInterfacedObject, public IQdTreeListener {
public:
  int64_t Count = 0;
  void OnTreeChanged(TQdTree*, TQdTreeNotify, int32_t, int32_t, int32_t) override { ++Count; }
};

// Depth first, Branching children per node down to Levels levels, until Budget nodes.
template <class AddChild>
void Grow(int32_t Level, int32_t& Budget, AddChild&& Add, int32_t Parent) {
  // Budget is passed by reference and shared by the whole recursion, so growth stops everywhere
  // once it reaches 0. Add returns the new node's index, which becomes Parent one level down. A
  // subtree is finished before the next sibling is added, so nodes arrive in pre-order, as the
  // peers below need. Level counts from 0.
  for (int32_t I = 0; I < Branching && Budget > 0; ++I) {
    --Budget;
    int32_t Node = Add(Parent);
    if (Level + 1 < Levels) Grow(Level + 1, Budget, Add, Node);
  }
}

// Links nodes by index and not by pointer, because the vector may move its records when it grows.
struct PlainTree {
  struct Node {
    int32_t Parent;
    std::vector<int32_t> Children;
    bool Expanded = true;
    bool Visible = true;
  };
  std::vector<Node> Nodes; // pre-order, as the major list
  // Only appends, so the array is in pre-order only if the caller adds nodes in that order. A
  // negative Parent makes a top-level node.
  int32_t Add(int32_t Parent) {
    Nodes.push_back({Parent, {}});
    int32_t Index = static_cast<int32_t>(Nodes.size()) - 1;
    if (Parent >= 0) Nodes[static_cast<size_t>(Parent)].Children.push_back(Index);
    return Index;
  }
};

// Each node is allocated on its own. When Major grows it moves only the owning pointers, so the
// raw Parent and Children pointers remain valid.
struct HeapTree {
  struct Node {
    Node* Parent;
    std::vector<Node*> Children;
    std::string Caption;
    int32_t MajorIndex = 0;
    bool Expanded = true;
    bool Visible = true;
  };
  std::vector<std::unique_ptr<Node>> Major; // pre-order
  int32_t Add(int32_t Parent) {
    Node* P = Parent >= 0 ? Major[static_cast<size_t>(Parent)].get() : nullptr;
    Major.push_back(std::make_unique<Node>(Node{P, {}, {}}));
    Major.back()->MajorIndex = static_cast<int32_t>(Major.size()) - 1;
    if (P) P->Children.push_back(Major.back().get());
    return Major.back()->MajorIndex;
  }
  // Follows the last child down to a leaf; a node without children gives its own index. In
  // pre-order everything from the node's index to this one is its subtree.
  int32_t LastOf(const Node* N) const {
    while (!N->Children.empty()) N = N->Children.back();
    return N->MajorIndex;
  }
};

constexpr int32_t TreeSize = 1000000;

// Grow deals in integers and the tree in node pointers, so ByIndex translates between them. A
// node's position there is the order in which it was added, and keeping this table is part of the
// timed build.
std::unique_ptr<TQdTree> BuildOrviTree() {
  auto Tree = std::make_unique<TQdTree>();
  std::vector<TQdTreeNode*> ByIndex;
  ByIndex.reserve(TreeSize);
  int32_t Budget = TreeSize;
  Grow(
      0, Budget,
      [&](int32_t Parent) {
        ByIndex.push_back(
            Tree->AddNode(Parent < 0 ? nullptr : ByIndex[static_cast<size_t>(Parent)], -1));
        return static_cast<int32_t>(ByIndex.size()) - 1;
      },
      -1);
  return Tree;
}

std::unique_ptr<PlainTree> BuildPlainTree() {
  auto Tree = std::make_unique<PlainTree>();
  // Room for all nodes is taken at once, so no record is moved during the build.
  Tree->Nodes.reserve(TreeSize);
  int32_t Budget = TreeSize;
  Grow(
      0, Budget, [&](int32_t Parent) { return Tree->Add(Parent); }, -1);
  return Tree;
}

std::unique_ptr<HeapTree> BuildHeapTree() {
  auto Tree = std::make_unique<HeapTree>();
  int32_t Budget = TreeSize;
  Grow(
      0, Budget, [&](int32_t Parent) { return Tree->Add(Parent); }, -1);
  return Tree;
}

// Builds and frees one tree untimed first, so that no subject pays for the process's
// first touch of its memory; freeing is not timed either.
template <class Build> void BuildLoop(benchmark::State& State, Build&& Make) {
  Make().reset();
  for (auto _ : State) {
    auto Tree = Make();
    // Keeps the finished tree observable, so the compiler cannot remove the work of building it.
    benchmark::DoNotOptimize(Tree.get());
    State.PauseTiming();
    Tree.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * TreeSize);
}

void BuildOrvi(benchmark::State& State) { BuildLoop(State, BuildOrviTree); }
void BuildVector(benchmark::State& State) { BuildLoop(State, BuildPlainTree); }
void BuildHeap(benchmark::State& State) { BuildLoop(State, BuildHeapTree); }

// One top-level node with 100,000 descendants, between two small siblings.
constexpr int32_t Descendants = 100000;

// Measures a collapse followed by an expand of the middle one of three top-level nodes, so each
// iteration hands the next one an expanded node.
void ExpandCollapseOrvi(benchmark::State& State) {
  TQdTree Tree;
  TInterfaceRef<CountingListener> Listener(new CountingListener);
  Tree.AddNode(nullptr, -1);
  TQdTreeNode* Top = Tree.AddNode(nullptr, -1);
  // Top takes position 0, which is why Grow starts with parent 0. It starts at level 1 because Top
  // itself occupies level 0.
  std::vector<TQdTreeNode*> ByIndex{Top};
  int32_t Budget = Descendants;
  Grow(
      1, Budget,
      [&](int32_t Parent) {
        ByIndex.push_back(Tree.AddNode(ByIndex[static_cast<size_t>(Parent)], -1));
        return static_cast<int32_t>(ByIndex.size()) - 1;
      },
      0);
  Tree.AddNode(nullptr, -1);
  // Registered only after the tree is complete, so adding the nodes does not enter the count.
  Tree.Listeners().Add(Listener.Get());
  for (auto _ : State) {
    Top->Collapse();
    Top->Expand();
  }
  // The average number of notifications for one collapse and expand pair.
  State.counters["notifications"] =
      static_cast<double>(Listener->Count) / static_cast<double>(State.iterations());
  // Counted twice because the descendants are affected once by the collapse and once by the
  // expand.
  State.SetItemsProcessed(State.iterations() * 2 * Descendants);
}

void ExpandCollapseVector(benchmark::State& State) {
  PlainTree Tree;
  int32_t Top = Tree.Add(-1);
  int32_t Budget = Descendants;
  Grow(
      1, Budget, [&](int32_t Parent) { return Tree.Add(Parent); }, Top);
  auto LastOf = [&](int32_t N) {
    while (!Tree.Nodes[static_cast<size_t>(N)].Children.empty())
      N = Tree.Nodes[static_cast<size_t>(N)].Children.back();
    return N;
  };
  // Found once before the timing starts; the tree's shape does not change in the loop, so the
  // range from Top + 1 to Last stays right.
  int32_t Last = LastOf(Top);
  for (auto _ : State) {
    // Collapsing hides the whole range whatever the state of the nodes in it, so no links need to
    // be followed.
    for (int32_t K = Top + 1; K <= Last; ++K) Tree.Nodes[static_cast<size_t>(K)].Visible = false;
    Tree.Nodes[static_cast<size_t>(Top)].Expanded = false;
    for (int32_t K = Top + 1; K <= Last;) {
      PlainTree::Node& N = Tree.Nodes[static_cast<size_t>(K)];
      N.Visible = true;
      // An expanded node leads on to its first child or next node; a collapsed one is shown
      // itself, but its subtree is skipped. If node 5 were collapsed and its last descendant were
      // 12, K would go to 13. All nodes are expanded here, so every descendant is visited.
      K = N.Expanded ? K + 1 : LastOf(K) + 1;
    }
    Tree.Nodes[static_cast<size_t>(Top)].Expanded = true;
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * 2 * Descendants);
}
// The same two passes as for the vector, but each step goes through a pointer to a separately
// allocated node, which adds the cost of reaching scattered memory.
void ExpandCollapseHeap(benchmark::State& State) {
  HeapTree Tree;
  int32_t Top = Tree.Add(-1);
  int32_t Budget = Descendants;
  Grow(
      1, Budget, [&](int32_t Parent) { return Tree.Add(Parent); }, Top);
  HeapTree::Node* TopNode = Tree.Major[static_cast<size_t>(Top)].get();
  int32_t Last = Tree.LastOf(TopNode);
  for (auto _ : State) {
    for (int32_t K = Top + 1; K <= Last; ++K) Tree.Major[static_cast<size_t>(K)]->Visible = false;
    TopNode->Expanded = false;
    for (int32_t K = Top + 1; K <= Last;) {
      HeapTree::Node* N = Tree.Major[static_cast<size_t>(K)].get();
      N->Visible = true;
      K = N->Expanded ? K + 1 : Tree.LastOf(N) + 1;
    }
    TopNode->Expanded = true;
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * 2 * Descendants);
}
} // namespace

// The unit affects only how times are printed; builds are shown in milliseconds and the much
// shorter collapse and expand pairs in microseconds.
BENCHMARK(BuildOrvi)->Name("BuildTree1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(BuildVector)->Name("BuildTree1M/Vector")->Unit(benchmark::kMillisecond);
BENCHMARK(BuildHeap)->Name("BuildTree1M/Heap")->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandCollapseOrvi)->Name("ExpandCollapse100k/Orvi")->Unit(benchmark::kMicrosecond);
BENCHMARK(ExpandCollapseVector)->Name("ExpandCollapse100k/Vector")->Unit(benchmark::kMicrosecond);
BENCHMARK(ExpandCollapseHeap)->Name("ExpandCollapse100k/Heap")->Unit(benchmark::kMicrosecond);
