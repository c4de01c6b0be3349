// Stored forms. Writing: WriteRootComponent -> WriteComponent (class, name,
// WriteProperties: published then defined, end marker, children, end marker).
// Reading a whole form: ParseForm checks the structure and keeps each property's value
// bytes (SkipValue) -> TFormLoader applies them (a scratch instance first, then the
// target) -> references are resolved -> Loaded. A TReader on its own reads values and
// name/value lists straight from its stream.
#include "platform/rtl/Filer.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace orvi {

// Turns components into tagged bytes and back. The writer and the reader both go through
// DefineProperties: the writer emits each defined property there, while the reader answers only to
// the one name it is looking for. Dotted names flatten sub-objects, so the writer keeps a prefix
// that the reader walks again from the instance. Whole forms are read through an in-memory tree,
// which can be applied more than once without going back to the stream. References are gathered in
// one list shared by the per-property readers and must be resolved after the last property and
// before Loaded.
ORVI_IMPLEMENT_CLASS(TFiler, TObject)
ORVI_IMPLEMENT_CLASS(TWriter, TFiler)
ORVI_IMPLEMENT_CLASS(TReader, TFiler)

namespace {
constexpr char Signature[4] = {'T', 'P', 'F', '0'};
// Limits two separate counts: values nested within one property, counted per reader in FDepth, and
// component blocks within blocks, counted by ParseComponent's Depth argument.
constexpr int32_t MaxNesting = 64;
// The first byte of a component block may carry flags (inherited, child position).
constexpr uint8_t FlagsPrefix = 0xF0;
constexpr uint8_t ffChildPos = 0x02;

// Being noreturn, it can end a switch in a function that returns a value without a dummy return
// after it.
[[noreturn]] void InvalidValue() { throw EReadError(RtlConsts::SInvalidPropertyValue); }

bool IsIntegerType(TValueType T) {
  return T == vaInt8 || T == vaInt16 || T == vaInt32 || T == vaInt64;
}

// An 80-bit extended float: 64-bit mantissa with explicit integer bit, 15-bit exponent.
double ExtendedToDouble(uint64_t Mantissa, uint16_t SignExponent) {
  // The low 15 bits are the exponent, biased by 16383. The mantissa is taken as a whole number,
  // hence the further 63: for 1.0 the mantissa is 2^63 and the exponent 16383, giving 2^63 * 2^-63
  // = 1.
  int Exponent = SignExponent & 0x7FFF;
  double Magnitude;
  // The top exponent marks infinity or NaN. Shifting left by one drops the explicit integer bit,
  // so any bit that is left means NaN.
  if (Exponent == 0x7FFF)
    Magnitude = (Mantissa << 1) ? std::numeric_limits<double>::quiet_NaN()
                                : std::numeric_limits<double>::infinity();
  else
    Magnitude = std::ldexp(static_cast<double>(Mantissa), Exponent - 16383 - 63);
  return (SignExponent & 0x8000) ? -Magnitude : Magnitude;
}
} // namespace

// Bounds the recursion of nested lists and collections in hostile input.
class TNestingGuard {
public:
  explicit TNestingGuard(TReader& Reader) : FReader(Reader) {
    // The 64th level still passes and the 65th throws. A constructor that throws gets no
    // destructor call, so the count has to be taken back by hand before the throw.
    if (++FReader.FDepth > MaxNesting) {
      --FReader.FDepth;
      throw EReadError(RtlConsts::SNestingTooDeep);
    }
  }
  ~TNestingGuard() { --FReader.FDepth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
  TReader& FReader;
};

// ---- writer

void TWriter::WriteSignature() { FStream.WriteBuffer(Signature, sizeof Signature); }

void TWriter::WriteStr(std::string_view S) {
  // The length is a single byte, so a longer name cannot be stored. For nested properties the
  // limit covers the whole dotted name, prefix included.
  if (S.size() > 255) throw EWriteError(RtlConsts::SWriteError);
  FStream.WriteUInt8(static_cast<uint8_t>(S.size()));
  FStream.WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
}

void TWriter::WriteInteger(int64_t Value) {
  // The ranges are tried from narrow to wide: 100 takes a tag and one byte, while 200 exceeds 127
  // and takes a tag and two bytes.
  if (Value >= INT8_MIN && Value <= INT8_MAX) {
    WriteValue(vaInt8);
    FStream.WriteInt8(static_cast<int8_t>(Value));
  } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
    WriteValue(vaInt16);
    FStream.WriteInt16(static_cast<int16_t>(Value));
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    WriteValue(vaInt32);
    FStream.WriteInt32(static_cast<int32_t>(Value));
  } else {
    WriteValue(vaInt64);
    FStream.WriteInt64(Value);
  }
}

void TWriter::WriteFloat(double Value) {
  WriteValue(vaDouble);
  FStream.WriteDouble(Value);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  FStream.WriteSingle(Value);
}

