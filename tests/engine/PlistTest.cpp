// The property-list reader: value kinds, nesting, entities, and malformed documents refused with a reason.
#include "engine/Plist.h"

#include <gtest/gtest.h>

namespace {

using engine::PlistValue;

TEST(Plist, ReadsEveryValueKindAndNesting)
{
    // The literal opens right before the XML declaration, because XML allows that declaration only
    // as the very first characters of a document.
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment before the root -->
<dict>
    <key>name</key><string>pig &amp; boar &lt;3&gt; &#x732A;&#35;</string>
    <key>count</key><integer>-42</integer>
    <key>speed</key><real>1.5e2</real>
    <key>on</key><true/>
    <key>off</key><false></false>
    <key>empty</key><string/>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>x</key><real>0.25</real></dict>
        <array/>
    </array>
    <key>nothing</key><dict/>
</dict>
</plist>
)";
    std::string error;
    std::optional<PlistValue> root = engine::Plist::parse(xml, &error);
    // An ASSERT, since the next line dereferences the optional; the parser's own message is
    // printed when it is empty.
    ASSERT_TRUE(root) << error;
    const PlistValue& r = *root;
    // Named, hexadecimal and decimal references are all decoded: &#x732A; becomes the three UTF-8
    // bytes e7 8c aa and &#35; becomes '#'.
    EXPECT_EQ(r["name"].asString(), "pig & boar <3> \xe7\x8c\xaa#");
    EXPECT_EQ(r["count"].asInt(), -42);
    // Numbers answer to both readers: the integer -42 reads as -42.0 here, and the real 1.5e2
    // reads as the integer 150 below.
    EXPECT_DOUBLE_EQ(r["count"].asReal(), -42.0);
    EXPECT_DOUBLE_EQ(r["speed"].asReal(), 150.0);
    EXPECT_EQ(r["speed"].asInt(), 150);
    EXPECT_TRUE(r["on"].asBool());
    // The default passed is true, so a false result can only come from the stored value. It also
    // shows that an open and close pair reads like the self-closing form.
    EXPECT_FALSE(r["off"].asBool(true));
    EXPECT_EQ(r["empty"].type(), PlistValue::Type::String);
    // An empty string element is a real value, so its empty text wins over the default.
    EXPECT_EQ(r["empty"].asString("default"), "");
    ASSERT_EQ(r["list"].array().size(), 3u);
    EXPECT_EQ(r["list"][0].asInt(), 1);
    EXPECT_DOUBLE_EQ(r["list"][1]["x"].asReal(), 0.25);
    EXPECT_TRUE(r["list"][2].isArray());
    EXPECT_TRUE(r["nothing"].isDict());
    EXPECT_TRUE(r["nothing"].dict().empty());
    // Only the root's own keys count; the x inside the list's dictionary is not among the eight.
    EXPECT_EQ(r.dict().size(), 8u);
}

TEST(Plist, MissingKeysAndWrongKindsGiveDefaults)
{
    std::optional<PlistValue> root = engine::Plist::parse(
        "<plist><dict><key>s</key><string>12</string><key>t</key><string>x</string></dict></plist>");
    ASSERT_TRUE(root);
    // A missing key yields a null value, and subscripting null by key or index yields null again,
    // so a chain of lookups needs no check at each step.
    EXPECT_TRUE((*root)["missing"]["deeper"][3].isNull());
    EXPECT_EQ((*root)["missing"].asInt(7), 7);
    // Text that reads as a number is converted, so "12" gives 12 rather than the default 7, while
    // "x" below falls back to the default.
    EXPECT_EQ((*root)["s"].asInt(7), 12);
    EXPECT_EQ((*root)["t"].asInt(7), 7);
    EXPECT_DOUBLE_EQ((*root)["t"].asReal(2.5), 2.5);
    // A dictionary asked for an index gives null, not its first entry.
    EXPECT_TRUE((*root)[size_t(0)].isNull());
    EXPECT_FALSE((*root)["s"].has("x"));
    EXPECT_TRUE((*root)["s"].dict().empty());
}

TEST(Plist, MalformedDocumentsAreRefused)
{
    const char* cases[] = {
        "",
        "<plist><dict><key>a</key><string>x</string></plist>", // dict never closed
        "<plist><dict><string>x</string></dict></plist>",      // value without a key
        "<plist><dict><key>a</key></dict></plist>",            // key without a value
        "<plist><string>a &bogus; b</string></plist>",         // unknown entity
        "<plist><string>a &#xZZ; b</string></plist>",          // bad character reference
        "<plist><integer>1</real></plist>",                    // mismatched close
        "<plist><colour>red</colour></plist>",                 // unknown element
        "<plist><string>x</string></plist> trailing",          // text after the root
        "<plist><!-- unterminated comment </plist>",
        "<plist><array><array><array>", // cut short
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the check
        // for a reason.
        std::string error;
        EXPECT_FALSE(engine::Plist::parse(cases[i], &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

TEST(Plist, DeepNestingIsRefusedWithoutCrashing)
{
    std::string xml;
    // The arrays are opened and never closed, so the document would be refused even without a
    // depth limit. The search for "deeply" below is what shows that the depth was the reason.
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    std::string error;
    EXPECT_FALSE(engine::Plist::parse(xml, &error));
    EXPECT_NE(error.find("deeply"), std::string::npos);
}

} // namespace
