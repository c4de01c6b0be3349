/*
 * Exercises a graph of formulas in which each node has an integer ID and a formula refers to other
 * nodes as "@ID". A node without a formula gets its value through OnGetValue, which the fixture
 * answers from a map while it logs the callbacks. A test sets formulas, calculates, then compares
 * values and the order of the logged calls. Calculated values are kept, so a test that changes an
 * input already read must call Reset before it calculates again.
 */
#include "grid/expr/Qdexprsgraph.h"
#include "grid/expr/Qdevaluate.h"
#include "grid/expr/Qdparser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace orvi;

namespace {
// A graph whose plain values come from a map, with every callback recorded.
class ExprsGraphTest : public ::testing::Test {
protected:
  TExprsGraph Graph;
  std::map<int32_t, double> Inputs;
  std::vector<std::tuple<int32_t, int32_t, int32_t>> Asked;    // ID, flag, root
  std::vector<std::tuple<int32_t, int32_t, double>> Changed;   // ID, flag, value
  std::vector<std::tuple<int32_t, int32_t, int32_t>> Failures; // ID, code, source

  void SetUp() override {
    Graph.OnGetValue = [this](int32_t ID, double& Value, int32_t Flag, int32_t Root) {
      Asked.emplace_back(ID, Flag, Root);
      // The map's operator[] adds a missing ID with 0, so an input that a test never sets reads as
      // 0. The long chain test relies on this for node 0.
      Value = Inputs[ID];
    };
    Graph.OnNodeChange = [this](int32_t ID, int32_t Flag, double Value) {
      Changed.emplace_back(ID, Flag, Value);
    };
    // The third field tells a node's own fault from an inherited one: a division by zero in node 2
    // logs source 2, and node 3, which uses node 2, logs source 2 as well.
    Graph.OnNodeError = [this](int32_t ID, int32_t, const TExprsGraphNode& Node) {
      Failures.emplace_back(ID, Node.ErrorCode(), Node.ErrorSourceID());
    };
  }
  // Empties only the logs. The inputs and the graph's calculated values stay, so the next
  // assertions see just the callbacks of the next calculation.
  void ClearLog() {
    Asked.clear();
    Changed.clear();
    Failures.clear();
  }
  // The node must exist: Nodes gives null for an unknown ID.
  double ValueOf(int32_t ID) { return Graph.Nodes(ID)->Value(); }
  std::vector<int32_t> ChangedIDs() const {
    std::vector<int32_t> R;
    for (auto& C : Changed) R.push_back(std::get<0>(C));
    return R;
  }
  std::vector<int32_t> AskedIDs() const {
    std::vector<int32_t> R;
    for (auto& A : Asked) R.push_back(std::get<0>(A));
    return R;
  }
  // Runs F, which must raise E with Message.
  template <class E, class F> void ExpectRaise(F&& Run, const std::string& Message) {
    // Only E and its descendants are caught. Another exception type leaves the helper and fails
    // the whole test, while a missing exception or a wrong message is recorded and the test goes
    // on.
    try {
      Run();
      ADD_FAILURE() << "no exception, expected " << Message;
    } catch (const E& Error) {
      EXPECT_EQ(Error.Message(), Message);
    }
  }
};
} // namespace

TEST_F(ExprsGraphTest, FormulaWithoutDependencies) {
  Graph.SetExpression(1, "2*3");
  Graph.Calculate();
  EXPECT_EQ(Graph.Nodes(1)->NextNodeCount(), 0);
  EXPECT_EQ(ValueOf(1), 6);
  EXPECT_TRUE(Asked.empty());
  ASSERT_EQ(Changed.size(), 1u);
  // Flag 0 is what Calculate passes on when it is called without an argument.
  EXPECT_EQ(Changed[0], std::make_tuple(1, 0, 6.0));
}

