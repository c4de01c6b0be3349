{ Prints what Free Pascal's run-time library makes of generated values and patterns, one
  case per line: kind, pattern or text, the IEEE bits of the value in hexadecimal, result.
  Fields are separated by tabs; the settings are the library's home-market defaults. }
program FormatPeer;

{$mode objfpc}{$H+}{$Q-}{$R-}

uses
  SysUtils, Math;

const
  NumberPatterns: array[0..23] of string = (
    '0', '0.00', '#,##0', '#,##0.00', '"￥"#,##0 ', '("￥"#,##0)', '"￥"#,##0.00 ',
    '("￥"#,##0.00)', '0"%"', '0.00"%"', '0.00E+00', '##0.###', '#.00', '#.##', '0.0#0',
    '000-0000', '#,##0.00;(#,##0.00);"zero"', '0.###E+0', '##0.0E+0', '0.0e-00', '0.000000',
    '#', '0.00;(0.00)', '0.00;;"zero"');
  DatePatterns: array[0..13] of string = (
    'c', 'ddddd', 'dddddd', 'yyyy-mm-dd hh:nn:ss.zzz', 'd/m/yy', 'dd/mm/yyyy', 'ddd dddd',
    'mmm mmmm', 'h:nn am/pm', 'hh:mm:ss AM/PM', 'h a/p', 'h:nn ampm', 't tt',
    'yyyy"年"m"月"d"日" hh"时"nn"分"');
  FixedValues: array[0..30] of Double = (
    0, 0.1, 0.125, 2.5, -0.5, 0.5, 1.005, 0.15, 9.995, 1e21, 1e15, 999999999999999,
    123456789012345678, 1e-6, 0.00001, 0.0000099, 1234.5, -1234.5, 1234567.891, -0.001,
    0.004, 0.333333333333333333, 0.666666666666666667, 100, 1e100, 5551234, -0.0000123,
    8165911524556577, 540747521445155.125, 12345678901234.25, 1234567890123.125);

var
  FS: TFormatSettings;
  Seed: QWord = 20241215;
  Values: array of Double;

function NextRandom(Range: QWord): QWord;
begin
  Seed := Seed * 6364136223846793005 + 1442695040888963407;
  Result := (Seed shr 33) mod Range;
end;

function Bits(D: Double): string;
begin
  Result := IntToHex(PInt64(@D)^, 16);
end;

procedure Emit(const Kind, Arg: string; D: Double; const Res: string);
begin
  WriteLn(Kind, #9, Arg, #9, Bits(D), #9, Res);
end;

procedure SetUpSettings;
const
  Months: array[1..12] of string = ('一月', '二月', '三月', '四月', '五月', '六月', '七月',
    '八月', '九月', '十月', '十一月', '十二月');
  Days: array[1..7] of string = ('星期日', '星期一', '星期二', '星期三', '星期四', '星期五',
    '星期六');
  ShortDays: array[1..7] of string = ('周日', '周一', '周二', '周三', '周四', '周五', '周六');
var
  I: Integer;
begin
  FS := DefaultFormatSettings;
  FS.DecimalSeparator := '.';
  FS.ThousandSeparator := ',';
  FS.DateSeparator := '-';
  FS.TimeSeparator := ':';
  FS.ShortDateFormat := 'yyyy-mm-dd';
  FS.LongDateFormat := 'yyyy''年''m''月''d''日''';
  FS.ShortTimeFormat := 'hh:nn';
  FS.LongTimeFormat := 'hh:nn:ss';
  FS.TimeAMString := '上午';
  FS.TimePMString := '下午';
  FS.CurrencyString := '￥';
  FS.CurrencyFormat := 0;
  FS.NegCurrFormat := 2;
  FS.CurrencyDecimals := 2;
  for I := 1 to 12 do
  begin
    FS.ShortMonthNames[I] := IntToStr(I) + '月';
    FS.LongMonthNames[I] := Months[I];
  end;
  for I := 1 to 7 do
  begin
    FS.ShortDayNames[I] := ShortDays[I];
    FS.LongDayNames[I] := Days[I];
  end;
end;

{ Fixed values; values of one to nine digits at scales from 1e-8 to 1e12; whole numbers
  and decimals of 16 and 17 significant digits; exact ties at the 15th significant digit
  (14 integer digits and a quarter) and at the second decimal (13 integer digits and an
  odd eighth); either sign. }
procedure MakeValues;
const
  Typed = 40;
  Long = 40;
  Ties = 16;
var
  I, First: Integer;
  V: Double;
begin
  SetLength(Values, Length(FixedValues) + Typed + Long + Ties);
  for I := 0 to High(FixedValues) do
    Values[I] := FixedValues[I];
  First := Length(FixedValues);
  for I := First to First + Typed - 1 do
    Values[I] := NextRandom(Round(IntPower(10, 1 + NextRandom(9)))) * IntPower(10, Integer(NextRandom(21)) - 8);
  First := First + Typed;
  for I := First to First + Long - 1 do
  begin
    V := 1000000000000000 + NextRandom(99000000000000000);
    if I mod 2 = 1 then
      V := V / IntPower(10, 1 + NextRandom(16));
    Values[I] := V;
  end;
  First := First + Long;
  { The whole part goes into a Double first: with it, the fraction is added in Double. }
  for I := First to High(Values) do
    if I mod 2 = 0 then
    begin
      V := 10000000000000 + NextRandom(90000000000000);
      Values[I] := V + 0.25 + 0.5 * NextRandom(2);
    end
    else
    begin
      V := 1000000000000 + NextRandom(9000000000000);
      Values[I] := V + 0.125 + 0.25 * NextRandom(4);
    end;
  for I := Length(FixedValues) to High(Values) do
    if NextRandom(2) = 1 then
      Values[I] := -Values[I];
end;

procedure NumberCases;
var
  P, I: Integer;
begin
  for P := 0 to High(NumberPatterns) do
    for I := 0 to High(Values) do
      Emit('FormatFloat', NumberPatterns[P], Values[I], FormatFloat(NumberPatterns[P], Values[I], FS));
end;

procedure FloatToStrCases;
var
  I: Integer;
  V: Double;
begin
  for I := 0 to High(Values) do
    Emit('FloatToStr', '', Values[I], FloatToStr(Values[I], FS));
  { Whole doubles of every magnitude, so that all 15 digits and the exponents are exercised. }
  for I := 1 to 150 do
  begin
    V := (NextRandom(1000000000) * 1000000.0 + NextRandom(1000000)) *
      IntPower(10, Integer(NextRandom(60)) - 40);
    Emit('FloatToStr', '', V, FloatToStr(V, FS));
  end;
end;

procedure DateCases;
var
  P, I: Integer;
  D: array[0..21] of Double;
begin
  D[0] := 0;
  D[1] := -1.25;
  for I := 2 to High(D) do
    D[I] := EncodeDate(1900 + NextRandom(200), 1 + NextRandom(12), 1 + NextRandom(28)) +
      EncodeTime(NextRandom(24), NextRandom(60), NextRandom(60), NextRandom(1000) * Ord(I mod 3 <> 0));
  for P := 0 to High(DatePatterns) do
    for I := 0 to High(D) do
      Emit('FormatDateTime', DatePatterns[P], D[I], FormatDateTime(DatePatterns[P], D[I], FS));
end;

procedure StrToFloatCases;
const
  Texts: array[0..23] of string = (
    '12.5', ' 12.5 ', '-12.5', '+3', '1.', '.5', '1e3', '1E+3', '-2.5e-3', '007', '0.1',
    '123456789012345678', '1,5', '1,000.5', 'abc', '', '.', '1e', '1.2.3', '0x10', '$10',
    '1e400', '1e-400', '9.87654321e200');
var
  I: Integer;
  V: Double;
  Res: string;
begin
  for I := 0 to High(Texts) do
  begin
    V := 0;
    try
      V := StrToFloat(Texts[I], FS);
      Res := Bits(V);
    except
      on E: Exception do
        Res := 'ERR';
    end;
    Emit('StrToFloat', Texts[I], 0, Res);
  end;
  for I := 0 to High(Values) do
  begin
    Res := FloatToStr(Values[I], FS);
    Emit('StrToFloat', Res, 0, Bits(StrToFloat(Res, FS)));
  end;
end;

begin
  SetUpSettings;
  MakeValues;
  NumberCases;
  FloatToStrCases;
  DateCases;
  StrToFloatCases;
end.
