// The web remote page through the host's interface: whole pages against fixture files (CR LF
// and all), the send state shared between requests, escaping of names from the file, and
// malformed posts.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "OutputFixture.h"
#include "zent/output/WebRemotePage.h"

namespace zent::output::testing {
namespace {

// Sends page requests through the plug-in's get and post calls and checks the returned HTML, the
// simulated driver's transmissions and the errors the host received. Whole pages are compared byte
// for byte with fixture files, which are opened in binary mode so that CR LF survives. The helpers
// preset the output text to "stale", so a call that leaves it untouched cannot pass for one that
// filled or cleared it. Requests on one control share its engine, whose protocol, command and
// status carry over, so the order of requests within a test matters.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ZENT_PAGE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WebRemote : public OutputControl {
protected:
    std::string Get() {
        std::string html = "stale";
        EXPECT_EQ(Plugin().OutputGetHTMLPage(html, {}, 0, 800, 600), 1);
        return html;
    }
    std::string Post(const std::string& form) {
        host::WebRequest request;
        request.Method = "POST";
        request.FormText = form;
        std::string html = "stale";
        EXPECT_EQ(Plugin().OutputPostHTMLPage(html, request, 0, 800, 600), 1) << form;
        return html;
    }
    // Hands back the raw result instead of expecting 1 as Post does, so that refused posts can be
    // tested too.
    std::int32_t PostResult(const std::string& form, std::string& html) {
        host::WebRequest request;
        request.FormText = form;
        html = "stale";
        return Plugin().OutputPostHTMLPage(html, request, 0, 0, 0);
    }
};

TEST_F(WebRemote, FirstPageListsTheSonyCommandsWithoutAStatus) {
    EXPECT_EQ(Get(), Fixture("first-get.html"));
    EXPECT_TRUE(driver.Transmissions().empty());
}

// The posted CmdList names a command, but without SendCmd it is not sent.
TEST_F(WebRemote, LoadListsThePostedProtocolsCommands) {
    Get();
    EXPECT_EQ(Post("ProtList=NEC&LoadList=Load&CmdList=Power"), Fixture("load-nec.html"));
    EXPECT_TRUE(driver.Transmissions().empty());
}

TEST_F(WebRemote, SendTransmitsThePostedCommand) {
    Get();
    EXPECT_EQ(Post("ProtList=SONY&CmdList=Power&SendCmd=Send"), Fixture("send-sony-power.html"));
    ASSERT_EQ(driver.Transmissions().size(), 1u);
    EXPECT_TRUE(driver.ZonboBytesSent().empty());
}

TEST_F(WebRemote, ZonboPageOffersTheZonesAndSendSelectsThePostedOne) {
    Start(fixture::Config({.zonbo = "1"}));
    EXPECT_EQ(Post("ProtList=NEC&CmdList=Vol-&SendCmd=Send&ZoneList=4"),
              Fixture("zonbo-send-nec.html"));
    // The zone goes out as one byte apart from the infrared command, so the two logs are checked
    // separately.
    EXPECT_EQ(driver.ZonboBytesSent(), std::vector<std::uint8_t>{107});
    EXPECT_EQ(driver.Transmissions().size(), 1u);
}

TEST_F(WebRemote, SendWithoutZoneKeepsTheZoneAsItWas) {
    // SetUp builds no control, so this call must come first or the pointer on the next line would
    // be null.
    Plugin();
    control->Engine().CurrentZone = 6;
    Post("ProtList=SONY&CmdList=Mute&SendCmd=Send");
    EXPECT_EQ(control->Engine().CurrentZone, 6);
    EXPECT_EQ(driver.Transmissions().size(), 1u);  // no Zonbo interface: no zone selected
}

// The load leaves NEC as the engine's protocol and the next Get marks it as selected. Get
// nevertheless lists the SONY commands: Power appears and Vol+ does not.
TEST_F(WebRemote, AFreshGetAfterALoadKeepsTheProtocolAndListsSony) {
    Post("ProtList=NEC&LoadList=Load&CmdList=x");
    const std::string page = Get();
    EXPECT_NE(page.find("<option value=\"NEC\"  selected>NEC</option>\r\n"), std::string::npos);
    EXPECT_NE(page.find("<option value=\"Power\" >Power</option>\r\n"), std::string::npos);
    EXPECT_EQ(page.find("Vol+"), std::string::npos);
    EXPECT_EQ(page.find("Last operation status"), std::string::npos);
    EXPECT_NE(page.find("<body bgcolor=\"#FFFFFF\">"), std::string::npos);
}

TEST_F(WebRemote, AFiredEventChangesWhatThePageShows) {
    // The row must be in the database before OutputInitialise, which loads the stored events that
    // a fire looks up.
    StoreRow({"E1", "x", "", "NEC&Vol-", true, 0});
    Plugin().OutputInitialise(nullptr);
    host::HalvaneEvent event;
    event.EventID = "E1";
    Plugin().OutputFireOutputActions(event);
    // The success line on this page stems from the fire above, since the post itself sends
    // nothing.
    const std::string page = Post("ProtList=NEC&CmdList=Vol-&Other=1");  // neither Load nor Send
    EXPECT_NE(page.find("<option value=\"Vol-\"  selected>Vol-</option>"), std::string::npos);
    EXPECT_NE(page.find("Command sent successfully!"), std::string::npos);
}

TEST_F(WebRemote, MissingConfigurationGivesTheMissingLineInBothLists) {
    std::filesystem::remove(folder.ConfigPath());
    // Start without an argument rebuilds the control only; the variant that takes a configuration
    // would write the file again.
    Start();
    const std::string page = Get();
    const std::string missing = "<option value=\"Missing Conf. File\" \r\n";
    const auto first = page.find(missing);
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first hit, so one list's line cannot be counted
    // for both.
    EXPECT_NE(page.find(missing, first + 1), std::string::npos);
}

TEST_F(WebRemote, TemplateCommandIsListed) {
    const std::string page = Post("ProtList=Template&LoadList=Load&");
    EXPECT_NE(page.find("<select name=CmdList size=\"1\" single >\r\n"
                        "<option value=\"EMPTY\" >EMPTY</option>\r\n\r\n</select>"),
              std::string::npos);
}

TEST_F(WebRemote, NamesFromTheFileAreEscaped) {
    Start(fixture::GeneralSection({}) +
          fixture::ProtocolSection("<u>\"x'&y", "G101010010000,<script>alert(1)</script>\r\n") +
          fixture::ProtocolSection("Template", "G10,EMPTY\r\n") + "[END]\r\n");
    // A posted value ends at the next '&', so the protocol arrives cut short as <u>"x' and does
    // not equal the stored name.
    const std::string page = Post("ProtList=<u>\"x'&y&LoadList=Load&");
    EXPECT_EQ(page.find("<u>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    const std::string loaded = Post("ProtList=%3Cu%3E&LoadList=Load&");
    EXPECT_NE(loaded.find("<option value=\"&lt;u&gt;&quot;x&#39;&amp;y\" >"
                          "&lt;u&gt;&quot;x&#39;&amp;y</option>\r\n"),
              std::string::npos);
    Plugin();
    // Setting the engine directly tests the selected mark without passing the name's '&' through a
    // post.
    control->Engine().CurrentProtocol = "<u>\"x'&y";
    const std::string listed = Get();
    EXPECT_NE(listed.find("<option value=\"&lt;u&gt;&quot;x&#39;&amp;y\"  selected>"),
              std::string::npos);
    // The empty last argument matches no command here, so the option is written without the
    // selected mark.
    const std::string commands = CommandOptions(control->Engine(), "<u>\"x'&y", "");
    EXPECT_EQ(commands, "<option value=\"&lt;script&gt;alert(1)&lt;/script&gt;\" >"
                        "&lt;script&gt;alert(1)&lt;/script&gt;</option>\r\n");
}

TEST_F(WebRemote, PostedValuesNeverReachThePage) {
    // Neither name is stored, yet Post still expects 1: unknown names give an ordinary page, not
    // an error.
    const std::string page = Post("ProtList=<img src=x onerror=alert(1)>&CmdList=<i>&SendCmd=Send");
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
}

TEST_F(WebRemote, MalformedPostsAreErrorsAndChangeNothing) {
    // Builds the control, so that the engine's protocol can be read before the bad posts.
    Get();
    const std::string before = control->Engine().CurrentProtocol;
    // A ZoneList value at the very end is accepted in the Zonbo test with 4, so the last entry is
    // refused for its number and not for its position.
    const char* posts[] = {
        "",
        "LoadList=Load&CmdList=Power",               // no protlist=
        "ProtList=NEC",                              // value not followed by '&'
        "ProtList=SONY&SendCmd=Send",                // Send without cmdlist=
        "ProtList=SONY&SendCmd=Send&CmdList=Power",  // cmdlist= value at the end
        "ProtList=SONY&CmdList=Power&SendCmd=Send&ZoneList=99999",
    };
    // Counts the posts so far; each must add exactly one error to the host's list.
    int n = 0;
    for (const char* post : posts) {
        std::string html;
        EXPECT_EQ(PostResult(post, html), 0) << post;
        EXPECT_EQ(html, "") << post;
        ++n;
        ASSERT_EQ(sink.errors.size(), static_cast<std::size_t>(n)) << post;
        EXPECT_EQ(sink.errors.back().Procedure, "OutputPostHTMLPage");
        EXPECT_EQ(sink.errors.back().ModuleName, "OutputZent.Zent");
        EXPECT_FALSE(sink.stopping.back());
        EXPECT_EQ(Plugin().OutputErrorDetails()->Procedure, "OutputPostHTMLPage");
        EXPECT_EQ(control->Engine().CurrentProtocol, before) << post;
    }
    EXPECT_TRUE(driver.Transmissions().empty());
}

TEST_F(WebRemote, AnyPostedTextGivesAPageOrTheError) {
    // The fixed seed repeats the same posts on each run, so a reported round number can be
    // replayed.
    std::mt19937 random(17);
    const std::string pieces[] = {"protlist=", "ProtList=SONY", "&", "cmdlist=", "Power",
                                  "sendcmd=send", "loadlist=load", "ZoneList=", "-7", "\0",
                                  "\xff", "%26", "=", "[", "\r\n"};
    for (int round = 0; round < 400; ++round) {
        std::string post;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) post += pieces[random() % std::size(pieces)];
        // Rounds 0, 50 and so on up to 350 get this tail, eight of the 400.
        if (round % 50 == 0) post += std::string(70000, 'x') + "&";  // longer than 16-bit
        std::string html;
        const std::int32_t result = PostResult(post, html);
        ASSERT_TRUE(result == 1 || result == 0) << round;
        if (result == 1) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(html.rfind("<HTML><form method=post>\r\n", 0), 0u) << round;
        } else {
            EXPECT_EQ(html, "") << round;
            EXPECT_EQ(sink.errors.back().Procedure, "OutputPostHTMLPage");
        }
    }
}

TEST(ZoneOptions, NineZonesTheCurrentOneFirstInItsLine) {
    // The first two lines have 31 characters each, CR LF included, and the selected one has 9
    // more, so 31 + 31 + 40 gives 102.
    EXPECT_EQ(ZoneOptions(2).substr(0, 102),
              "<option value=\"0\" >0</option>\r\n<option value=\"1\" >1</option>\r\n"
              "<option selected value=\"2\" >2</option>\r\n");
    // The nine zones run from 0 to 8, so 9 matches none and no line is marked.
    EXPECT_EQ(ZoneOptions(9).find("selected"), std::string::npos);
}

}  // namespace
}  // namespace zent::output::testing
