#pragma once

#include "platform/io/XmlNode.h"

#include <memory>
#include <string>
#include <string_view>

namespace io {

// Document options; only automatic indentation changes what we do.
enum TXMLDocOption : unsigned {
    doNodeAutoIndent = 1u << 0,
};
using TXMLDocOptions = unsigned;

class TXMLDocument;

// Documents are shared: whoever keeps a document (or any node of it) keeps it alive, as with the
// reference-counted document interfaces that the settings model was written against.
using IXMLDocument = std::shared_ptr<TXMLDocument>;

// An XML document backed by pugixml. Text is UTF-8 inside; files are read in UTF-8, UTF-16 (with or
// without a byte-order mark), ISO-8859-1 or Windows-1252 (see DecodeXmlText) and written in UTF-8.
// Whitespace between elements is dropped on load; comments and other text stay in the child lists.
class TXMLDocument {
public:
    // An empty, active document whose declaration carries the version.
    explicit TXMLDocument(std::string_view version = "1.0");

    // Replaces the document's tree with the file's. A missing or unreadable file raises
    // rtl::EFOpenError; text that is not well-formed raises EDOMParseError naming the file, line and
    // column. On failure the document keeps its previous tree.
    void LoadFromFile(const std::string& path);
    // As LoadFromFile, from the bytes of a document held in memory.
    void LoadFromXML(std::string_view bytes);
    // Writes the document in UTF-8; with doNodeAutoIndent every element starts on its own line,
    // indented by two blanks per level. A file that cannot be written raises rtl::EFCreateError.
    void SaveToFile(const std::string& path) const;
    std::string SaveToXML() const;

    // The root element, or a null reference when the document has none.
    IXMLNode GetDocumentElement() const;
    // Creates the document element; raises EXMLDocError when the document already has one.
    IXMLNode AddChild(std::string_view name);

    TXMLDocOptions GetOptions() const noexcept { return options_; }
    void SetOptions(TXMLDocOptions options) noexcept { options_ = options; }
    const std::string& GetFileName() const noexcept { return fileName_; }

private:
    void Parse(std::string_view bytes, const std::string& source);

    std::shared_ptr<XmlTree> tree_;
    std::string fileName_;
    TXMLDocOptions options_ = 0;
};

// The document factory: a new, active, empty document of that version.
IXMLDocument NewXMLDocument(std::string_view version = "1.0");

} // namespace io
