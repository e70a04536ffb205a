// Feeds arbitrary bytes to the run time's readers of stored and typed text: the value codec, the
// settings store, ini text, number, date and short-cut texts, and the format patterns. Each must
// answer or raise its own exception, never read out of range; what the store and ini files write
// must read back to the same text.
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Reads the bytes as a stream of stored values until the position reaches the end, reading strings
// and binary in full and skipping every other kind; EReadError is the one accepted way to stop
// early.
void Values(const std::string& bytes)
{
    rtl::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    rtl::TReader reader(stream);
    try {
        while (stream.Position() < stream.Size()) {
            switch (reader.NextValue()) {
            case rtl::TValueType::vaString:
            case rtl::TValueType::vaLString:
            case rtl::TValueType::vaUTF8String:
            case rtl::TValueType::vaWString:
                reader.ReadString();
                break;
            case rtl::TValueType::vaBinary:
                reader.ReadBinary();
                break;
            default:
                reader.SkipValue();
                break;
            }
        }
    } catch (const rtl::EReadError&) {
    }
}

// Parses the text and writes it back, then parses and writes that output again. The two writes
// must match, so one round is enough to make the output stable. Text the parser refuses ends with
// ERegistryException, which is accepted.
void Store(const std::string& text)
{
    try {
        const std::string once = rtl::SerializeRegistry(*rtl::ParseRegistry(text));
        const std::string twice = rtl::SerializeRegistry(*rtl::ParseRegistry(once));
        if (once != twice)
            std::abort();
    } catch (const rtl::ERegistryException&) {
    }
}

// Loads the lines into an ini file that has no file name, reads them back out, then repeats once.
// The second round must give the same text as the first, so any tidying the ini file does must
// finish in one pass.
void Ini(const std::string& text)
{
    rtl::TMemIniFile ini("");
    rtl::TStringList lines;
    lines.SetText(text);
    ini.SetStrings(lines);
    ini.GetStrings(lines);
    const std::string once = lines.Text();
    ini.SetStrings(lines);
    ini.GetStrings(lines);
    if (lines.Text() != once)
        std::abort();
}

// The results are dropped, so only a crash, an out-of-range read or an exception other than the
// attribute converters' EConvertError counts as a failure.
void Texts(const std::string& text)
{
    int32_t i = 0;
    double f = 0;
    rtl::TDateTime d = 0;
    rtl::TryStrToInt(text, i);
    rtl::TryStrToFloat(text, f);
    rtl::TryStrToDate(text, d);
    rtl::TextToShortCut(text);
    try {
        rtl::AttributeToSingle(text);
    } catch (const rtl::EConvertError&) {
    }
    try {
        rtl::AttributeToBool(text);
    } catch (const rtl::EConvertError&) {
    }
    rtl::TStringList list;
    // Feeding the list's own comma text back in tests quoting on whatever lines the fuzz text
    // produced.
    list.SetCommaText(text);
    list.SetCommaText(list.CommaText());
}

// Uses the fuzz text as the pattern against fixed values: a fraction, a small negative near zero,
// a date-time with a time part, and a mixed argument list for Format, where only EConvertError may
// escape.
void Patterns(const std::string& text)
{
    rtl::FormatFloat(text, 1234.5678);
    rtl::FormatFloat(text, -0.0049);
    rtl::FormatDateTime(text, 45000.75);
    try {
        rtl::Format(text, { 42, 2.5, "text", -7 });
    } catch (const rtl::EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte.
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte picks the reader by its remainder; for example 7 % 5 is 2, which picks the
    // ini round trip. The other bytes go to that reader unchanged.
    switch (data[0] % 5) {
    case 0:
        Values(rest);
        break;
    case 1:
        Store(rest);
        break;
    case 2:
        Ini(rest);
        break;
    case 3:
        Texts(rest);
        break;
    default:
        Patterns(rest);
        break;
    }
    return 0;
}
