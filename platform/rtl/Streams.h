// Byte streams: memory, file and string streams with little-endian typed access.
#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvi {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// File open modes.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareDenyNone = 0x0040; // accepted; sharing is not enforced
inline constexpr uint16_t fmCreate = 0xFF00;

class TStream : public TObject {
  ORVI_CLASS(TStream)
public:
  // Reads up to Count bytes and returns how many arrived (0 at the end).
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  // Writes up to Count bytes and returns how many were written.
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  virtual void SetSize(int64_t NewSize) = 0;

  int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  int64_t GetSize();
  // Bytes between the position and the end.
  int64_t Remaining() { return GetSize() - GetPosition(); }

  // Exactly Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position (Count 0: all of Source from its start).
  int64_t CopyFrom(TStream& Source, int64_t Count);

  // Little-endian typed access; a short read raises EReadError.
  uint8_t ReadUInt8();
  int8_t ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }
  uint16_t ReadUInt16();
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  uint64_t ReadUInt64();
  int64_t ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }
  float ReadSingle();
  double ReadDouble();
  bool ReadBoolean() { return ReadUInt8() != 0; }

  void WriteUInt8(uint8_t V);
  void WriteInt8(int8_t V) { WriteUInt8(static_cast<uint8_t>(V)); }
  void WriteUInt16(uint16_t V);
  void WriteInt16(int16_t V) { WriteUInt16(static_cast<uint16_t>(V)); }
  void WriteUInt32(uint32_t V);
  void WriteInt32(int32_t V) { WriteUInt32(static_cast<uint32_t>(V)); }
  void WriteUInt64(uint64_t V);
  void WriteInt64(int64_t V) { WriteUInt64(static_cast<uint64_t>(V)); }
  void WriteSingle(float V);
  void WriteDouble(double V);
  void WriteBoolean(bool V) { WriteUInt8(V ? 1 : 0); }

protected:
  // What a failed ReadBuffer or WriteBuffer adds to its message (the file and the
  // system's reason for a file); empty by default.
  virtual std::string ErrorContext() const { return {}; }
};

// A stream over bytes held in memory in a growable buffer (a vector or a string):
// writing past the end grows it, a gap left by seeking past the end reads as zeros.
template <class TBuffer> class TBufferStream : public TStream {
public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;

protected:
  TBufferStream() = default;
  explicit TBufferStream(TBuffer Data) : FData(std::move(Data)) {}

  TBuffer FData;
  int64_t FPosition = 0;
};
extern template class TBufferStream<std::vector<uint8_t>>;
extern template class TBufferStream<std::string>;

class TMemoryStream : public TBufferStream<std::vector<uint8_t>> {
  ORVI_CLASS(TMemoryStream)
public:
  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  void Clear();
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
};

class TFileStream : public TStream {
  ORVI_CLASS(TFileStream)
public:
  // fmCreate creates or truncates (EFCreateError on failure); other modes open an
  // existing file (EFOpenError; a folder is refused as one). ShownName, when given, is
  // the name that errors and FileName report: the file a temporary one stands for.
  TFileStream(const std::string& FileName, uint16_t Mode, const std::string& ShownName = {});
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const std::string& FileName() const { return FFileName; }
  // Puts the written bytes on the disk before returning; EWriteError with the reason.
  void Sync();

protected:
  std::string ErrorContext() const override;

private:
  std::string FFileName;
  int FHandle = -1;
  int FLastError = 0; // errno of the last read or write, 0 when it failed for none
};

class TStringStream : public TBufferStream<std::string> {
  ORVI_CLASS(TStringStream)
public:
  explicit TStringStream(std::string Data = {}) : TBufferStream(std::move(Data)) {}

  const std::string& DataString() const { return FData; }
  std::string ReadString(int64_t Count);
  void WriteString(const std::string& S) { WriteBuffer(S.data(), static_cast<int64_t>(S.size())); }
};

} // namespace orvi
