/*
 * Wraps pugixml so that its types stay out of the header: an element carries the node pointer as
 * void*, turned back into a node on use, and the document keeps its tree behind FImpl. Methods
 * called on an empty element return an empty result or do nothing, so lookups can be chained
 * without a test in between. Walking goes through ElementFrom, which passes over text and
 * comments.
 */
#include "platform/xml/XmlDoc.h"

#include "platform/rtl/Format.h"

#include <pugixml.hpp>

#include <sstream>

namespace orvi {

namespace {
pugi::xml_node Node(void* P) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(P)); }
void* Handle(pugi::xml_node N) { return N.internal_object(); }
// The next element among a node's siblings from N on.
pugi::xml_node ElementFrom(pugi::xml_node N) {
  while (N && N.type() != pugi::node_element) N = N.next_sibling();
  return N;
}
} // namespace

EXmlError::EXmlError(const std::string& Description, std::ptrdiff_t Offset)
    : Exception(Format("%s (at byte %d)", Description, static_cast<int64_t>(Offset))),
      FOffset(Offset) {}

// --- elements

std::string TXmlElement::GetName() const { return FNode ? Node(FNode).name() : ""; }

std::string TXmlElement::GetText() const { return FNode ? Node(FNode).text().get() : ""; }

void TXmlElement::SetText(const std::string& Value) {
  // Replaces the first text child, or adds one when there is none; child elements stay.
  if (FNode) Node(FNode).text().set(Value.c_str());
}

TXmlElement TXmlElement::FindChild(std::string_view Name) const {
  if (!FNode) return {};
  for (pugi::xml_node C = ElementFrom(Node(FNode).first_child()); C;
       C = ElementFrom(C.next_sibling()))
    if (Name == C.name()) return TXmlElement(Handle(C));
  return {};
}

TXmlElement TXmlElement::AddChild(std::string_view Name) {
  if (!FNode) return {};
  // The name is copied because pugixml wants it zero-terminated, which a string_view does not
  // promise.
  return TXmlElement(Handle(Node(FNode).append_child(std::string(Name).c_str())));
}

int32_t TXmlElement::ChildCount() const {
  int32_t N = 0;
  // Walks the siblings on every call, so keep it out of loop conditions.
  for (TXmlElement C = FirstChild(); C; C = C.NextSibling()) ++N;
  return N;
}

TXmlElement TXmlElement::FirstChild() const {
  if (!FNode) return {};
  pugi::xml_node C = ElementFrom(Node(FNode).first_child());
  return C ? TXmlElement(Handle(C)) : TXmlElement();
}

TXmlElement TXmlElement::NextSibling() const {
  if (!FNode) return {};
  pugi::xml_node C = ElementFrom(Node(FNode).next_sibling());
  return C ? TXmlElement(Handle(C)) : TXmlElement();
}

// --- the document

struct TXmlDocument::TImpl {
  pugi::xml_document Doc;
};

TXmlDocument::TXmlDocument() : FImpl(std::make_unique<TImpl>()) {}
// Defined here because unique_ptr can destroy a TImpl only where the type is complete.
TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::LoadFromText(std::string_view Text) {
  auto Parsed = std::make_unique<TImpl>();
  // parse_default drops the XML declaration; parse_declaration keeps it as a node, which
  // SaveToText relies on to write it back.
  pugi::xml_parse_result R = Parsed->Doc.load_buffer(
      Text.data(), Text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!R) throw EXmlError(R.description(), R.offset);
  if (!Parsed->Doc.document_element()) throw EXmlError("No document element", 0);
  // Frees the old tree, so elements taken from it must not be used any more.
  FImpl = std::move(Parsed);
}

TXmlElement TXmlDocument::Root() const {
  pugi::xml_node R = FImpl->Doc.document_element();
  return R ? TXmlElement(Handle(R)) : TXmlElement();
}

std::string TXmlDocument::SaveToText() const {
  std::ostringstream Out;
  // The declaration as the document holds it: the parser's own would name an encoding.
  FImpl->Doc.save(Out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return Out.str();
}

} // namespace orvi
