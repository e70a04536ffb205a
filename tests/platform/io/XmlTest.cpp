/*
 * Exercises the XML document from outside: loading from files and strings, walking child lists,
 * parse errors that carry file, line and column, input encodings turned into UTF-8, and saving
 * with or without indentation. Documents come from NewXMLDocument, nodes and child lists are
 * reached through the root element, and each test checks the text or value it expects back. File
 * tests write into a fresh temporary directory so that loads and saves work on real paths. The
 * last tests pin down how long node and list references stay valid, the null reference, and the
 * line and column helper behind the parse error positions.
 */
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlEncoding.h"
#include "platform/io/XmlError.h"
#include "platform/io/XmlNodeList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace io {
namespace {

namespace fs = std::filesystem;

// Gives each test its own unique directory, which is removed with its contents when the object
// goes out of scope.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template has to sit in a writable
        // buffer of its own.
        std::string templ = (fs::temp_directory_path() / "tav-xml-XXXXXX").string();
        // The constructor throws if no directory could be made, so a test never runs against a
        // path that does not exist.
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~TempDir() { fs::remove_all(path_); }
    // Writes the bytes unchanged in binary mode and returns the full path, ready to load.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        const std::string file = (path_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // Only builds the path, so a load of a file that was never written can be tested.
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Widens each byte to one UTF-16 code unit with a zero high byte, so it is only right for ASCII;
// for example "<" becomes "\0<" in big-endian and "<\0" in little-endian.
std::string Utf16(std::string_view ascii, bool bigEndian, bool bom)
{
    std::string out;
    // The byte order mark comes first and follows the chosen order.
    if (bom)
        out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) {
            out += '\0';
            out += c;
        } else {
            out += c;
            out += '\0';
        }
    }
    return out;
}

// One document holds a comment, an element, stray text and a nested element, so that every kind of
// child shows up in the root's list.
TEST(XmlDocument, WalksChildrenIncludingCommentsAndText)
{
    TempDir dir;
    const std::string path = dir.Write("doc.xml",
        "<?xml version=\"1.0\"?>\n"
        "<ruv a=\"1\">\n"
        "  <!-- a comment -->\n"
        "  <device name=\"x\" device_id=\"7\"/>\n"
        "  stray text\n"
        "  <settings settings_id=\"3\"><group name=\"g\"/></settings>\n"
        "</ruv>\n");
    IXMLDocument doc = NewXMLDocument();
    doc->LoadFromFile(path);
    EXPECT_EQ(doc->GetFileName(), path);

    IXMLNode root = doc->GetDocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.GetNodeName(), "ruv");
    EXPECT_EQ(root.GetNodeType(), ntElement);
    EXPECT_TRUE(root.HasAttribute("a"));
    EXPECT_FALSE(root.HasAttribute("b"));
    EXPECT_EQ(root.GetAttribute("a"), "1");
    // A missing attribute reads as an empty string, so only HasAttribute tells it apart from an
    // empty value.
    EXPECT_EQ(root.GetAttribute("b"), "");

    // Whitespace between elements is dropped; the comment and the real text stay.
    IXMLNodeList children = root.GetChildNodes();
    // Four children remain (comment, device, text, settings), because the whitespace between them
    // is not counted.
    ASSERT_EQ(children.GetCount(), 4);
    EXPECT_EQ(children.GetNode(0).GetNodeType(), ntComment);
    EXPECT_EQ(children.GetNode(0).GetNodeName(), "#comment");
    EXPECT_EQ(children.GetNode(1).GetNodeName(), "device");
    EXPECT_EQ(children.Get(1).GetAttribute("device_id"), "7");
    EXPECT_EQ(children.GetNode(2).GetNodeType(), ntText);
    EXPECT_EQ(children.GetNode(2).GetNodeName(), "#text");
    // Looking a child up by name returns the same node as looking it up by index.
    EXPECT_EQ(children.GetNode(3), children.GetNode("settings"));
    EXPECT_EQ(children.GetNode("settings").GetChildNodes().GetNode(0).GetAttribute("name"), "g");
    // FindNode looks only at direct children, so the grandchild "group" is not found and a null
    // node comes back.
    EXPECT_FALSE(children.FindNode("group"));

    // An index outside 0..count-1 raises EListError, while an unknown name passed to GetNode
    // raises EXMLDocError instead of giving the null node that FindNode gives.
    EXPECT_THROW(children.GetNode(4), rtl::EListError);
    EXPECT_THROW(children.GetNode(-1), rtl::EListError);
    EXPECT_THROW(children.GetNode("group"), EXMLDocError);
    // The bounds message carries the index that was asked for.
    try {
        children.GetNode(9);
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (9)");
    }
}

