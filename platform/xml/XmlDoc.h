// An XML document over a real parser: parse a text, walk and build elements, give the
// document back as text. Elements are handles into their document and stay valid while
// the document lives and the element is in it. Text is UTF-8 throughout.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvi {

// A text that is not well-formed XML: the parser's description and the byte offset.
class EXmlError : public Exception {
public:
  EXmlError(const std::string& Description, std::ptrdiff_t Offset);
  std::ptrdiff_t GetOffset() const { return FOffset; }

private:
  std::ptrdiff_t FOffset;
};

class TXmlDocument;

class TXmlElement {
public:
  TXmlElement() = default;
  explicit operator bool() const { return FNode != nullptr; }
  std::string GetName() const;
  // The element's own text (its first text child); empty without one.
  std::string GetText() const;
  void SetText(const std::string& Value);
  // The first child element of that name (compared exactly), or an empty element.
  TXmlElement FindChild(std::string_view Name) const;
  // A new last child element.
  TXmlElement AddChild(std::string_view Name);
  int32_t ChildCount() const;
  // Child elements in document order, whatever their names; an empty element past the end.
  TXmlElement FirstChild() const;
  TXmlElement NextSibling() const;

private:
  friend class TXmlDocument;
  explicit TXmlElement(void* Node) : FNode(Node) {}
  void* FNode = nullptr;
};

class TXmlDocument {
public:
  TXmlDocument();
  ~TXmlDocument();
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;

  // Replaces the document by the parsed text; EXmlError leaves it as it was.
  void LoadFromText(std::string_view Text);
  // The document element, or an empty element.
  TXmlElement Root() const;
  // The whole document, its declaration first, without indentation.
  std::string SaveToText() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace orvi
