/*
 * Checks two XML helpers on small documents parsed from strings. GetXmlAttribute returns an
 * attribute's text, even when it is empty, and raises an rtl::Exception naming any attribute that
 * is missing. FindChildNode returns the last direct child element whose name matches exactly, or a
 * node that tests false.
 */
#include "settings/Xmlutil.h"

#include "platform/io/XmlDocument.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

io::IXMLNode Root(const char* xml)
{
    io::IXMLDocument doc = io::NewXMLDocument();
    doc->LoadFromXML(xml);
    return doc->GetDocumentElement(); // the node keeps the document alive
}

TEST(Xmlutil, GetXmlAttributeNamesTheMissingAttribute)
{
    const io::IXMLNode node = Root("<setting name=\"Fan\" register=\"\"/>");
    EXPECT_EQ(GetXmlAttribute(node, "name"), "Fan");
    EXPECT_EQ(GetXmlAttribute(node, "register"), ""); // present but empty is present
    try {
        GetXmlAttribute(node, "value_type");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find attribute \"value_type\" in XML node.");
    }
}

TEST(Xmlutil, FindChildNodeTakesTheLastElementOfThatName)
{
    // The comment, the text, the nested device and the capitalised Device would each be wrong
    // picks, so the only answer is the second direct device, n="2".
    const io::IXMLNode root = Root("<settings>"
                                   "<device n=\"1\"/><!--device-->text<group/>"
                                   "<device n=\"2\"><device n=\"nested\"/></device>"
                                   "<Device n=\"case\"/></settings>");
    const io::IXMLNode found = FindChildNode(root, "device");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.GetAttribute("n"), "2");
    EXPECT_FALSE(FindChildNode(root, "missing"));
    EXPECT_FALSE(FindChildNode(root, "#comment")); // only elements count
    EXPECT_FALSE(FindChildNode(root, "#text"));
}

} // namespace
} // namespace settings