// One malformed input with the 1-based line and column at which the parse error is expected.
struct MalformedCase {
    const char* name;
    const char* text;
    int line;
    int column;
};

class XmlMalformed : public testing::TestWithParam<MalformedCase> { };

// Checks that the error's source is the file path and that its message names the path, the line
// and the column.
TEST_P(XmlMalformed, NamesFileLineAndColumn)
{
    TempDir dir;
    const std::string path = dir.Write("bad.xml", GetParam().text);
    IXMLDocument doc = NewXMLDocument();
    try {
        doc->LoadFromFile(path);
        FAIL() << "no exception for " << GetParam().text;
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Source(), path);
        EXPECT_EQ(e.Line(), GetParam().line) << e.Message();
        EXPECT_EQ(e.Column(), GetParam().column) << e.Message();
        EXPECT_NE(e.Message().find(path), std::string::npos);
        EXPECT_NE(e.Message().find("line " + std::to_string(GetParam().line)), std::string::npos);
        EXPECT_NE(e.Message().find("column " + std::to_string(GetParam().column)), std::string::npos);
    }
    // A failed load leaves the document as it was: still empty.
    EXPECT_FALSE(doc->GetDocumentElement());
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlMalformed,
    testing::Values(MalformedCase { "tag_mismatch", "<ruv>\n  <device>\n  </settings>\n</ruv>\n", 3, 5 },
        MalformedCase { "open_quote", "<ruv>\n<device name=\"x/>\n</ruv>\n", 2, 15 },
        // The column counts characters, not the two bytes of "é".
        MalformedCase { "unquoted", "<ruv>\n<é a=1/>\n</ruv>\n", 2, 6 }, MalformedCase { "empty", "", 1, 1 },
        MalformedCase { "two_roots", "<a/>\n<b/>\n", 2, 2 }),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// A file that does not exist raises EFOpenError rather than a parse error.
TEST(XmlDocument, MissingFileRaisesOpenError)
{
    TempDir dir;
    IXMLDocument doc = NewXMLDocument();
    EXPECT_THROW(doc->LoadFromFile(dir.Path("none.xml")), rtl::EFOpenError);
}

// A name for the test plus the raw bytes of a document whose attribute spells the same text.
struct EncodingCase {
    const char* name;
    std::string bytes;
};

class XmlEncodings : public testing::TestWithParam<EncodingCase> { };

// Whatever the input encoding, the attribute has to come back as the UTF-8 bytes of "°C • x".
TEST_P(XmlEncodings, LoadAsUtf8)
{
    TempDir dir;
    IXMLDocument doc = NewXMLDocument();
    doc->LoadFromFile(dir.Write("enc.xml", GetParam().bytes));
    IXMLNode root = doc->GetDocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.GetNodeName(), "ruv");
    EXPECT_EQ(root.GetChildNodes().GetNode(0).GetAttribute("units"),
        "\xC2\xB0"
        "C \xE2\x80\xA2 x");
}

// The attribute holds "°C • x" in each encoding; the ASCII skeleton is widened for UTF-16.
std::string Utf16Doc(bool bigEndian, bool bom)
{
    // Utf16 widens only ASCII, so the degree sign and the bullet are written below as hand-made
    // code units, with their bytes swapped for little-endian.
    std::string head
        = Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<ruv><s units=\"", bigEndian, bom);
    const std::string degree = bigEndian ? std::string("\x00\xB0", 2) : std::string("\xB0\x00", 2);
    const std::string bullet = bigEndian ? std::string("\x20\x22", 2) : std::string("\x22\x20", 2);
    return head + degree + Utf16("C ", bigEndian, false) + bullet + Utf16(" x\"/></ruv>", bigEndian, false);
}