// One formula has three spellings. The stored one numbers references by their place in the node's
// own dependency list (@0, @1), the Formatted output uses node IDs (@1, @2), and FormatedExprs
// shows names or "##ID". Symbol lookup ignores case, as "price" finds "Price".
TEST_F(ExprsGraphTest, SymbolsAreStoredAsDependencyIndexes) {
  Graph.AddSymbol(1, "Price");
  Graph.AddSymbol(2, "Qty");
  std::string Formatted;
  Graph.SetExpression(3, "  price * Qty * 1.1 ", Formatted);
  EXPECT_EQ(Graph.Nodes(3)->Exprs(), "@0*@1*1.1");
  EXPECT_EQ(Formatted, "@1*@2*1.1");
  EXPECT_EQ(Graph.Nodes(3)->FormatedExprs(0), "##1*##2*1.1");
  // The handler names only ID 1, so ID 2 must still fall back to "##2".
  Graph.OnGetVarName = [](int32_t ID, std::string& Name, int32_t) {
    if (ID == 1) Name = "单价";
  };
  EXPECT_EQ(Graph.Nodes(3)->FormatedExprs(0), "单价*##2*1.1");

  Inputs = {{1, 10}, {2, 3}};
  Graph.Calculate();
  EXPECT_NEAR(ValueOf(3), 33, 1e-12);
  EXPECT_EQ(Graph.Nodes(3)->Text(), "10*3*1.1");

  // "&" names reach symbols with characters outside the name alphabet.
  Graph.AddSymbol(4, "数量");
  // The blank ends the "&" name. The parser tests show that "&a.b(c)+1" without one is read as a
  // single symbol.
  Graph.SetExpression(5, "&数量 *2", Formatted);
  EXPECT_EQ(Formatted, "@4*2");
}

TEST_F(ExprsGraphTest, ChainAsksEachInputOnceWithTheRootThatNeededIt) {
  Graph.SetExpression(2, "@1+1");
  Graph.SetExpression(3, "@2*2");
  Graph.SetExpression(4, "@3-1");
  Inputs[1] = 5;
  Graph.Reset();
  Graph.Calculate(7);
  EXPECT_EQ(ValueOf(2), 6);
  EXPECT_EQ(ValueOf(3), 12);
  EXPECT_EQ(ValueOf(4), 11);
  ASSERT_EQ(Asked.size(), 1u);
  // The root is node 2, the first formula that needed the input, although nodes 3 and 4 depend on
  // it too. The flag 7 is handed through from Calculate.
  EXPECT_EQ(Asked[0], std::make_tuple(1, 7, 2));
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{2, 3, 4}));
  for (auto& C : Changed) EXPECT_EQ(std::get<1>(C), 7);

  // A node calculated on its own passes its own identifier as the root.
  Graph.Reset();
  ClearLog();
  EXPECT_EQ(Graph.Nodes(4)->Calculate(3), 11);
  EXPECT_EQ(Asked[0], std::make_tuple(1, 3, 4));
}

// Nodes 2 and 3 share input 1 and node 4 adds them: 3*2 + (3+10) = 19. Node 4 must come after
// both, or it would add a value that is not ready.
TEST_F(ExprsGraphTest, DiamondComputesTheSharedInputOnce) {
  Graph.SetExpression(2, "@1*2");
  Graph.SetExpression(3, "@1+10");
  Graph.SetExpression(4, "@2+@3");
  Inputs[1] = 3;
  Graph.Calculate();
  EXPECT_EQ(ValueOf(4), 19);
  EXPECT_EQ(AskedIDs(), (std::vector<int32_t>{1}));
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(ExprsGraphTest, RecalculatesOnlyWhatDependsOnAChange) {
  Graph.SetExpression(2, "@1*2");
  Graph.SetExpression(3, "@1+10");
  Graph.SetExpression(4, "@2+@3");
  Graph.SetExpression(5, "@6*2"); // unrelated
  Inputs = {{1, 3}, {6, 4}};
  Graph.Calculate();
  ClearLog();

  Inputs[1] = 4;
  // Changing the map alone tells the graph nothing. Resetting node 1 also makes everything that
  // depends on it stale, here 2, 3 and 4.
  Graph.Reset(1);
  Graph.Calculate();
  EXPECT_EQ(AskedIDs(), (std::vector<int32_t>{1}));
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{2, 3, 4}));
  // 4*2 + (4+10) = 22, while node 5 keeps 4*2 = 8 and input 6 is not asked for again.
  EXPECT_EQ(ValueOf(4), 22);
  EXPECT_EQ(ValueOf(5), 8);

  ClearLog();
  // Resetting a formula node spreads only to its users. Input 1 lies below node 3 and stays valid,
  // so nothing is asked.
  Graph.Reset(3);
  Graph.Calculate();
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{3, 4}));

  // A new formula is the only thing recalculated after it is set.
  ClearLog();
  Graph.SetExpression(3, "@1+20");
  Graph.Calculate();
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{3}));
  // 4+20 = 24 is new, but node 4 still holds 8+14 = 22: setting a formula makes only its own node
  // stale.
  EXPECT_EQ(ValueOf(3), 24);
  EXPECT_EQ(ValueOf(4), 22); // waits for its own reset, as before
}