void TWriter::WriteCurrency(Currency Value) {
  WriteValue(vaCurrency);
  // The scaled integer is stored as it is, so the amount never passes through a binary fraction
  // and comes back exactly through ReadCurrency.
  FStream.WriteInt64(Value.Scaled);
}

void TWriter::WriteDate(TDateTime Value) {
  WriteValue(vaDate);
  FStream.WriteDouble(Value);
}

void TWriter::WriteString(std::string_view Value) {
  if (Value.size() <= 255) {
    WriteValue(vaString);
    FStream.WriteUInt8(static_cast<uint8_t>(Value.size()));
  } else {
    if (Value.size() > UINT32_MAX) throw EWriteError(RtlConsts::SWriteError);
    WriteValue(vaLString);
    FStream.WriteUInt32(static_cast<uint32_t>(Value.size()));
  }
  FStream.WriteBuffer(Value.data(), static_cast<int64_t>(Value.size()));
}

void TWriter::WriteWideString(std::u16string_view Value) {
  // The stored count is in 16-bit units, not bytes. Half of UINT32_MAX keeps the byte size, twice
  // the count, within 32 bits as well.
  if (Value.size() > UINT32_MAX / 2) throw EWriteError(RtlConsts::SWriteError);
  WriteValue(vaWString);
  FStream.WriteUInt32(static_cast<uint32_t>(Value.size()));
  for (char16_t Unit : Value) FStream.WriteUInt16(Unit);
}

void TWriter::WriteIdent(std::string_view Ident) {
  WriteValue(vaIdent);
  WriteStr(Ident);
}

void TWriter::WriteSet(const TEnumInfo& Element, uint64_t Bits) {
  WriteValue(vaSet);
  for (int32_t I = 0; I < Element.Count() && I < 64; ++I)
    if (Bits & (uint64_t{1} << I)) WriteStr(Element.Name(I));
  WriteStr("");
}

void TWriter::WriteVariant(const Variant& Value) {
  // Empty and Null get different tags, so ReadVariant can tell them apart. A Null value shares its
  // byte with the end marker, but in a property list the marker is looked for only where a name
  // would start, so the two are not confused there.
  switch (Value.VarType()) {
  case varEmpty:
    return WriteValue(vaNil);
  case varNull:
    return WriteValue(vaNull);
  case varInteger:
  case varInt64:
    return WriteInteger(Value.AsInt64());
  case varDouble:
    return WriteFloat(Value.AsDouble());
  case varCurrency:
    return WriteCurrency(Value.AsCurrency());
  case varDate:
    return WriteDate(Value.AsDateTime());
  case varBoolean:
    return WriteBoolean(Value.AsBoolean());
  case varString:
    return WriteString(Value.AsString());
  }
  throw EWriteError(RtlConsts::SWriteError);
}

void TWriter::WriteBinary(const TStreamProc& WriteData) {
  WriteValue(vaBinary);
  // The size is not known until WriteData has run, so a zero holds its place and is overwritten
  // afterwards. With SizeAt = 10 and End = 19 the size is 19 - 10 - 4 = 5. This needs a stream
  // that can seek, and WriteData must leave the position at the end of its data.
  int64_t SizeAt = FStream.GetPosition();
  FStream.WriteUInt32(0);
  WriteData(FStream);
  int64_t End = FStream.GetPosition();
  int64_t Size = End - SizeAt - 4;
  if (Size < 0 || Size > UINT32_MAX) throw EWriteError(RtlConsts::SWriteError);
  FStream.SetPosition(SizeAt);
  FStream.WriteUInt32(static_cast<uint32_t>(Size));
  FStream.SetPosition(End);
}

void TWriter::WriteCollection(TCollection* Collection) {
  WriteValue(vaCollection);
  // Property names inside an item are relative to that item, because the reader looks them up on
  // the item itself. The outer prefix is therefore emptied here and put back on return.
  TRestore<std::string> Path(FPropPath, std::string());
  for (int32_t I = 0; I < Collection->Count(); ++I) {
    WriteListBegin();
    WriteProperties(Collection->GetItem(I));
    WriteListEnd();
  }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo* Info : GetPropList(Instance->ClassType())) WriteProperty(Instance, *Info);
  Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Info) {
  if (!Info.IsStored(*Instance)) return;
  // Objects branch off before the read-only test: a sub-object or collection that cannot be
  // replaced can still have its contents stored and read back into the existing object.
  if (Info.Kind() == TTypeKind::tkClass) return WriteObjectProperty(Instance, Info);
  // A property that cannot be set could not be read back.
  if (Info.IsReadOnly() || Info.IsDefaultValue(*Instance)) return;
  Variant Value = Info.Get(*Instance);
  // The name goes out only after the tests that may skip the property, since a name must be
  // followed by exactly one value.
  WritePropName(Info.Name());
  switch (Info.Kind()) {
  case TTypeKind::tkBoolean:
    return WriteBoolean(Value.AsBoolean());
  case TTypeKind::tkEnumeration:
    return WriteIdent(Info.EnumType()->Name(Value.AsInt64()));
  case TTypeKind::tkSet:
    return WriteSet(*Info.EnumType(), static_cast<uint64_t>(Value.AsInt64()));
  case TTypeKind::tkFloat:
    return WriteFloatOf(Info.FloatType(), Value);
  case TTypeKind::tkString:
    return WriteString(Value.AsString());
  case TTypeKind::tkWString:
    return WriteWideString(UTF8ToUTF16(Value.AsString()));
  case TTypeKind::tkVariant:
    return WriteVariant(Value);
  default:
    return WriteOrdinal(Info, Value.AsInt64());
  }
}

