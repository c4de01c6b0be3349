/*
 * Carries byte transfers for memory, string and file streams on four virtual operations: read,
 * write, seek and resize. A typed call goes through ReadBuffer or WriteBuffer into the subclass's
 * Read or Write, so a short transfer turns into an exception in one place. Memory and string
 * streams share one buffer template that keeps the bytes and a position, while a file stream
 * leaves the position to the system's file handle. A failed file transfer stores its errno, which
 * ErrorContext then adds to the exception's text.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeSave.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TStream, TObject)
ORVI_IMPLEMENT_CLASS(TMemoryStream, TStream)
ORVI_IMPLEMENT_CLASS(TFileStream, TStream)
ORVI_IMPLEMENT_CLASS(TStringStream, TStream)

namespace {
// The typed calls copy values as they lie in memory, so the stored byte order is the machine's
// own.
static_assert(std::endian::native == std::endian::little,
              "stream access assumes a little-endian machine");

template <class T> T ReadRaw(TStream& S) {
  T V;
  S.ReadBuffer(&V, sizeof V);
  return V;
}

template <class T> void WriteRaw(TStream& S, T V) { S.WriteBuffer(&V, sizeof V); }

// New position after a seek on a stream of Size bytes, clamped at 0.
int64_t SeekTarget(int64_t Position, int64_t Size, int64_t Offset, TSeekOrigin Origin) {
  // No upper limit applies: with Size 100, soEnd and +20 give 120. From position 10, soCurrent and
  // -30 would give -20 and end at 0.
  int64_t Base = Origin == TSeekOrigin::soBeginning ? 0
                 : Origin == TSeekOrigin::soCurrent ? Position
                                                    : Size;
  return std::max<int64_t>(0, Base + Offset);
}
} // namespace

int64_t TStream::GetSize() {
  // Finding the size moves the position to the end and back, so the stream must be able to seek.
  int64_t Pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t Size = Seek(0, TSeekOrigin::soEnd);
  Seek(Pos, TSeekOrigin::soBeginning);
  return Size;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  // The bytes that did arrive are consumed: after the exception the position stands behind them,
  // not where the read began.
  int64_t Got = Read(Buffer, Count);
  if (Got != Count)
    throw EReadError(std::string(RtlConsts::SReadError) + ": " + std::to_string(Got) + " of " +
                     std::to_string(Count) + " bytes" + ErrorContext());
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  if (Write(Buffer, Count) != Count)
    throw EWriteError(std::string(RtlConsts::SWriteError) + ErrorContext());
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  int64_t Total = Count;
  char Buffer[65536];
  // ReadBuffer raises if Source ends early, with the earlier blocks already written. 150000 bytes
  // go as 65536, 65536 and 18928.
  while (Count > 0) {
    int64_t N = std::min<int64_t>(Count, sizeof Buffer);
    Source.ReadBuffer(Buffer, N);
    WriteBuffer(Buffer, N);
    Count -= N;
  }
  return Total;
}

uint8_t TStream::ReadUInt8() { return ReadRaw<uint8_t>(*this); }
uint16_t TStream::ReadUInt16() { return ReadRaw<uint16_t>(*this); }
uint32_t TStream::ReadUInt32() { return ReadRaw<uint32_t>(*this); }
uint64_t TStream::ReadUInt64() { return ReadRaw<uint64_t>(*this); }
float TStream::ReadSingle() { return ReadRaw<float>(*this); }
double TStream::ReadDouble() { return ReadRaw<double>(*this); }
void TStream::WriteUInt8(uint8_t V) { WriteRaw(*this, V); }
void TStream::WriteUInt16(uint16_t V) { WriteRaw(*this, V); }
void TStream::WriteUInt32(uint32_t V) { WriteRaw(*this, V); }
void TStream::WriteUInt64(uint64_t V) { WriteRaw(*this, V); }
void TStream::WriteSingle(float V) { WriteRaw(*this, V); }
void TStream::WriteDouble(double V) { WriteRaw(*this, V); }

// --- TBufferStream ---

template <class TBuffer> int64_t TBufferStream<TBuffer>::Read(void* Buffer, int64_t Count) {
  int64_t Size = static_cast<int64_t>(FData.size());
  // A seek may have left the position past the end; without this test Size - FPosition would be
  // negative.
  if (Count <= 0 || FPosition >= Size) return 0;
  int64_t N = std::min(Count, Size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

template <class TBuffer> int64_t TBufferStream<TBuffer>::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  int64_t End = FPosition + Count;
  // resize fills new bytes with zeros, which is what closes a gap: size 4, position 10 and Count 2
  // give size 12 with bytes 4 to 9 zero. A write inside the data leaves the size alone.
  if (End > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

template <class TBuffer> int64_t TBufferStream<TBuffer>::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(FPosition, static_cast<int64_t>(FData.size()), Offset, Origin);
  return FPosition;
}

template <class TBuffer> void TBufferStream<TBuffer>::SetSize(int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
  // After shrinking, the position is pulled back to the new end, so the next write appends there
  // without a gap.
  FPosition = std::min<int64_t>(FPosition, static_cast<int64_t>(FData.size()));
}

// The template's members are defined only in this file and the header declares these two instances
// extern, so another buffer type needs its own line here.
template class TBufferStream<std::vector<uint8_t>>;
template class TBufferStream<std::string>;

// --- TMemoryStream ---

void TMemoryStream::Clear() {
  FData.clear();
  // clear alone keeps the capacity; this asks for the memory back.
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  int64_t Size = Stream.GetSize();
  // Filling a local buffer first keeps the old contents if the read raises.
  std::vector<uint8_t> Data(static_cast<size_t>(Size));
  Stream.ReadBuffer(Data.data(), Size);
  FData = std::move(Data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  // Writes the whole buffer whatever FPosition is, starting at the target's current position.
  Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream File(FileName, fmOpenRead);
  LoadFromStream(File);
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode, const std::string& ShownName)
    : FFileName(ShownName.empty() ? FileName : ShownName) {
  // fmCreate must be compared whole and first: its low two bits are 0, so the mask below would
  // take it for fmOpenRead.
  if (Mode == fmCreate) {
    FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError(FormatMessage(RtlConsts::SFCreateError, FFileName, std::strerror(errno)));
    return;
  }
  // Only the low two bits choose the access; a share flag falls away, as in 0x0042 & 3 = 2, which
  // opens for both.
  int Flags = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  FHandle = ::open(FileName.c_str(), Flags | O_CLOEXEC);
  if (FHandle < 0)
    throw EFOpenError(FormatMessage(RtlConsts::SFOpenError, FFileName, std::strerror(errno)));
  // A folder opens for reading but reads nothing: say what it is instead.
  struct stat Info;
  // A constructor that throws gets no destructor call, so the handle has to be closed here.
  if (::fstat(FHandle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(FormatMessage(RtlConsts::SFOpenError, FFileName, std::strerror(EISDIR)));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  int64_t Total = 0;
  FLastError = 0;
  auto* Out = static_cast<char*>(Buffer);
  // The system may deliver less than asked, so the loop goes on until Count is reached, the end
  // (0) or an error. An interrupted call is repeated. At the end FLastError stays 0, which tells a
  // short file from a failed read.
  while (Total < Count) {
    ssize_t N = ::read(FHandle, Out + Total, static_cast<size_t>(Count - Total));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) FLastError = errno;
    if (N <= 0) break;
    Total += N;
  }
  return Total;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  int64_t Total = 0;
  FLastError = 0;
  auto* In = static_cast<const char*>(Buffer);
  // A partial write continues behind the bytes already taken; after an error the count so far is
  // returned, and WriteBuffer raises on it.
  while (Total < Count) {
    ssize_t N = ::write(FHandle, In + Total, static_cast<size_t>(Count - Total));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) FLastError = errno;
    if (N <= 0) break;
    Total += N;
  }
  return Total;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int Whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
               : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                  : SEEK_END;
  off_t R = ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
  // A target before the start fails with -1 and leaves the position where it was, unlike the
  // buffer streams, which clamp at 0.
  return R < 0 ? -1 : static_cast<int64_t>(R);
}

void TFileStream::SetSize(int64_t NewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) {
    FLastError = errno;
    throw EWriteError(std::string(RtlConsts::SWriteError) + ErrorContext());
  }
  // ftruncate does not move the file position; left beyond the new end, the next write would
  // create a gap.
  if (GetPosition() > NewSize) SetPosition(NewSize);
}

void TFileStream::Sync() {
  if (::fsync(FHandle) == 0) return;
  FLastError = errno;
  throw EWriteError(std::string(RtlConsts::SWriteError) + ErrorContext());
}

std::string TFileStream::ErrorContext() const {
  std::string Context = ": \"" + FFileName + "\"";
  // The reason is added only when the system gave one, so a read that merely met the end names
  // just the file.
  if (FLastError) Context += ": " + std::string(std::strerror(FLastError));
  return Context;
}

// --- TStringStream ---

std::string TStringStream::ReadString(int64_t Count) {
  // Sizing the string by what remains keeps it free of padding: Count 10 with 4 bytes left gives
  // 4. A negative Count, or a position past the end, gives an empty string.
  std::string S(static_cast<size_t>(std::max<int64_t>(0, std::min(Count, Remaining()))), '\0');
  Read(S.data(), static_cast<int64_t>(S.size()));
  return S;
}

} // namespace orvi