TEST_F(ExprsGraphTest, CycleIsRefusedAndTheGraphLeftAsItWas) {
  Graph.SetExpression(1, "@2");
  Inputs[2] = 9;
  Graph.Calculate();
  // Node 2 already exists as a plain value because formula 1 refers to it. The refusal must leave
  // it plain and must not make node 1 stale.
  ExpectRaise<EGraph>([&] { Graph.SetExpression(2, "@1"); }, ExprsGraphConsts::SCircularFormula);
  EXPECT_FALSE(Graph.Nodes(2)->HasExpression());
  EXPECT_EQ(Graph.Nodes(2)->NextNodeCount(), 0);
  EXPECT_EQ(Graph.Nodes(1)->Exprs(), "@0");
  EXPECT_TRUE(Graph.Nodes(1)->ValueIsValid());
  EXPECT_EQ(ValueOf(1), 9);

  // A longer loop, through a node that already had a formula: it keeps it.
  Graph.SetExpression(2, "@3+1");
  Graph.SetExpression(3, "5");
  Graph.Calculate();
  const int32_t Count = Graph.Count();
  // With 1 using 2 and 2 using 3, "@1" in node 3 closes the loop 3, 1, 2, 3. The unknown "@99" is
  // there to show that a refused formula adds no nodes either.
  ExpectRaise<EGraph>([&] { Graph.SetExpression(3, "@1+@99"); },
                      ExprsGraphConsts::SCircularFormula);
  EXPECT_EQ(Graph.Nodes(3)->Exprs(), "5");
  EXPECT_EQ(ValueOf(3), 5);
  EXPECT_EQ(Graph.Count(), Count); // no node 99 left behind
  EXPECT_FALSE(Graph.CheckCycle(Graph.Nodes(1)));
}

// Node 1 keeps "@2*2" through every attempt, whether the fault is a self reference, a bad ID or
// text that cannot be tokenized. The final count of 2 is nodes 1 and 2, so node 7 was never
// created.
TEST_F(ExprsGraphTest, RefusedFormulasChangeNothing) {
  Graph.SetExpression(1, "@2*2");
  ExpectRaise<EGraph>([&] { Graph.SetExpression(1, "@1+2"); },
                      ExprsGraphConsts::SNodeSelfReference);
  ExpectRaise<EGraph>([&] { Graph.SetExpression(7, "@7"); }, ExprsGraphConsts::SNodeSelfReference);
  // The message quotes the formula as given, with its leading blank.
  ExpectRaise<Exception>([&] { Graph.SetExpression(1, " @x+1"); }, "非法表达式 @x+1");
  ExpectRaise<Exception>([&] { Graph.SetExpression(1, "@"); }, "非法表达式@");
  // The number is larger than a 32-bit ID can hold (2147483647), so it must be refused rather than
  // wrapped to some other node.
  ExpectRaise<Exception>([&] { Graph.SetExpression(1, "@99999999999"); }, "非法表达式@99999999999");
  EXPECT_THROW(Graph.SetExpression(1, "'abc"), EParserError);
  EXPECT_EQ(Graph.Nodes(1)->Exprs(), "@0*2");
  EXPECT_EQ(Graph.Nodes(7), nullptr);
  EXPECT_EQ(Graph.Count(), 2);
}

// Text puts values in place of references, so a negative one needs brackets to read as it is
// calculated: "-5^2" could be taken as -(5^2), while "(-5)^2" gives 25. Two references side by
// side multiply: (-5)(-5) = 25.
TEST_F(ExprsGraphTest, NegativeValuesAreBracketed) {
  struct Case {
    const char* Formula;
    const char* Text;
    double Value;
  } Cases[] = {
      {"@1^2", "(-5)^2", 25},  {"3*@1^2", "3*(-5)^2", 75},  {"-@1", "-(-5)", 5},
      {"@1%", "(-5%)", -0.05}, {"2^@1", "2^(-5)", 0.03125}, {"@1@1", "(-5)(-5)", 25},
  };
  Inputs[1] = -5;
  for (const Case& C : Cases) {
    // No Reset is needed in the loop, since a new formula makes node 2 stale and input 1 stays -5.
    Graph.SetExpression(2, C.Formula);
    Graph.Calculate();
    EXPECT_EQ(Graph.Nodes(2)->Text(), C.Text) << C.Formula;
    EXPECT_NEAR(ValueOf(2), C.Value, 1e-12) << C.Formula;
    EXPECT_FALSE(Graph.Nodes(2)->Failed()) << C.Formula;
  }
  Inputs[1] = 1.5e20;
  Graph.SetExpression(2, "@1/1E20");
  // Node 1 still holds -5 from the loop, so its new value is only asked for after a reset.
  Graph.Reset();
  Graph.Calculate();
  EXPECT_EQ(Graph.Nodes(2)->Text(), "1.5E20/1E20");
  EXPECT_NEAR(ValueOf(2), 1.5, 1e-12);
}