void TWriter::WriteOrdinal(const TPropInfo& Info, int64_t Value) {
  std::string Ident;
  // A value the map knows is stored by name, and one it does not know falls back to the plain
  // number. ReadOrdinalInto accepts both forms.
  if (Info.IdentMap() && Info.IdentMap()->IntToIdent(static_cast<int32_t>(Value), Ident))
    WriteIdent(Ident);
  else
    WriteInteger(Value);
}

void TWriter::WriteFloatOf(TFloatType Type, const Variant& Value) {
  switch (Type) {
  case TFloatType::ftSingle:
    return WriteSingle(static_cast<float>(Value.AsDouble()));
  case TFloatType::ftCurrency:
    return WriteCurrency(Value.AsCurrency());
  case TFloatType::ftDateTime:
    return WriteDate(Value.AsDouble());
  case TFloatType::ftDouble:
    return WriteFloat(Value.AsDouble());
  }
}

void TWriter::WriteObjectProperty(TPersistent* Instance, const TPropInfo& Info) {
  TObject* Obj = Info.GetObject(*Instance);
  if (!Obj) return;
  // An object is stored in one of three ways: a collection as a value of its own, an independent
  // component as a reference by name, and any other persistent object as dotted properties of its
  // holder. A null object writes nothing.
  if (auto* Collection = dynamic_cast<TCollection*>(Obj)) {
    if (Collection->Count() == 0) return;
    WritePropName(Info.Name());
    return WriteCollection(Collection);
  }
  auto* Component = dynamic_cast<TComponent*>(Obj);
  // This test must come before the TPersistent one. A component is persistent too, so without it a
  // referenced component would have its properties written out inline. Only a component marked
  // csSubComponent goes on to that branch.
  if (Component && !Component->ComponentStyle().Contains(csSubComponent)) {
    std::string Name = ReferenceName(Component);
    if (Info.IsReadOnly() || Name.empty()) return;
    WritePropName(Info.Name());
    return WriteIdent(Name);
  }
  if (auto* Sub = dynamic_cast<TPersistent*>(Obj)) {
    // The sub-object has no entry of its own, just its properties under a longer prefix: within
    // "Font." a property Size is written as "Font.Size". Deeper objects add to the prefix already
    // in place.
    TRestore<std::string> Path(FPropPath, FPropPath + Info.Name() + ".");
    WriteProperties(Sub);
  }
}

std::string TWriter::ReferenceName(TComponent* Component) const {
  // An empty result means the component cannot be named, and the caller then leaves the property
  // out. Components owned by something other than the root are qualified with their owner's name,
  // which must itself be set.
  if (Component->GetName().empty()) return {};
  TComponent* Owner = Component->Owner();
  if (Component == FRoot || !Owner || Owner == FRoot) return Component->GetName();
  if (Owner->GetName().empty()) return {};
  return Owner->GetName() + "." + Component->GetName();
}

void TWriter::WriteComponent(TComponent* Component) {
  Component->FComponentState.Include(csWriting);
  // csWriting stays set while the children are written too, and the scope exit clears it even when
  // a write throws.
  TOnScopeExit Written([Component]() noexcept { Component->FComponentState.Exclude(csWriting); });
  WriteStr(Component->ClassName());
  WriteStr(Component->GetName());
  WriteProperties(Component);
  // Both end markers are written even when there is nothing to list. A component of class TFoo
  // named A, with no properties or children, becomes a length byte 4, "TFoo", a length byte 1, "A"
  // and two zero bytes.
  WriteListEnd();
  Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* Root) {
  // Set before anything is written, because GetChildren receives the root and ReferenceName
  // compares owners with it.
  FRoot = Root;
  WriteSignature();
  WriteComponent(Root);
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  // WriteData must write exactly one typed value. ParseComponent measures the entry with a single
  // SkipValue, so a second value would be taken for the next property name; several values have to
  // be wrapped in WriteListBegin and WriteListEnd.
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteBinary(WriteData);
}

// ---- reader: values

void TReader::ReadSignature() {
  char Head[4];
  FStream.ReadBuffer(Head, sizeof Head);
  if (std::memcmp(Head, Signature, sizeof Head) != 0) throw EReadError(RtlConsts::SInvalidImage);
}

