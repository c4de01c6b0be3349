// The exception classes of the platform. Every failure the library raises derives
// from Exception, which carries the message text shown to the user.
#pragma once

#include <exception>
#include <string>

namespace orvi {

// Carries an error from the point of failure to its handler as one owned text. The classes
// generated below add no state or behaviour of their own, so a handler chooses how much it catches
// by the class it names. Throwing code takes a pattern from RtlConsts, has FormatMessage fill it
// in where it holds placeholders, and passes the result to the constructor. A handler may reword
// the text through SetMessage before passing the exception on.
class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  void SetMessage(std::string Message) { FMessage = std::move(Message); }
  // The pointer leads into FMessage, so it holds until SetMessage replaces the text or the
  // exception is destroyed; copy the text to keep it longer.
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// Inheriting the constructors gives each class the text constructor of Exception. The macro leaves
// out the final semicolon, which the line using it supplies, and Base has to be declared already,
// so parents come before their children in the list.
#define ORVI_EXCEPTION(Name, Base)                                                                 \
  class Name : public Base {                                                                       \
  public:                                                                                          \
    using Base::Base;                                                                              \
  }

ORVI_EXCEPTION(EAbort, Exception);
ORVI_EXCEPTION(EListError, Exception);
ORVI_EXCEPTION(ERangeError, Exception);
ORVI_EXCEPTION(EConvertError, Exception);
ORVI_EXCEPTION(EInvalidCast, Exception);
ORVI_EXCEPTION(EInvalidOperation, Exception);
ORVI_EXCEPTION(EOutOfMemory, Exception);
ORVI_EXCEPTION(EVariantError, Exception);
ORVI_EXCEPTION(EVariantTypeCastError, EVariantError);
ORVI_EXCEPTION(EStreamError, Exception);
ORVI_EXCEPTION(EFCreateError, EStreamError);
ORVI_EXCEPTION(EFOpenError, EStreamError);
// Being stream errors, the filer classes are also caught by a handler for EStreamError; catching
// EReadError alone lets EWriteError and EClassNotFound pass.
ORVI_EXCEPTION(EFilerError, EStreamError);
ORVI_EXCEPTION(EReadError, EFilerError);
ORVI_EXCEPTION(EWriteError, EFilerError);
ORVI_EXCEPTION(EClassNotFound, EFilerError);
ORVI_EXCEPTION(EParserError, Exception);
ORVI_EXCEPTION(EIntError, Exception);
ORVI_EXCEPTION(EDivByZero, EIntError);
ORVI_EXCEPTION(EIntOverflow, EIntError);

#undef ORVI_EXCEPTION

// Message texts of the platform's own errors (printf-style where they take an argument).
namespace RtlConsts {
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SListCountError = "List count out of bounds (%d)";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SDuplicateString = "List does not allow duplicates";
inline constexpr const char* SRangeError = "Range check error";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
// Arguments fill the placeholders from left to right, so the file name has to be passed first.
inline constexpr const char* SFCreateError = "Cannot create file \"%s\". %s";
inline constexpr const char* SFOpenError = "Cannot open file \"%s\". %s";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SInvalidCast = "Invalid class typecast";
inline constexpr const char* SVarTypeCastError = "Could not convert variant of type (%s) into type (%s)";
inline constexpr const char* SInvalidCharsetConversion = "Text cannot be converted to code page %d";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidCurrency = "'%s' is not a valid currency value";
inline constexpr const char* SInvalidBoolean = "'%s' is not a valid boolean value";
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* SDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* STimeEncodeError = "Invalid argument to time encode";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SDivByZero = "Division by zero";
inline constexpr const char* SIntOverflow = "Integer overflow";
// Messages of the text parser; SParseError wraps each with the line number.
inline constexpr const char* SParseError = "%s on line %d";
inline constexpr const char* SIdentifierExpected = "Identifier expected";
inline constexpr const char* SStringExpected = "String expected";
inline constexpr const char* SNumberExpected = "Number expected";
inline constexpr const char* SCharExpected = "'%s' expected";
inline constexpr const char* SSymbolExpected = "%s expected";
inline constexpr const char* SInvalidString = "Invalid string constant";
inline constexpr const char* SLineTooLong = "Line too long";
inline constexpr const char* SInvalidBinary = "Invalid binary value";
} // namespace RtlConsts

// Fills a message pattern with one argument; %d takes the number, %s the text.
std::string FormatMessage(const char* Pattern, long long Number);
// A string literal or std::string lands here, an integer in the overload above. With Max as Text,
// SInvalidInteger becomes 'Max' is not a valid integer value; the quotes belong to the pattern.
std::string FormatMessage(const char* Pattern, const std::string& Text);
// Inserted texts are not searched for placeholders again, so a %s inside Text1 stays as it is and
// does not take Text2. With one placeholder in the pattern Text2 is dropped; with three the third
// stays in the message.
std::string FormatMessage(const char* Pattern, const std::string& Text1, const std::string& Text2);

} // namespace orvi