// The windows-1252 case stores each of the two symbols as one byte, and the loader has to map
// those bytes to their UTF-8 form.
INSTANTIATE_TEST_SUITE_P(Cases, XmlEncodings,
    testing::Values(EncodingCase { "utf8",
                        "<?xml version=\"1.0\"?><ruv><s units=\"\xC2\xB0"
                        "C \xE2\x80\xA2 x\"/></ruv>" },
        EncodingCase { "utf8_bom",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><ruv><s units=\"\xC2\xB0"
            "C \xE2\x80\xA2 x\"/></ruv>" },
        EncodingCase { "utf16le_bom", Utf16Doc(false, true) },
        EncodingCase { "utf16be_bom", Utf16Doc(true, true) },
        EncodingCase { "utf16le_no_bom", Utf16Doc(false, false) },
        // Only the declaration names the encoding, not an instruction whose name starts like it.
        EncodingCase { "utf8_after_instruction",
            "<?xml-style encoding=\"windows-1252\"?><ruv><s units=\"\xC2\xB0"
            "C \xE2\x80\xA2 x\"/></ruv>" },
        EncodingCase { "windows1252",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ruv><s units=\"\xB0"
            "C \x95 x\"/></ruv>" }),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

// An odd number of bytes in UTF-16, a high surrogate with no low one after it, and an encoding the
// loader does not handle must each raise EDOMParseError.
TEST(XmlDocument, BrokenEncodingsAreParseErrors)
{
    const std::string cases[] = {
        Utf16("<ruv/>", false, true) + "x", // odd byte count
        std::string("\xFF\xFE<\0", 4) + std::string("\x00\xD8<\0", 4), // lone high surrogate
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ruv/>",
    };
    for (const std::string& bytes : cases) {
        IXMLDocument doc = NewXMLDocument();
        EXPECT_THROW(doc->LoadFromXML(bytes), EDOMParseError);
    }
}

// The document starts empty; the first AddChild becomes the root, and a second top-level element
// is refused with EXMLDocError.
TEST(XmlDocument, SavesWithTwoBlankIndentOnlyWhenAsked)
{
    IXMLDocument doc = NewXMLDocument("1.0");
    EXPECT_FALSE(doc->GetDocumentElement());
    IXMLNode root = doc->AddChild("settings");
    EXPECT_THROW(doc->AddChild("second"), EXMLDocError);
    IXMLNode device = root.AddChild("device");
    device.SetAttribute("name", "X");
    device.SetAttribute("device_id", 12);
    IXMLNode group = device.AddChild("group");
    group.SetAttribute("ID", -1);
    // 3232235777 is larger than the largest signed 32-bit value, so it has to be written as the
    // unsigned number and not as a negative one.
    group.SetAttribute("Address", 3232235777u); // unsigned 32-bit values stay unsigned
    device.SetAttribute("name", "C & <D>"); // replaced in place, keeps its position
    // Without indentation everything is on one line with a final newline; "&" and "<" are escaped
    // while ">" is left as it is.
    EXPECT_EQ(doc->SaveToXML(),
        "<?xml version=\"1.0\"?><settings><device name=\"C &amp; &lt;D>\" device_id=\"12\">"
        "<group ID=\"-1\" Address=\"3232235777\"/></device></settings>\n");

    // With doNodeAutoIndent each level is indented by two blanks, and an empty element is closed
    // with " />".
    doc->SetOptions(doc->GetOptions() | doNodeAutoIndent);
    TempDir dir;
    const std::string path = dir.Path("out.ruv");
    doc->SaveToFile(path);
    EXPECT_EQ(ReadAll(path),
        "<?xml version=\"1.0\"?>\n"
        "<settings>\n"
        "  <device name=\"C &amp; &lt;D>\" device_id=\"12\">\n"
        "    <group ID=\"-1\" Address=\"3232235777\" />\n"
        "  </device>\n"
        "</settings>\n");

    // Loading the saved file undoes the escaping and keeps the numbers as text.
    IXMLDocument back = NewXMLDocument();
    back->LoadFromFile(path);
    EXPECT_EQ(back->GetDocumentElement().GetChildNodes().GetNode(0).GetAttribute("device_id"), "12");
    EXPECT_EQ(back->GetDocumentElement().GetChildNodes().GetNode(0).GetAttribute("name"), "C & <D>");
    // Saving into a directory that does not exist raises EFCreateError.
    EXPECT_THROW(doc->SaveToFile(dir.Path("no/such/dir.ruv")), rtl::EFCreateError);
}

// After a UTF-16 load the document holds UTF-8, so the saved declaration has to name UTF-8 and the
// text has to be stored in that form.
TEST(XmlDocument, ReencodedFileSavesADeclarationThatMatches)
{
    IXMLDocument doc = NewXMLDocument();
    doc->LoadFromXML(Utf16Doc(false, true));
    const std::string saved = doc->SaveToXML();
    EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << saved;
    EXPECT_NE(saved.find("\xC2\xB0"
                         "C \xE2\x80\xA2 x"),
        std::string::npos);
}

// A child list follows its parent, so a child added after the list was taken is counted, and so is
// its new position.
TEST(XmlNodeList, FollowsChildrenAddedLater)
{
    IXMLDocument doc = NewXMLDocument();
    doc->LoadFromXML("<ruv><a/></ruv>");
    IXMLNode root = doc->GetDocumentElement();
    IXMLNodeList list = root.GetChildNodes();
    ASSERT_EQ(list.GetCount(), 1);
    IXMLNode b = root.AddChild("b");
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetNode(1), b);
    b.AddChild("c"); // a grandchild changes nothing in this list
    EXPECT_EQ(list.GetCount(), 2);
}

