// XML documents: built from a declaration-only text, walked, written back to the byte,
// and malformed texts refused without touching the document.
#include "platform/xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

// Loads XML texts into TXmlDocument, walks and extends the tree through TXmlElement handles, and
// compares SaveToText with the exact bytes expected. Text is set and read unescaped; the escaping
// of '<', '&' and '>' happens on saving and is undone on loading. A handle may be empty, which
// tests as false and ends the sibling loop. Loading replaces the content only on success, so a
// malformed text raises EXmlError and the earlier tree stays.
TEST(XmlDocument, BuildsElementsAndWritesThemBackWithTheDeclarationItWasGiven) {
  TXmlDocument Doc;
  Doc.LoadFromText(R"(<?xml version="1.0"?><OrviDBGrid/>)");
  TXmlElement Root = Doc.Root();
  ASSERT_TRUE(Root);
  EXPECT_EQ(Root.GetName(), "OrviDBGrid");
  TXmlElement Columns = Root.AddChild("Columns");
  TXmlElement First = Columns.AddChild("Column");
  First.AddChild("Title").SetText("名称 <&>");
  Columns.AddChild("Column");
  EXPECT_EQ(Doc.SaveToText(),
            "<?xml version=\"1.0\"?><OrviDBGrid><Columns><Column><Title>"
            "名称 &lt;&amp;&gt;</Title></Column><Column/></Columns></OrviDBGrid>");
  // Read back, the same bytes come out.
  TXmlDocument Again;
  Again.LoadFromText(Doc.SaveToText());
  EXPECT_EQ(Again.SaveToText(), Doc.SaveToText());
  EXPECT_EQ(Again.Root().FindChild("Columns").FirstChild().FindChild("Title").GetText(),
            "名称 <&>");
}

TEST(XmlDocument, ChildrenComeInDocumentOrderWhateverTheirNames) {
  TXmlDocument Doc;
  Doc.LoadFromText("<R><a>1</a>text<!-- c --><b>2</b><a>3</a></R>");
  std::vector<std::string> Seen;
  for (TXmlElement C = Doc.Root().FirstChild(); C; C = C.NextSibling())
    Seen.push_back(C.GetName() + "=" + C.GetText());
  EXPECT_EQ(Seen, (std::vector<std::string>{"a=1", "b=2", "a=3"}));
  // Counts elements only, so the text and the comment between them are left out.
  EXPECT_EQ(Doc.Root().ChildCount(), 3);
  EXPECT_EQ(Doc.Root().FindChild("a").GetText(), "1");
  EXPECT_FALSE(Doc.Root().FindChild("A")); // names compare exactly
  // An empty element answers harmlessly.
  TXmlElement None = Doc.Root().FindChild("none");
  EXPECT_EQ(None.GetName(), "");
  EXPECT_EQ(None.GetText(), "");
  EXPECT_FALSE(None.FindChild("x"));
  EXPECT_FALSE(None.AddChild("x"));
}

TEST(XmlDocument, AMalformedTextRaisesWithItsOffsetAndLeavesTheDocument) {
  struct Case {
    const char* Text;
    // Byte offset where parsing stopped. In "<R><a></R>" it is 8, the 'R' of the closing tag that
    // does not match the open <a>. "just text" is read to its end, 9 bytes, without finding an
    // element.
    std::ptrdiff_t Offset;
  } Cases[] = {{"<R><a></R>", 8}, {"", 0}, {"<R>", 2}, {"just text", 9}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    TXmlDocument Doc;
    // Gives the document something to lose, so the check after the failed load means something.
    Doc.LoadFromText("<Kept/>");
    try {
      Doc.LoadFromText(C.Text);
      ADD_FAILURE() << "no error";
    } catch (const EXmlError& E) {
      EXPECT_EQ(E.GetOffset(), C.Offset);
      EXPECT_NE(std::string(E.what()).find("at byte"), std::string::npos);
    }
    EXPECT_EQ(Doc.Root().GetName(), "Kept");
  }
}
