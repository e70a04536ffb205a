#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// TWriter and TReader: the class framework's binary value codec, a type byte followed by the value.
// Integers take the smallest of 8, 16, 32 or 64 bits; strings are UTF-8 (short, long, or marked as
// UTF-8 when they hold non-ASCII characters; UTF-16 ones are read too); lists end with a null byte;
// binary blocks carry a 32-bit length. Numbers are little-endian. Readers check every length against
// what the stream holds and raise EReadError on anything else: "Invalid property value" for a value
// of the wrong type or an unknown type byte, "Stream read error" for data cut short.
namespace rtl {

class TStream;

enum class TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

class TWriter : public TObject {
public:
    explicit TWriter(TStream& stream)
        : stream_(stream)
    {
    }

    void WriteValue(TValueType type);
    void WriteInteger(int64_t value);
    void WriteBoolean(bool value);
    void WriteFloat(double value);
    void WriteSingle(float value);
    void WriteDate(double value);
    void WriteString(std::string_view value);
    // "False", "True", "nil" and "Null" become their own value types; other identifiers are written
    // as such (at most 255 bytes).
    void WriteIdent(std::string_view ident);
    // The names of a set's members, ended by an empty name.
    void WriteSet(const std::vector<std::string>& members);
    void WriteListBegin();
    void WriteListEnd();
    void WriteCollectionBegin();
    // A binary block: whatever the callback writes to the stream it is given.
    void WriteBinary(const std::function<void(TStream&)>& writeData);
    void WriteBinary(const void* data, int64_t size);
    // A bare short string (a property name): a length byte and at most 255 bytes.
    void WriteStr(std::string_view s);

    TStream& Stream() noexcept { return stream_; }

protected:
    void WriteBytes(const void* data, int64_t size);

private:
    TStream& stream_;
};

class TReader : public TObject {
public:
    explicit TReader(TStream& stream)
        : stream_(stream)
    {
    }

    // The type of the next value, without reading it.
    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList() { return NextValue() == TValueType::vaNull; }

    int32_t ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    double ReadFloat();
    float ReadSingle();
    double ReadDate();
    std::string ReadString();
    std::string ReadIdent();
    std::vector<std::string> ReadSet();
    void ReadListBegin();
    void ReadListEnd();
    void ReadCollectionBegin();
    std::vector<uint8_t> ReadBinary();
    // Hands the callback a stream holding exactly the block's bytes.
    void ReadBinary(const std::function<void(TStream&)>& readData);
    std::string ReadStr();
    // Skips one value of any type, lists and collections included.
    void SkipValue();

    TStream& Stream() noexcept { return stream_; }

protected:
    void ReadBytes(void* data, int64_t size);
    [[noreturn]] static void PropValueError();
    void CheckValue(TValueType expected);
    // Raises unless `size` bytes remain in the stream.
    void CheckAvailable(int64_t size);

private:
    void SkipCollection();
    int depth_ = 0;
    TStream& stream_;
};

} // namespace rtl