// Nodes and lists keep their own tree alive, even after the document loads another tree and is
// then destroyed.
TEST(XmlNode, ReferencesKeepTheirTreeAlive)
{
    IXMLNode device;
    IXMLNodeList children;
    {
        IXMLDocument doc = NewXMLDocument();
        doc->LoadFromXML("<ruv><device name=\"one\"/></ruv>");
        children = doc->GetDocumentElement().GetChildNodes();
        device = children.GetNode(0);
        // Loading again gives the document a new tree; the old references stay on the old one.
        doc->LoadFromXML("<ruv><device name=\"two\"/></ruv>");
        EXPECT_EQ(doc->GetDocumentElement().GetChildNodes().GetNode(0).GetAttribute("name"), "two");
    }
    EXPECT_EQ(device.GetAttribute("name"), "one");
    EXPECT_EQ(children.GetNode(0).GetAttribute("name"), "one");
}

// A default-constructed node is null, and its calls raise EXMLDocError; a default list simply
// counts zero.
TEST(XmlNode, NullReferenceRaisesInsteadOfCrashing)
{
    IXMLNode null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_THROW(null.GetNodeName(), EXMLDocError);
    EXPECT_THROW(null.GetChildNodes(), EXMLDocError);
    EXPECT_THROW(null.HasAttribute("a"), EXMLDocError);
    EXPECT_THROW(null.AddChild("a"), EXMLDocError);
    EXPECT_EQ(IXMLNodeList().GetCount(), 0);
}

TEST(XmlEncoding, PositionCountsLinesAndCharacters)
{
    const std::string text = "ab\n\xC3\xA9x\ny";
    EXPECT_EQ(PositionInUtf8(text, 0).line, 1);
    EXPECT_EQ(PositionInUtf8(text, 2).column, 3);
    EXPECT_EQ(PositionInUtf8(text, 5).line, 2);
    EXPECT_EQ(PositionInUtf8(text, 5).column, 2);
    EXPECT_EQ(PositionInUtf8(text, 100).line, 3);
}

} // namespace
} // namespace io
