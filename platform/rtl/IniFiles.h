#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <string>
#include <vector>

// Ini files: "[section]" lines followed by "name=value" lines. Section and value names compare
// without regard to case or to blanks around them; lines starting with ";" are comments. Files are
// written with CR LF and an empty line after each section, atomically (see SaveFileAtomically).
namespace rtl {

class TStrings;
class TStream;

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(std::string fileName)
        : fileName_(std::move(fileName))
    {
    }
    const std::string& FileName() const noexcept { return fileName_; }

    virtual std::string ReadString(
        const std::string& section, const std::string& ident, const std::string& fallback)
        = 0;
    // A value holding a line break cannot be stored: EIniFileException.
    virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value)
        = 0;
    virtual void ReadSection(const std::string& section, TStrings& names) = 0;
    virtual void ReadSections(TStrings& sections) = 0;
    virtual void ReadSectionValues(const std::string& section, TStrings& lines) = 0;
    virtual void EraseSection(const std::string& section) = 0;
    virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
    virtual void UpdateFile() = 0;

    // Decimal or "$"/"0x" hexadecimal; a value that is no integer gives the fallback.
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t fallback);
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    // Any integer but 0 is true; written as "1" and "0".
    bool ReadBool(const std::string& section, const std::string& ident, bool fallback);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& ident);

protected:
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

private:
    std::string fileName_;
};

// The whole file in memory: reads are served from memory, UpdateFile writes it back. The file is read
// when the object is made (a missing file is an empty one).
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(std::string fileName);
    ~TMemIniFile() override = default;

    std::string ReadString(
        const std::string& section, const std::string& ident, const std::string& fallback) override;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
    void ReadSection(const std::string& section, TStrings& names) override;
    void ReadSections(TStrings& sections) override;
    void ReadSectionValues(const std::string& section, TStrings& lines) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& ident) override;
    // Writes the contents to FileName (nothing without a file name).
    void UpdateFile() override;

    void Clear();
    // The ini text as lines, and back.
    void GetStrings(TStrings& lines) const;
    void SetStrings(const TStrings& lines);
    // The ini text read from the stream's position to its end, or written at its position.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    // Binds the contents to another file; with reload, reads that file in place of them.
    void Rename(const std::string& fileName, bool reload);

protected:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    Section* Find(const std::string& section);
    void LoadFile();
    void SetText(const std::string& text);
    std::string Text() const;

private:
    std::vector<Section> sections_;
};

// An ini file whose every change reaches the disk at once.
class TIniFile : public TMemIniFile {
public:
    explicit TIniFile(std::string fileName)
        : TMemIniFile(std::move(fileName))
    {
    }
    void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& ident) override;
};

} // namespace rtl