// The byte is not checked here. Unknown tags are caught by the default branches or comparisons of
// the methods that use the result.
TValueType TReader::ReadValue() { return static_cast<TValueType>(FStream.ReadUInt8()); }

// Peeks by reading one byte and stepping back, so the stream must be able to seek. EndOfList
// relies on this, and an empty short string also counts as an end there, since its length byte is
// 0 like vaNull.
TValueType TReader::NextValue() {
  TValueType T = ReadValue();
  FStream.Seek(-1, TSeekOrigin::soCurrent);
  return T;
}

void TReader::Expect(TValueType Type) {
  if (ReadValue() != Type) InvalidValue();
}

uint32_t TReader::ReadLength(int64_t UnitSize) {
  uint32_t Length = FStream.ReadUInt32();
  // The length is checked before the caller allocates: a claimed 4 billion bytes with 20 left
  // raises EReadError instead of reserving memory. The product is taken in 64 bits so that it
  // cannot wrap.
  if (static_cast<int64_t>(Length) * UnitSize > FStream.Remaining())
    throw EReadError(RtlConsts::SReadError);
  return Length;
}

void TReader::SkipBytes(int64_t Count) {
  if (Count > FStream.Remaining()) throw EReadError(RtlConsts::SReadError);
  FStream.Seek(Count, TSeekOrigin::soCurrent);
}

std::string TReader::ReadStr() {
  uint8_t Length = FStream.ReadUInt8();
  std::string S(Length, '\0');
  FStream.ReadBuffer(S.data(), Length);
  return S;
}

int64_t TReader::ReadInt64() {
  switch (ReadValue()) {
  case vaInt8:
    return FStream.ReadInt8();
  case vaInt16:
    return FStream.ReadInt16();
  case vaInt32:
    return FStream.ReadInt32();
  case vaInt64:
    return FStream.ReadInt64();
  default:
    InvalidValue();
  }
}

int32_t TReader::ReadInteger() {
  int64_t V = ReadInt64();
  if (V < INT32_MIN || V > INT32_MAX) InvalidValue();
  return static_cast<int32_t>(V);
}

bool TReader::ReadBoolean() {
  TValueType T = ReadValue();
  if (T != vaTrue && T != vaFalse) InvalidValue();
  return T == vaTrue;
}

double TReader::ReadFloat() {
  // Only peeked at, because ReadInt64 reads the tag again to learn the width. Whole numbers are
  // thus accepted wherever a float is expected; for the other types the tag is consumed just
  // below.
  TValueType T = NextValue();
  if (IsIntegerType(T)) return static_cast<double>(ReadInt64());
  ReadValue();
  switch (T) {
  case vaDouble:
  case vaDate:
    return FStream.ReadDouble();
  case vaSingle:
    return FStream.ReadSingle();
  case vaCurrency:
    return static_cast<double>(FStream.ReadInt64()) / Currency::Scale;
  case vaExtended: {
    // Read in a statement of its own because the order in which call arguments are evaluated is
    // not fixed, and the mantissa comes before the exponent in the stream.
    uint64_t Mantissa = FStream.ReadUInt64();
    return ExtendedToDouble(Mantissa, FStream.ReadUInt16());
  }
  default:
    InvalidValue();
  }
}

Currency TReader::ReadCurrency() {
  // Only a value stored as currency keeps its scaled integer. Other numbers go through a double
  // and are converted.
  if (NextValue() != vaCurrency) return Currency::FromDouble(ReadFloat());
  ReadValue();
  return Currency::FromScaled(FStream.ReadInt64());
}

std::string TReader::ReadString() {
  TValueType T = ReadValue();
  uint32_t Length;
  switch (T) {
  case vaString:
    Length = FStream.ReadUInt8();
    break;
  case vaLString:
  case vaUTF8String:
    Length = ReadLength(1);
    break;
  case vaWString: {
    // Steps back over the tag so that ReadWideString sees it again. The two methods call each
    // other, but each passes on only the types the other handles itself, so the calls end after
    // one hop.
    FStream.Seek(-1, TSeekOrigin::soCurrent);
    return UTF16ToUTF8(ReadWideString());
  }
  default:
    InvalidValue();
  }
  std::string S(Length, '\0');
  FStream.ReadBuffer(S.data(), Length);
  return S;
}

std::u16string TReader::ReadWideString() {
  if (NextValue() != vaWString) return UTF8ToUTF16(ReadString());
  ReadValue();
  uint32_t Count = ReadLength(2);
  std::u16string S(Count, u'\0');
  for (char16_t& Unit : S) Unit = FStream.ReadUInt16();
  return S;
}

std::string TReader::ReadIdent() {
  // The constants have tags of their own instead of vaIdent, so they are turned back into words.
  // An enumeration with an element called True can therefore be read from either form.
  switch (ReadValue()) {
  case vaIdent:
    return ReadStr();
  case vaFalse:
    return "False";
  case vaTrue:
    return "True";
  case vaNil:
    return "nil";
  case vaNull:
    return "Null";
  default:
    InvalidValue();
  }
}

