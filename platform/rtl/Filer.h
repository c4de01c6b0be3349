// Stored forms: the typed value encoding of published properties and component trees.
//
// A stored form is the signature "TPF0" followed by one component block:
//   [flags prefix] class name, component name (short strings),
//   property entries (name short string + typed value) ..., end marker (vaNull),
//   child component blocks ..., end marker.
// A typed value starts with a TValueType byte: integers in the smallest width that
// holds them, floats, texts (short, long, wide), identifiers, sets (names up to an
// empty one), lists and collections closed by vaNull, and binary blocks with their
// size. Only properties whose value differs from their declared default are written;
// DefineProperties adds properties of the object's own form (binary data).
//
// ReadComponent parses the whole form first, checking its structure, then applies it
// to a scratch instance of the same class, and only then to the target: a truncated or
// malformed form raises EReadError and leaves the target as it was.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

class TCollection;

enum TValueType : uint8_t {
  vaNull = 0, // also the end marker of lists
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5, // 80-bit float, read only
  vaString = 6,   // up to 255 bytes of UTF-8
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12, // UTF-8 with a 32-bit length
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18, // UTF-16LE with a 32-bit count of units
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

namespace RtlConsts {
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidBinary = "Invalid binary value";
inline constexpr const char* SReadingProperty = "Error reading %s: %s";
inline constexpr const char* SNestingTooDeep = "Stored form nested too deeply";
} // namespace RtlConsts

class TFiler : public TObject {
  ORVI_CLASS(TFiler)
public:
  using TReaderProc = std::function<void(TReader&)>;
  using TWriterProc = std::function<void(TWriter&)>;
  using TStreamProc = std::function<void(TStream&)>;

  explicit TFiler(TStream& Stream) : FStream(Stream) {}
  TStream& Stream() { return FStream; }
  TComponent* Root() const { return FRoot; }
  void SetRoot(TComponent* Value) { FRoot = Value; }

  // A property kept in the object's own form: HasData says whether the writer stores it.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  // A property whose value is a block of bytes (a grid's content).
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;

protected:
  TStream& FStream;
  TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
  ORVI_CLASS(TWriter)
public:
  using TFiler::TFiler;

  void WriteSignature();
  void WriteValue(TValueType Value) { FStream.WriteUInt8(Value); }
  // A raw short string (names): EWriteError beyond 255 bytes.
  void WriteStr(std::string_view S);
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
  void WriteFloat(double Value);
  void WriteSingle(float Value);
  void WriteCurrency(Currency Value);
  void WriteDate(TDateTime Value);
  void WriteString(std::string_view Value);
  void WriteWideString(std::u16string_view Value);
  void WriteIdent(std::string_view Ident);
  void WriteSet(const TEnumInfo& Element, uint64_t Bits);
  void WriteVariant(const Variant& Value);
  void WriteBinary(const TStreamProc& WriteData);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteCollection(TCollection* Collection);

  // The stored properties of Instance: published ones that differ from their default,
  // then those of DefineProperties.
  void WriteProperties(TPersistent* Instance);
  void WriteComponent(TComponent* Component);
  void WriteRootComponent(TComponent* Root);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

private:
  std::string FPropPath; // prefix of nested properties ("Font.")

  void WritePropName(std::string_view Name) { WriteStr(FPropPath + std::string(Name)); }
  void WriteProperty(TPersistent* Instance, const TPropInfo& Info);
  void WriteObjectProperty(TPersistent* Instance, const TPropInfo& Info);
  void WriteOrdinal(const TPropInfo& Info, int64_t Value);
  void WriteFloatOf(TFloatType Type, const Variant& Value);
  std::string ReferenceName(TComponent* Component) const;
};

class TReader : public TFiler {
  ORVI_CLASS(TReader)
public:
  // A reference to another component read from a form, resolved by name once the
  // whole form is in.
  struct TFixup {
    TPersistent* Instance;
    const TPropInfo* Info;
    std::string Name;
  };

  explicit TReader(TStream& Stream) : TFiler(Stream) {}

  void ReadSignature(); // EReadError unless the stream starts with "TPF0"
  TValueType ReadValue();
  TValueType NextValue(); // without consuming it
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { Expect(vaList); }
  void ReadListEnd() { Expect(vaNull); }
  std::string ReadStr(); // a raw short string
  int64_t ReadInt64();
  int32_t ReadInteger(); // EReadError outside 32 bits
  bool ReadBoolean();
  double ReadFloat();
  float ReadSingle() { return static_cast<float>(ReadFloat()); }
  Currency ReadCurrency();
  TDateTime ReadDate() { return ReadFloat(); }
  std::string ReadString();
  std::u16string ReadWideString();
  std::string ReadIdent();
  uint64_t ReadSet(const TEnumInfo& Element);
  Variant ReadVariant();
  // Reads a binary block and hands its bytes to ReadData as a stream of their own.
  void ReadBinary(const TStreamProc& ReadData);
  void ReadCollection(TCollection* Collection);
  // Skips one value of any type, checking its structure.
  void SkipValue();

  // Reads a property name and its value and assigns it to Instance (a dotted name goes
  // through the published sub-objects). EReadError for an unknown property.
  void ReadProperty(TPersistent* Instance);
  // The value of the property at Path (already read) of Instance.
  void ReadPropertyPath(TPersistent* Instance, const std::string& Path);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Info);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  std::vector<TFixup>& Fixups() { return *FFixups; }
  void ShareFixups(std::vector<TFixup>& List) { FFixups = &List; }
  // Assigns every recorded reference that names Root or a component Root owns;
  // unknown names leave the property as it was.
  void ResolveFixups();

private:
  std::string FPropName; // the defined property being looked for
  bool FPropFound = false;
  int32_t FDepth = 0;
  std::vector<TFixup> FOwnFixups;
  std::vector<TFixup>* FFixups = &FOwnFixups;

  void Expect(TValueType Type);
  uint32_t ReadLength(int64_t UnitSize);
  void SkipBytes(int64_t Count);
  void SkipCollection();
  void ReadOrdinalInto(TPersistent* Instance, const TPropInfo& Info);
  void ReadObjectInto(TPersistent* Instance, const TPropInfo& Info);
  friend class TNestingGuard;
};

// Writes Instance (with its children) as a stored form.
void WriteComponent(TStream& Stream, TComponent* Instance);
// Reads a stored form into Instance, or into a new component of the stored class when
// Instance is nullptr (the class must be registered). EReadError for a malformed form,
// with Instance unchanged.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance = nullptr);

} // namespace orvi
