// Compound documents through libgsf: the document is opened (file or memory), the
// stream is found by name among the root's children and read whole; writing builds
// the document in memory, or for a file straight into the safe save's temporary.
#include "platform/system/StructuredStorage.h"

#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <gsf/gsf.h>

#include <memory>

namespace orvi {

namespace {

// Gives up one GObject reference instead of freeing memory: libgsf's objects are counted, so one
// that something else still holds outlives its pointer here.
struct TUnref {
  void operator()(void* Object) const {
    if (Object) g_object_unref(Object);
  }
};
template <class T> using TGsfPtr = std::unique_ptr<T, TUnref>;

// gsf's message, freed.
std::string TakeMessage(GError* Error) {
  // The text is copied before the error is freed, because the message belongs to it. A null Error
  // gives "unknown error".
  std::string Text = Error && Error->message ? Error->message : "unknown error";
  if (Error) g_error_free(Error);
  return Text;
}

void InitGsf() {
  // The initialiser of the static runs gsf_init once, on the first call; C++ makes other threads
  // that arrive meanwhile wait for it. The public functions call this before they touch libgsf.
  static const bool Done = [] {
    gsf_init();
    return true;
  }();
  (void)Done;
}

// The stream Name of the document read from Input; Where names the document in errors.
std::string ReadStream(GsfInput* Input, const std::string& Where, const std::string& Name) {
  GError* Error = nullptr;
  TGsfPtr<GsfInfile> Document(gsf_infile_msole_new(Input, &Error));
  if (!Document)
    throw EStructuredStorage(Where + " is not a compound document (" + TakeMessage(Error) + ").");
  TGsfPtr<GsfInput> Stream;
  const int Children = gsf_infile_num_children(Document.get());
  // The children are searched by index because SameText ignores case. The loop ends at the first
  // match, so of two names that differ only in case the earlier one is read.
  for (int I = 0; I < Children && !Stream; ++I) {
    const char* ChildName = gsf_infile_name_by_index(Document.get(), I);
    if (ChildName && SameText(ChildName, Name))
      Stream.reset(gsf_infile_child_by_index(Document.get(), I));
  }
  if (!Stream) throw EStructuredStorage(Where + " has no stream \"" + Name + "\".");
  const gsf_off_t Size = gsf_input_size(Stream.get());
  std::string Bytes;
  // Reserved first so that the resize below does not reallocate: the memory handed to MakePresent
  // is then the memory that gets filled.
  Bytes.reserve(static_cast<size_t>(Size));
  MakePresent(Bytes.data(), static_cast<size_t>(Size)); // not one fault per page
  Bytes.resize(static_cast<size_t>(Size));
  gsf_off_t Done = 0;
  while (Done < Size) {
    // Reads at most 1 MiB at a time: a stream of 2,621,440 bytes takes two pieces of 1,048,576 and
    // one of 524,288. An empty stream skips the loop and gives an empty string.
    const size_t Chunk = static_cast<size_t>(std::min<gsf_off_t>(Size - Done, 1 << 20));
    if (!gsf_input_read(Stream.get(), Chunk, reinterpret_cast<guint8*>(Bytes.data() + Done)))
      throw EStructuredStorage("The stream \"" + Name + "\" of " + Where + " cannot be read.");
    Done += static_cast<gsf_off_t>(Chunk);
  }
  return Bytes;
}

} // namespace

std::string ReadCompoundStream(const std::string& FileName, const std::string& StreamName) {
  InitGsf();
  GError* Error = nullptr;
  TGsfPtr<GsfInput> Input(gsf_input_stdio_new(FileName.c_str(), &Error));
  if (!Input)
    throw EStructuredStorage("Cannot open the compound document \"" + FileName +
                             "\": " + TakeMessage(Error) + ".");
  return ReadStream(Input.get(), "The file \"" + FileName + "\"", StreamName);
}

std::string ReadCompoundStreamFromMemory(std::string_view Document, const std::string& StreamName) {
  InitGsf();
  // FALSE leaves the bytes with the caller, so libgsf neither copies nor frees them. They need to
  // live only until this call returns, since the result is a string of its own.
  TGsfPtr<GsfInput> Input(gsf_input_memory_new(reinterpret_cast<const guint8*>(Document.data()),
                                               static_cast<gsf_off_t>(Document.size()), FALSE));
  if (!Input) throw EStructuredStorage("The document in memory cannot be opened.");
  return ReadStream(Input.get(), "The document in memory", StreamName);
}

namespace {

// Writes the streams into a new compound document over Sink and completes it.
void WriteDocument(GsfOutput* Sink,
                   const std::vector<std::pair<std::string, std::string>>& Streams) {
  TGsfPtr<GsfOutfile> Document(gsf_outfile_msole_new(Sink));
  if (!Document) throw EStructuredStorage("A compound document cannot be created.");
  for (const auto& [Name, Bytes] : Streams) {
    // One stream is closed before the next is begun, and all of them before the document, whose
    // own close writes the tables that locate them.
    TGsfPtr<GsfOutput> Stream(gsf_outfile_new_child(Document.get(), Name.c_str(), FALSE));
    // The chain stops at the first failure, so a stream that could not be created is never written
    // to or closed.
    const bool Written = Stream &&
                         gsf_output_write(Stream.get(), Bytes.size(),
                                          reinterpret_cast<const guint8*>(Bytes.data())) &&
                         gsf_output_close(Stream.get());
    if (!Written)
      throw EStructuredStorage("The stream \"" + Name +
                               "\" cannot be written into the compound document.");
  }
  if (!gsf_output_close(GSF_OUTPUT(Document.get())))
    throw EStructuredStorage("The compound document cannot be completed.");
}

} // namespace

std::string WriteCompoundDocument(const std::vector<std::pair<std::string, std::string>>& Streams) {
  InitGsf();
  TGsfPtr<GsfOutput> Memory(gsf_output_memory_new());
  WriteDocument(Memory.get(), Streams);
  // These bytes belong to Memory, so they are copied into the result before Memory is released on
  // return.
  const auto* Data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(Memory.get()));
  return std::string(reinterpret_cast<const char*>(Data),
                     static_cast<size_t>(gsf_output_size(Memory.get())));
}

