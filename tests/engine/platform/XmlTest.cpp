/*
 * Checks the XML reader that the promo feeds go through. A document is loaded from text, select
 * walks a path of element names starting at the root, and the nodes it returns give their
 * children, text and 16-bit attributes. What is absent comes back as an empty list, an invalid
 * node, empty text or no value, while a failed load or attribute read can also explain itself
 * through an optional error string.
 */
#include "engine/platform/Xml.hpp"

#include <gtest/gtest.h>

using namespace candy;

TEST(Xml, SelectsFeedElementsChildrenAndTexts) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load(R"(<?xml version="1.0"?>
<games>
  <count id="2"/>
  <game id="1"><promoText>Jelly Farm</promoText><Link>store://jelly</Link><link>lower</link></game>
  <other><game id="9"/></other>
  <game id=" 2 " extra="x"><promoText>Cake Crane</promoText></game>
  <count id="3"/>
</games>)"));
    auto counts = doc.select("games/count");
    ASSERT_EQ(counts.size(), 2u); // the caller lets the last one win
    EXPECT_EQ(counts[1].attributeInt16("id"), 3);
    auto games = doc.select("games/game");
    ASSERT_EQ(games.size(), 2u); // only direct children, in document order
    EXPECT_EQ(games[0].attributeInt16("id"), 1);
    // The attribute is written as " 2 "; spaces around the number are ignored.
    EXPECT_EQ(games[1].attributeInt16("id"), 2);
    EXPECT_EQ(games[0].child("promoText").text(), "Jelly Farm");
    EXPECT_EQ(games[0].child("Link").text(), "store://jelly"); // names are case-sensitive
    EXPECT_FALSE(games[1].child("Link").valid());
    EXPECT_EQ(games[1].child("Link").text(), "");
    // An invalid node can still be asked for text, children and attributes, so a chain of lookups
    // needs no check at each step.
    EXPECT_EQ(games[1].child("Link").child("x").attributeInt16("id"), std::nullopt);
    EXPECT_TRUE(doc.select("Games/game").empty());
    EXPECT_TRUE(doc.select("games/nothing").empty());
}

TEST(Xml, AttributesOutsideSigned16BitsAreReportedNotRead) {
    struct Case {
        const char* value;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {"0", 0},      {"32767", 32767}, {"-32768", -32768}, {"+7", 7},
        {" 12\t", 12}, {"32768", {}},    {"-32769", {}},     {"99999999999999999999", {}},
        {"", {}},      {"1.5", {}},      {"0x10", {}},       {"1e3", {}},
        {"12abc", {}}, {"--1", {}},      {"+-1", {}},        {"one", {}},
        {"1 2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        XmlDocument doc;
        // The load succeeds for each value: a bad number is a matter for the attribute read, not
        // for the parser.
        ASSERT_TRUE(doc.load(std::string("<games><count id=\"") + c.value + "\"/></games>"));
        auto counts = doc.select("games/count");
        ASSERT_EQ(counts.size(), 1u);
        std::string error;
        EXPECT_EQ(counts[0].attributeInt16("id", &error), c.expected);
        if (!c.expected) {
            EXPECT_NE(error.find("not a whole number from -32768 to 32767"), std::string::npos) << error;
        }
    }
    // A missing attribute has its own message, naming the element and the attribute, so it can be
    // told apart from a bad number.
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<games><game/></games>"));
    std::string error;
    EXPECT_EQ(doc.select("games/game")[0].attributeInt16("id", &error), std::nullopt);
    EXPECT_EQ(error, "<game> has no attribute \"id\"");
}

TEST(Xml, TextThatIsNotAWellFormedDocumentIsAnError) {
    for (const char* text : {"", "not xml", "<games><count id=\"1\"></games>", "<games>\x01\x02</games"}) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        std::string error;
        EXPECT_FALSE(doc.load(text, &error));
        EXPECT_NE(error, "");
        // After a failed load the document has nothing to select, even where the text began with a
        // good element.
        EXPECT_TRUE(doc.select("games/count").empty());
    }
}

TEST(Xml, EntitiesOfADocumentTypeAreNeverExpanded) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.load("<!DOCTYPE games [<!ENTITY a \"boom\">]><games><game id=\"1\">&a;&amp;</game></games>"));
    // The entity declared in the document stays as the literal text &a; while the built-in &amp;
    // is still turned into an ampersand.
    EXPECT_EQ(doc.select("games/game")[0].text(), "&a;&");
}