uint64_t TReader::ReadSet(const TEnumInfo& Element) {
  Expect(vaSet);
  uint64_t Bits = 0;
  // Both the first read and the step consume a name, so the empty one that ends the set is already
  // gone when the loop stops.
  for (std::string Name = ReadStr(); !Name.empty(); Name = ReadStr()) {
    int32_t Ordinal = Element.Value(Name);
    // The upper bound keeps the shift below within 64 bits. Repeated names are harmless, as they
    // set the same bit again.
    if (Ordinal < 0 || Ordinal >= 64) InvalidValue();
    Bits |= uint64_t{1} << Ordinal;
  }
  return Bits;
}

Variant TReader::ReadVariant() {
  // The tag is only peeked at, since the typed readers called below expect to consume it
  // themselves. Integers of any width come back as 64-bit variants.
  TValueType T = NextValue();
  if (IsIntegerType(T)) return Variant(ReadInt64());
  switch (T) {
  case vaNil:
    ReadValue();
    return Variant();
  case vaNull:
    ReadValue();
    return Variant::Null();
  case vaFalse:
  case vaTrue:
    return Variant(ReadBoolean());
  case vaCurrency:
    return Variant(ReadCurrency());
  case vaDate:
    return Variant::FromDateTime(ReadFloat());
  case vaDouble:
  case vaSingle:
  case vaExtended:
    return Variant(ReadFloat());
  case vaString:
  case vaLString:
  case vaUTF8String:
  case vaWString:
    return Variant(ReadString());
  default:
    InvalidValue();
  }
}

void TReader::ReadBinary(const TStreamProc& ReadData) {
  Expect(vaBinary);
  uint32_t Size = ReadLength(1);
  // The block is copied so that ReadData cannot run past its end, and so that the main stream
  // stands right after the block however little ReadData consumes. Without a callback the block is
  // still consumed.
  TMemoryStream Data;
  if (Size > 0) Data.CopyFrom(FStream, Size);
  Data.SetPosition(0);
  if (ReadData) ReadData(Data);
}