// gsf writes the document straight into the temporary beside the file (no copy of it in
// memory), which replaces the file only once complete.
void WriteCompoundFile(const std::string& FileName,
                       const std::vector<std::pair<std::string, std::string>>& Streams) {
  InitGsf();
  try {
    // Declared before File, so that when an exception leaves this block the output is released
    // before Replace is destroyed.
    TSafeReplace Replace(FileName);
    GError* Error = nullptr;
    TGsfPtr<GsfOutput> File(gsf_output_stdio_new(Replace.TemporaryName().c_str(), &Error));
    if (!File)
      throw EStructuredStorage("The compound document \"" + FileName +
                               "\" cannot be written: " + TakeMessage(Error) + ".");
    WriteDocument(File.get(), Streams);
    // The sink may already be closed once the document is complete. One still open is closed here,
    // so that a failed last write is noticed before the old file is replaced.
    if (!gsf_output_is_closed(File.get()) && !gsf_output_close(File.get()))
      throw EStructuredStorage("The compound document \"" + FileName +
                               "\" cannot be written completely.");
    // The output must let go of the temporary before Commit puts it in the file's place. An
    // exception on any earlier step skips the commit.
    File.reset();
    Replace.Commit();
  } catch (const EStreamError& E) {
    // EStructuredStorage does not derive from EStreamError, so the errors thrown above pass this
    // handler with their text unchanged.
    throw EStructuredStorage("The compound document \"" + FileName +
                             "\" cannot be written: " + E.Message());
  }
}

} // namespace orvi