// A failure does not stop the calculation. 4/0 leaves node 2 at 0, node 3 then gives 0+1 = 1 but
// is marked as built on a failed value, and node 5 is untouched by either.
TEST_F(ExprsGraphTest, FailuresAreRecordedAndOffered) {
  Graph.SetExpression(2, "@1/0");
  Graph.SetExpression(3, "@2+1");
  Graph.SetExpression(4, "@1+FOO");
  Graph.SetExpression(5, "@1*2");
  Inputs[1] = 4;
  Graph.Calculate(3);
  EXPECT_EQ(ValueOf(2), 0);
  EXPECT_EQ(Graph.Nodes(2)->ErrorCode(), evDivisionByZero);
  EXPECT_EQ(ValueOf(3), 1); // the failed value counts as 0
  EXPECT_EQ(Graph.Nodes(3)->ErrorCode(), ecDependencyFailed);
  EXPECT_EQ(Graph.Nodes(3)->ErrorSourceID(), 2);
  EXPECT_EQ(Graph.Nodes(4)->ErrorCode(), evUnknownName);
  EXPECT_EQ(Graph.Nodes(4)->ErrorPos(), 3);
  EXPECT_FALSE(Graph.Nodes(5)->Failed());
  EXPECT_EQ(ExprsErrorText(Graph.Nodes(3)->ErrorCode()), "引用的值计算出错");

  std::vector<int32_t> FailedIDs;
  for (TExprsGraphNode* N : Graph.FailedNodes()) FailedIDs.push_back(N->ID());
  EXPECT_EQ(FailedIDs, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(Failures,
            (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                {2, evDivisionByZero, 2}, {3, ecDependencyFailed, 2}, {4, evUnknownName, 4}}));
  // A failed value is still reported as changed, as 0.
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{2, 3, 4, 5}));

  Graph.SetExpression(2, "@1/2");
  // Node 3 is recalculated only because this reset reaches it from node 2: 4/2 + 1 = 3, and its
  // error is cleared.
  Graph.Reset(2);
  Graph.Calculate();
  EXPECT_FALSE(Graph.Nodes(3)->Failed());
  EXPECT_EQ(ValueOf(3), 3);
}

// With no symbols registered, one or two letters followed by a row number name a cell, and its ID
// is column + row * 65536. "B3" gives 2 + 196608 = 196610, and "ab12" has column 1*26 + 2 = 28.
TEST_F(ExprsGraphTest, CellReferencesWithoutSymbols) {
  int32_t ID = 0;
  EXPECT_TRUE(Graph.SymbolIsVariable("B3", ID));
  EXPECT_EQ(ID, 2 + 3 * 65536);
  EXPECT_TRUE(Graph.SymbolIsVariable("ab12", ID));
  EXPECT_EQ(ID, 28 + 12 * 65536);
  // The rejected forms have three letters, no row, a leading digit, a trailing letter or a row too
  // large: 40000 * 65536 does not fit a signed 32-bit ID.
  for (const char* NotACell : {"ABC1", "B", "3B", "B3X", "A40000", "SIN"})
    EXPECT_FALSE(Graph.SymbolIsVariable(NotACell, ID)) << NotACell;

  std::string Formatted;
  Graph.SetExpression(1, "B3*2+SIN(0)", Formatted);
  EXPECT_EQ(Formatted, "@196610*2+SIN(0)");
  Inputs[2 + 3 * 65536] = 4;
  Graph.Calculate();
  EXPECT_EQ(ValueOf(1), 8);

  // Registered symbols turn cell references off.
  Graph.AddSymbol(7, "X");
  Graph.SetExpression(8, "B3*2", Formatted);
  EXPECT_EQ(Formatted, "B3*2");
  Graph.Calculate();
  EXPECT_EQ(Graph.Nodes(8)->ErrorCode(), evUnknownName);

  TStringList Copy;
  // The object pointer stored beside a name carries its ID, so null stands for ID 0. Setting the
  // list replaces the old symbols, which is why "X" is gone.
  Copy.AddObject("Y", nullptr);
  Graph.SetSymbolIDList(Copy);
  EXPECT_TRUE(Graph.SymbolIsVariable("y", ID));
  EXPECT_EQ(ID, 0);
  EXPECT_FALSE(Graph.SymbolIsVariable("X", ID));
}