void TReader::ReadCollection(TCollection* Collection) {
  TNestingGuard Guard(*this);
  Expect(vaCollection);
  Collection->BeginUpdate();
  // Pairs with BeginUpdate even when an item fails to read.
  TOnScopeExit UpdateEnd([Collection] { Collection->EndUpdate(); });
  // The stored items replace the existing ones. This comes after the tag check, so a value of
  // another type leaves the collection as it was.
  Collection->Clear();
  while (!EndOfList()) {
    if (IsIntegerType(NextValue())) ReadInt64(); // the item's stored order
    ReadListBegin();
    TCollectionItem* Item = Collection->Add();
    while (!EndOfList()) ReadProperty(Item);
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::SkipValue() {
  // The guard counts each value, including simple ones. SkipCollection needs no guard of its own
  // because it is reached only from here.
  TNestingGuard Guard(*this);
  switch (ReadValue()) {
  case vaNull:
  case vaFalse:
  case vaTrue:
  case vaNil:
    return;
  case vaList:
    while (!EndOfList()) SkipValue();
    return ReadListEnd();
  case vaInt8:
    return SkipBytes(1);
  case vaInt16:
    return SkipBytes(2);
  case vaInt32:
  case vaSingle:
    return SkipBytes(4);
  case vaInt64:
  case vaDouble:
  case vaCurrency:
  case vaDate:
    return SkipBytes(8);
  case vaExtended:
    // Eight bytes of mantissa and two of sign and exponent, as ReadFloat reads them.
    return SkipBytes(10);
  case vaString:
  case vaIdent:
    return SkipBytes(FStream.ReadUInt8());
  case vaLString:
  case vaUTF8String:
  case vaBinary:
    return SkipBytes(ReadLength(1));
  case vaWString:
    // ReadLength returns a count of units, so it is doubled to get bytes, in 64 bits.
    return SkipBytes(int64_t{ReadLength(2)} * 2);
  case vaSet:
    while (!ReadStr().empty()) {
    }
    return;
  case vaCollection:
    return SkipCollection();
  default:
    InvalidValue();
  }
}

void TReader::SkipCollection() {
  // The collection's tag has already been consumed by SkipValue. The layout accepted here must
  // stay in step with ReadCollection, which later reads the same bytes.
  while (!EndOfList()) {
    if (IsIntegerType(NextValue())) ReadInt64();
    ReadListBegin();
    while (!EndOfList()) {
      ReadStr();
      SkipValue();
    }
    ReadListEnd();
  }
  ReadListEnd();
}

// ---- reader: properties

void TReader::ReadProperty(TPersistent* Instance) { ReadPropertyPath(Instance, ReadStr()); }

void TReader::ReadPropertyPath(TPersistent* Instance, const std::string& Path) {
  TPersistent* Target = Instance;
  size_t Start = 0;
  // Each part before a dot must name a published object that exists. For "Font.Size" the dot is at
  // 4, so "Font" is looked up, Start becomes 5 and "Size" is left for the final target.
  for (size_t Dot = Path.find('.'); Dot != std::string::npos; Dot = Path.find('.', Start)) {
    const TPropInfo* Info = GetPropInfo(Target, std::string_view(Path).substr(Start, Dot - Start));
    Target = Info && Info->Kind() == TTypeKind::tkClass
                 ? dynamic_cast<TPersistent*>(Info->GetObject(*Target))
                 : nullptr;
    if (!Target) throw EReadError(FormatMessage(RtlConsts::SUnknownProperty, Path));
    Start = Dot + 1;
  }
  std::string Name = Path.substr(Start);
  if (const TPropInfo* Info = GetPropInfo(Target, Name)) return ReadPropValue(Target, *Info);
  // Published properties come first; otherwise the object is asked to declare its own, and
  // DefineProperty reacts to the name set here. The old name is restored because ReadData may
  // itself read properties and so start a nested search.
  TRestore<std::string> Looking(FPropName, Name);
  // This flag needs no restoring: a nested search ends with it true or throws, and the outer one
  // had set it before calling ReadData.
  FPropFound = false;
  Target->DefineProperties(this);
  if (!FPropFound) throw EReadError(FormatMessage(RtlConsts::SUnknownProperty, Path));
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Info) {
  switch (Info.Kind()) {
  case TTypeKind::tkBoolean:
    return Info.Set(*Instance, Variant(ReadBoolean()));
  case TTypeKind::tkEnumeration: {
    // Enumerations are matched by name, so reordering the elements does not change what a stored
    // form means.
    int32_t Ordinal = Info.EnumType()->Value(ReadIdent());
    if (Ordinal < 0) InvalidValue();
    return Info.Set(*Instance, Variant(Ordinal));
  }
  case TTypeKind::tkSet:
    return Info.Set(*Instance, Variant(static_cast<int64_t>(ReadSet(*Info.EnumType()))));
  case TTypeKind::tkFloat:
    if (Info.FloatType() == TFloatType::ftCurrency)
      return Info.Set(*Instance, Variant(ReadCurrency()));
    return Info.Set(*Instance, Variant(ReadFloat()));
  case TTypeKind::tkString:
  case TTypeKind::tkWString:
    return Info.Set(*Instance, Variant(ReadString()));
  case TTypeKind::tkVariant:
    return Info.Set(*Instance, ReadVariant());
  case TTypeKind::tkClass:
    return ReadObjectInto(Instance, Info);
  default:
    return ReadOrdinalInto(Instance, Info);
  }
}

void TReader::ReadOrdinalInto(TPersistent* Instance, const TPropInfo& Info) {
  int64_t Value;
  if (NextValue() == vaIdent) {
    int32_t Mapped = 0;
    if (!Info.IdentMap() || !Info.IdentMap()->IdentToInt(ReadIdent(), Mapped)) InvalidValue();
    Value = Mapped;
  } else {
    Value = ReadInt64();
  }
  bool InRange = true;
  // The limit depends on the property's kind: a stored 300 is refused for tkChar but accepted for
  // tkWChar. Kinds not listed take the full 64-bit value.
  switch (Info.Kind()) {
  case TTypeKind::tkInteger:
    InRange = Value >= INT32_MIN && Value <= INT32_MAX;
    break;
  case TTypeKind::tkChar:
    InRange = Value >= 0 && Value <= 0xFF;
    break;
  case TTypeKind::tkWChar:
    InRange = Value >= 0 && Value <= 0xFFFF;
    break;
  default:
    break;
  }
  if (!InRange) InvalidValue();
  Info.Set(*Instance, Variant(Value));
}

void TReader::ReadObjectInto(TPersistent* Instance, const TPropInfo& Info) {
  switch (NextValue()) {
  case vaCollection: {
    auto* Collection = dynamic_cast<TCollection*>(Info.GetObject(*Instance));
    if (!Collection) InvalidValue();
    return ReadCollection(Collection);
  }
  case vaNil:
    ReadValue();
    return Info.SetObject(*Instance, nullptr);
  case vaIdent:
    if (Info.IsReadOnly()) InvalidValue();
    // The component named may come later in the form, so the assignment waits for ResolveFixups.
    // The entry keeps plain pointers, so Instance must still be alive by then.
    FFixups->push_back({Instance, &Info, ReadIdent()});
    return;
  default:
    InvalidValue();
  }
}

void TReader::ResolveFixups() {
  for (const TFixup& F : *FFixups) {
    TComponent* Found = nullptr;
    std::string_view Name = F.Name;
    // With a root called Form1, "Form1" is the root itself, "Button1" is looked up among the
    // components it owns, and "Form1.Button1" is cut at the dot (5) and looked up from position 6.
    // Without a root nothing is assigned, yet the list is still cleared.
    size_t Dot = Name.find('.');
    if (FRoot && SameText(Name, FRoot->GetName()))
      Found = FRoot;
    else if (FRoot && Dot == std::string_view::npos)
      Found = FRoot->FindComponent(Name);
    else if (FRoot && SameText(Name.substr(0, Dot), FRoot->GetName()))
      Found = FRoot->FindComponent(Name.substr(Dot + 1));
    if (Found) F.Info->SetObject(*F.Instance, Found);
  }
  FFixups->clear();
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  // DefineProperties may declare many names, and the first match wins. An empty FPropName means no
  // search is under way. Once matched, the value must be consumed even without a callback, hence
  // SkipValue below.
  if (FPropFound || FPropName.empty() || !SameText(Name, FPropName)) return;
  FPropFound = true;
  if (ReadData)
    ReadData(*this);
  else
    SkipValue();
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  if (FPropFound || FPropName.empty() || !SameText(Name, FPropName)) return;
  FPropFound = true;
  ReadBinary(ReadData);
}

// ---- whole forms

namespace {
// Holds its own copy of the bytes, so the entry does not depend on the source stream after
// parsing.
struct TStoredProperty {
  std::string Name;
  std::vector<uint8_t> Value; // one typed value, checked for structure
};

struct TStoredComponent {
  std::string ClassName;
  std::string Name;
  std::vector<TStoredProperty> Properties;
  std::vector<TStoredComponent> Children;
};

std::vector<uint8_t> CopyRange(TStream& Stream, int64_t From, int64_t To) {
  std::vector<uint8_t> Bytes(static_cast<size_t>(To - From));
  // Reading the range again leaves the stream at To, exactly where SkipValue had stopped, so
  // parsing goes on with the next entry.
  Stream.SetPosition(From);
  Stream.ReadBuffer(Bytes.data(), To - From);
  return Bytes;
}

TStoredComponent ParseComponent(TReader& Reader, int32_t Depth) {
  if (Depth > MaxNesting) throw EReadError(RtlConsts::SNestingTooDeep);
  TStream& Stream = Reader.Stream();
  TStoredComponent Node;
  // This byte is either flags or the length of the class name. 0xF2 has the high bits set and
  // yields flags 2, so a child position follows and is read and dropped; 5 is simply the length of
  // a name such as "TForm".
  if ((Reader.NextValue() & FlagsPrefix) == FlagsPrefix) {
    uint8_t Flags = Reader.ReadValue() & 0x0F;
    if (Flags & ffChildPos) Reader.ReadInt64();
  }
  Node.ClassName = Reader.ReadStr();
  Node.Name = Reader.ReadStr();
  while (!Reader.EndOfList()) {
    TStoredProperty Property;
    Property.Name = Reader.ReadStr();
    int64_t Start = Stream.GetPosition();
    Reader.SkipValue();
    Property.Value = CopyRange(Stream, Start, Stream.GetPosition());
    Node.Properties.push_back(std::move(Property));
  }
  Reader.ReadListEnd();
  while (!Reader.EndOfList()) Node.Children.push_back(ParseComponent(Reader, Depth + 1));
  Reader.ReadListEnd();
  return Node;
}

TStoredComponent ParseForm(TStream& Stream) {
  TReader Reader(Stream);
  Reader.ReadSignature();
  return ParseComponent(Reader, 0);
}
} // namespace

// Applies a parsed form to a root component: names, properties, children (created
// when the root does not own one of that name), references, then Loaded. On failure
// the components it created are freed again.
class TFormLoader {
public:
  explicit TFormLoader(TComponent* Root) : FRoot(Root) {}

  void Load(const TStoredComponent& Form) {
    // Stays armed until the references are resolved, so a failure in any property or child runs
    // Abandon.
    TUndoUnlessDismissed Undo([this] { Abandon(); });
    ApplyComponent(FRoot, Form);
    TMemoryStream Empty;
    // ResolveFixups is a method of TReader, so one is made over an empty stream just to call it;
    // no bytes are read.
    TReader Resolver(Empty);
    Resolver.SetRoot(FRoot);
    Resolver.ShareFixups(FFixups);
    Resolver.ResolveFixups();
    Undo.Dismiss();
    // csReading is cleared on all components before the first Loaded runs, so none of them meets
    // another that is still marked as reading.
    for (TComponent* C : FLoaded) C->FComponentState.Exclude(csReading);
    for (TComponent* C : FLoaded) C->Loaded();
  }

private:
  TComponent* FRoot;
  // Everything touched, existing or new, with each parent ahead of its children; Loaded is called
  // in this order.
  std::vector<TComponent*> FLoaded;
  std::vector<TComponent*> FCreated;
  std::vector<TReader::TFixup> FFixups;

  void ApplyComponent(TComponent* Component, const TStoredComponent& Node) {
    Component->FComponentState.Include(csLoading).Include(csReading);
    FLoaded.push_back(Component);
    // An unnamed block keeps the name the component already has.
    if (!Node.Name.empty()) Component->SetName(Node.Name);
    for (const TStoredProperty& Property : Node.Properties) ApplyProperty(Component, Property);
    for (const TStoredComponent& ChildNode : Node.Children) {
      TComponent* Child = FindOrCreateChild(ChildNode);
      // The parent is set before the child's own properties are applied, so their setters run with
      // it in place.
      Child->SetParentComponent(Component);
      ApplyComponent(Child, ChildNode);
    }
  }

  TComponent* FindOrCreateChild(const TStoredComponent& Node) {
    // The search is on the root, not on the parent: children at any depth are owned by the root,
    // so the lookup is flat.
    if (TComponent* Existing = FRoot->FindComponent(Node.Name)) return Existing;
    TClass Class = GetClass(Node.ClassName);
    if (!Class || !Class->InheritsFrom(TComponent::StaticClass()) || !Class->CanCreate())
      throw EReadError(FormatMessage(RtlConsts::SClassNotFound, Node.ClassName));
    auto* Child = dynamic_cast<TComponent*>(Class->Create());
    // Recorded before the insertion, so that Abandon also frees it if InsertComponent throws.
    FCreated.push_back(Child);
    FRoot->InsertComponent(Child);
    return Child;
  }

  void ApplyProperty(TComponent* Component, const TStoredProperty& Property) {
    try {
      TMemoryStream Value;
      Value.WriteBuffer(Property.Value.data(), static_cast<int64_t>(Property.Value.size()));
      Value.SetPosition(0);
      // A new reader over just these bytes keeps a faulty value from running into the next
      // property.
      TReader Reader(Value);
      Reader.SetRoot(FRoot);
      Reader.ShareFixups(FFixups);
      Reader.ReadPropertyPath(Component, Property.Name);
      // Bytes left over mean that the property consumed less than the one value that was stored
      // for it, which counts as an error.
      if (Value.Remaining() != 0) InvalidValue();
    } catch (const Exception& E) {
      std::string Where =
          Component->GetName().empty() ? Component->ClassName() : Component->GetName();
      // Errors raised by setters are turned into EReadError as well, with the place in front:
      // "Error reading Button1.Width: " and then the message.
      throw EReadError(
          FormatMessage(RtlConsts::SReadingProperty, Where + "." + Property.Name, E.Message()));
    }
  }

  void Abandon() {
    // The flags are cleared before the deletes because FLoaded also lists the created components.
    // Deleting in reverse frees children before their parents. Values already assigned to existing
    // components are not put back.
    for (TComponent* C : FLoaded) C->FComponentState.Exclude(csLoading).Exclude(csReading);
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) delete *It;
  }
};

namespace {
void LoadForm(TComponent* Root, const TStoredComponent& Form) {
  try {
    TFormLoader(Root).Load(Form);
  } catch (const EReadError&) {
    // Passed on unchanged; other exceptions are converted below, so callers have a single type to
    // catch.
    throw;
  } catch (const Exception& E) {
    throw EReadError(E.Message());
  }
}

TStoredComponent ParseChecked(TStream& Stream) {
  try {
    return ParseForm(Stream);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& E) {
    throw EReadError(E.Message());
  }
}
} // namespace

void WriteComponent(TStream& Stream, TComponent* Instance) {
  TWriter Writer(Stream);
  Writer.WriteRootComponent(Instance);
}

TComponent* ReadComponent(TStream& Stream, TComponent* Instance) {
  // Parsing finishes before anything is created or changed. The stored root class is used only
  // when no Instance is given; otherwise it is not compared with Instance.
  TStoredComponent Form = ParseChecked(Stream);
  if (!Instance) {
    TClass Class = GetClass(Form.ClassName);
    if (!Class || !Class->InheritsFrom(TComponent::StaticClass()) || !Class->CanCreate())
      throw EReadError(FormatMessage(RtlConsts::SClassNotFound, Form.ClassName));
    // Owned here until loading succeeds, so a failed load also frees the new root.
    std::unique_ptr<TComponent> Created(dynamic_cast<TComponent*>(Class->Create()));
    LoadForm(Created.get(), Form);
    return Created.release();
  }
  // A rehearsal on a scratch instance finds every value the class refuses before the
  // target is touched.
  if (Instance->ClassType()->CanCreate()) {
    // The rehearsal is a full load, so Loaded runs on the scratch instance too. A class that
    // cannot be created skips this step and is loaded directly.
    std::unique_ptr<TObject> Scratch(Instance->ClassType()->Create());
    LoadForm(dynamic_cast<TComponent*>(Scratch.get()), Form);
  }
  LoadForm(Instance, Form);
  return Instance;
}

} // namespace orvi
