/*
 * Feeds XML from strings, a bounded buffer and files to the parser and checks the events its
 * delegate receives. A recorder turns each callback into one line of text, so a whole document can
 * be compared with a list in a single step. Failures are checked through the return value, the
 * last error and the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/xml/SaxParser.h"

namespace fs = std::filesystem;

namespace {

// Records every event as one line, attributes as name=value in the order given.
class Recorder : public eng::SaxDelegate {
public:
    // The attributes come as one flat array of alternating names and values, closed by a null
    // pointer, hence the step of two. For example, {"v", "1", null} on item becomes "start item
    // v=1".
    void startElement(const char* name, const char** attrs) override {
        std::string e = std::string("start ") + name;
        for (const char** a = attrs; *a; a += 2) e += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(e);
    }
    void endElement(const char* name) override { events.push_back(std::string("end ") + name); }
    // The length decides how much is copied, so the text need not end in a zero byte.
    void textHandler(const char* text, int length) override {
        events.push_back("text " + std::string(text, static_cast<size_t>(length)));
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace

TEST(SaxParser, AttributesArriveInDocumentOrderWithEntitiesDecoded) {
    // The names are deliberately out of alphabetical order, so a parser that sorted them would
    // fail. The numeric references cover both forms: decimal 65 is A and hexadecimal 42 is B. A
    // self-closed element still gives an end event.
    const std::string xml =
        R"(<rule zeta="1" cond="@Time&lt;=120" alpha="a &amp; b &quot;q&quot; &#65;&#x42;" mid='it&apos;s &gt;'/>)";
    Recorder r;
    eng::SaxParser p;
    p.setDelegate(&r);
    ASSERT_TRUE(p.parse(xml)) << p.lastError();
    EXPECT_EQ(r.events, (Events{"start rule zeta=1 cond=@Time<=120 alpha=a & b \"q\" AB mid=it's >", "end rule"}));
}

TEST(SaxParser, NestedElementsWithText) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- a comment -->\n"
        "<fleet name=\"home\">\n"
        "  <ship id=\"1\">Scout &lt;mk2&gt;</ship>\n"
        "  <ship id=\"2\"><cargo>ore</cargo>tail</ship>\n"
        "  <note><![CDATA[raw <b>&amp;</b>]]></note>\n"
        "  <empty></empty>\n"
        "</fleet>\n";
    Recorder r;
    eng::SaxParser p;
    p.setDelegate(&r);
    ASSERT_TRUE(p.parse(xml)) << p.lastError();
    // The declaration, the comment and the white space between elements give no events. Text with
    // entities arrives in one piece, and CDATA keeps its "&amp;" undecoded.
    EXPECT_EQ(r.events, (Events{
                            "start fleet name=home",
                            "start ship id=1", "text Scout <mk2>", "end ship",
                            "start ship id=2", "start cargo", "text ore", "end cargo", "text tail", "end ship",
                            "start note", "text raw <b>&amp;</b>", "end note",
                            "start empty", "end empty",
                            "end fleet",
                        }));
}

TEST(SaxParser, ParsesOnlyTheGivenLength) {
    // The buffer goes on past the document; only `length` bytes belong to it.
    const std::string buffer = "<a>x</a><<<garbage";
    Recorder r;
    eng::SaxParser p;
    p.setDelegate(&r);
    // Eight bytes are exactly "<a>x</a>": three, one and four. Reading one byte more would meet
    // the stray "<" and fail.
    ASSERT_TRUE(p.parse(buffer.data(), 8)) << p.lastError();
    EXPECT_EQ(r.events, (Events{"start a", "text x", "end a"}));
}

TEST(SaxParser, MalformedXmlFailsWithItsLineAndNoEvents) {
    struct Case { std::string xml; int line; };
    // Each line is the one the error must name, counted from 1; empty input has no line and
    // reports 0.
    const Case cases[] = {
        {"<a>\n<b>\n</c>\n</a>", 2},                  // wrong close: reported at the <b> it leaves open
        {"<a>\n  <b x=\"1\" x=\"2\"/>\n</a>", 2},    // duplicate attribute
        {"<a>\n<b>text", 2},                          // never closed
        {"<a>\n\n\n<b attr=noquotes/></a>", 4},
        {"", 0},
    };
    for (const auto& c : cases) {
        Recorder r;
        eng::SaxParser p;
        p.setDelegate(&r);
        eng::LogCapture capture;
        EXPECT_FALSE(p.parse(c.xml)) << c.xml;
        EXPECT_NE(p.lastError().find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.xml << " -> " << p.lastError();
        // Several cases open a valid <a> before the mistake, so an empty list means that nothing
        // is delivered until the whole document has proved well formed.
        EXPECT_TRUE(r.events.empty()) << c.xml;
        EXPECT_TRUE(capture.containsSubstring(p.lastError())) << c.xml;
    }
}

TEST(SaxParser, ParseFileGoesThroughTheSearchPaths) {
    fs::path dir = fs::temp_directory_path() / ("vm-sax-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is parsed.
    std::ofstream(dir / "data/good.xml") << "<root><item v=\"1\"/></root>";
    std::ofstream(dir / "data/bad.xml") << "<root>\n<item>\n</root>";
    auto& files = eng::FileSystem::instance();
    // The search paths belong to a shared instance; they are put back at the end so that later
    // tests in this process find them unchanged.
    auto saved = files.searchPaths();
    files.setSearchPaths({dir.string()});

    Recorder r;
    eng::SaxParser p;
    p.setDelegate(&r);
    EXPECT_TRUE(p.parseFile("data/good.xml")) << p.lastError();
    EXPECT_EQ(r.events, (Events{"start root", "start item v=1", "end item", "end root"}));

    {
        eng::LogCapture capture;
        EXPECT_FALSE(p.parseFile("data/bad.xml"));
        EXPECT_NE(p.lastError().find((dir / "data/bad.xml").string() + ": line 2:"), std::string::npos) << p.lastError();
        EXPECT_FALSE(p.parseFile("data/missing.xml"));
        EXPECT_NE(p.lastError().find("data/missing.xml"), std::string::npos) << p.lastError();
    }

    files.setSearchPaths(saved);
    fs::remove_all(dir);
}