TEST_F(ExprsGraphTest, RemovingFormulasAndNodes) {
  Graph.SetExpression(2, "@1+1");
  Graph.SetExpression(3, "@2*2");
  // A blank formula removes the old one. Node 2 then acts as a plain input, so node 3 becomes 10*2
  // = 20.
  Graph.SetExpression(2, "  ");
  ASSERT_NE(Graph.Nodes(2), nullptr); // node 3 still needs it
  EXPECT_FALSE(Graph.Nodes(2)->HasExpression());
  EXPECT_EQ(Graph.Nodes(2)->NextNodeCount(), 0);
  Inputs[2] = 10;
  Graph.Calculate();
  EXPECT_EQ(ValueOf(3), 20);
  EXPECT_TRUE(Graph.Nodes(3)->HasNodes(2));

  ExpectRaise<EGraph>([&] { Graph.DeleteNode(2); }, ExprsGraphConsts::SNodeInUse);
  Graph.SetExpression(3, "");
  EXPECT_EQ(Graph.Nodes(3), nullptr); // nothing depends on it: freed
  Graph.DeleteNode(2);
  EXPECT_EQ(Graph.Nodes(2), nullptr);
  // Previous nodes are the users of a node, next nodes the ones it needs. Node 1 stays in the
  // graph after losing its only user.
  EXPECT_EQ(Graph.Nodes(1)->PrevNodeCount(), 0);

  // A changed formula drops the dependencies it no longer uses.
  Graph.SetExpression(5, "@1+@4");
  Graph.SetExpression(5, "@1");
  EXPECT_EQ(Graph.Nodes(4)->PrevNodeCount(), 0);
  EXPECT_EQ(Graph.Nodes(5)->Exprs(), "@0");

  Graph.AddSymbol(1, "A");
  // Clear drops the symbols as well as the nodes.
  Graph.Clear();
  EXPECT_EQ(Graph.Count(), 0);
  EXPECT_EQ(Graph.GetSymbolIDList().Count(), 0);
  EXPECT_EQ(Graph.Nodes(1), nullptr);
}

TEST_F(ExprsGraphTest, LongChainsStayOffTheStack) {
  constexpr int32_t Length = 100000;
  for (int32_t I = 1; I <= Length; ++I) Graph.SetExpression(I, "@" + std::to_string(I - 1) + "+1");
  Graph.Calculate();
  EXPECT_EQ(ValueOf(Length), Length);
  Graph.Reset();
  EXPECT_EQ(Graph.Nodes(Length)->Calculate(), Length); // walks the whole chain down first
  ExpectRaise<EGraph>([&] { Graph.SetExpression(0, "@" + std::to_string(Length)); },
                      ExprsGraphConsts::SCircularFormula);
  ClearLog();
  Graph.Reset(Length - 1);
  Graph.Calculate();
  EXPECT_EQ(ChangedIDs(), (std::vector<int32_t>{Length - 1, Length}));
}

TEST_F(ExprsGraphTest, CyclesMadeByHandAreFoundAndCannotHangCalculation) {
  Graph.SetExpression(1, "@2+1");
  Graph.SetExpression(2, "5");
  Graph.SetExpression(3, "@1");
  EXPECT_FALSE(Graph.CheckCycle(Graph.Nodes(3)));
  // Linking by hand bypasses the check in SetExpression: formula 1 uses node 2, and now node 2
  // also needs node 1.
  Graph.Nodes(2)->InsertNextNode(Graph.Nodes(1));
  EXPECT_TRUE(Graph.CheckCycle(Graph.Nodes(1)));
  EXPECT_TRUE(Graph.CheckCycle(Graph.Nodes(3))); // reaches the loop without being on it
  EXPECT_THROW(Graph.Nodes(2)->InsertNextNode(Graph.Nodes(2)), EGraph);

  Graph.Calculate();
  EXPECT_EQ(Graph.Nodes(2)->ErrorCode(), ecCircularReference);
  EXPECT_EQ(Graph.Nodes(1)->ErrorCode(), ecDependencyFailed);
  // Node 2 is marked as circular, yet its own formula "5" does not read the added link, so node 1
  // still gets 5+1 = 6.
  EXPECT_EQ(ValueOf(1), 6);
}
