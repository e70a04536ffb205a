/*
 * Holds an XML document as a shared XmlTree and loads and saves it through pugixml. Parse decodes
 * the input bytes to UTF-8, parses them into a fresh tree and checks that there is a single root.
 * Only then does it replace tree_, so a failed load leaves the previous document in place.
 * SaveToXML rewrites the declaration to name UTF-8 before serialising. The nodes handed out carry
 * the shared tree along with their pugixml node.
 */
#include "platform/io/XmlDocument.h"

#include "platform/io/XmlEncoding.h"
#include "platform/io/XmlError.h"
#include "platform/io/XmlTree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace io {

namespace {

// Comments, processing instructions, the declaration and the doctype are kept, so they survive a
// load and save.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi
    | pugi::parse_declaration | pugi::parse_doctype;

// A new document starts with a declaration that holds only the version.
std::shared_ptr<XmlTree> NewTree(std::string_view version)
{
    auto tree = std::make_shared<XmlTree>();
    pugi::xml_node decl = tree->doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value(std::string(version).c_str());
    return tree;
}

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

} // namespace

TXMLDocument::TXMLDocument(std::string_view version)
    : tree_(NewTree(version))
{
}

IXMLDocument NewXMLDocument(std::string_view version)
{
    return std::make_shared<TXMLDocument>(version);
}

void TXMLDocument::Parse(std::string_view bytes, const std::string& source)
{
    std::string text;
    try {
        text = DecodeXmlText(bytes);
    } catch (const EDOMParseError& e) {
        // Decoding errors are rethrown with the file or text label attached.
        throw e.WithSource(source);
    }
    auto tree = std::make_shared<XmlTree>();
    const pugi::xml_parse_result result
        = tree->doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        const TextPosition at
            = PositionInUtf8(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset)));
        throw EDOMParseError(source, result.description(), at.line, at.column);
    }
    // The parser takes several top-level elements as a fragment; a document has exactly one.
    int roots = 0;
    for (pugi::xml_node node : tree->doc.children()) {
        // The error points at the second root element.
        if (node.type() == pugi::node_element && ++roots == 2) {
            const TextPosition at = PositionInUtf8(
                text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug())));
            throw EDOMParseError(source, "Only one top level element is allowed", at.line, at.column);
        }
    }
    tree_ = std::move(tree);
}

void TXMLDocument::LoadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw rtl::EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a failed read; the fail and eof bits from reaching the end are expected.
    if (in.bad())
        throw rtl::EFOpenError("Cannot read file \"" + path + "\"");
    Parse(bytes, path);
    // The file name is recorded only after a successful parse.
    fileName_ = path;
}

void TXMLDocument::LoadFromXML(std::string_view bytes)
{
    Parse(bytes, "(XML text)");
    fileName_.clear();
}

std::string TXMLDocument::SaveToXML() const
{
    // We always write UTF-8, so the declaration is written anew: a file loaded in another encoding
    // (or through a byte-order mark that overrode a bogus declaration) must not name that one, and
    // attributes the parser let through must not be read as an encoding when the text is loaded back.
    for (pugi::xml_node node : tree_->doc.children()) {
        if (node.type() != pugi::node_declaration)
            continue;
        // The values are copied into strings first, since the attributes they come from are
        // removed next.
        const std::string version = node.attribute("version").value();
        const std::string standalone = node.attribute("standalone").value();
        const bool hadEncoding = static_cast<bool>(node.attribute("encoding"));
        while (pugi::xml_attribute attr = node.first_attribute())
            node.remove_attribute(attr);
        // An empty version is written as 1.0.
        node.append_attribute("version").set_value(version.empty() ? "1.0" : version.c_str());
        // An encoding is written only where one was declared, and then always as UTF-8.
        if (hadEncoding)
            node.append_attribute("encoding").set_value("UTF-8");
        if (!standalone.empty())
            node.append_attribute("standalone").set_value(standalone.c_str());
    }
    StringWriter writer;
    const unsigned flags = (options_ & doNodeAutoIndent) ? pugi::format_indent : pugi::format_raw;
    // Two-space indent when auto-indent is on; format_no_declaration keeps pugixml from adding a
    // declaration of its own, so only the tree's declaration, if any, appears.
    tree_->doc.save(writer, "  ", flags | pugi::format_no_declaration, pugi::encoding_utf8);
    // Raw output has no line breaks of its own, so a final newline is added.
    if (flags == pugi::format_raw)
        writer.text += '\n';
    return writer.text;
}

void TXMLDocument::SaveToFile(const std::string& path) const
{
    const std::string text = SaveToXML();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw rtl::EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the stream, so write errors that show only at the flush are caught by the
    // check that follows.
    out.close();
    if (!out)
        throw rtl::EFCreateError("Cannot write file \"" + path + "\"");
}

IXMLNode TXMLDocument::GetDocumentElement() const
{
    // A document with no element yields a node with no pugixml object behind it.
    return IXMLNode(tree_, tree_->doc.document_element().internal_object());
}

IXMLNode TXMLDocument::AddChild(std::string_view name)
{
    // A document may have only one root element, so AddChild works only while there is none.
    if (tree_->doc.document_element())
        throw EXMLDocError("The document already has a document element");
    pugi::xml_node root = tree_->doc.append_child(std::string(name).c_str());
    ++tree_->generation;
    return IXMLNode(tree_, root.internal_object());
}

} // namespace io
