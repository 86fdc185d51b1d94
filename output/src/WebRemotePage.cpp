/*
 * Builds the remote's HTML page from the engine's state and applies posted forms to that state. A
 * post is searched as raw text for its fields, its values are put into the engine's current
 * protocol, command and zone, and a send or a load then sets the last status. The page is written
 * from the engine afterwards, so it shows the new selection. Nothing is kept here between
 * requests; the engine holds it all.
 */
#include "zent/output/WebRemotePage.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "zent/engine/ConfigText.h"
#include "zent/engine/SendStatus.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentMod.h"
#include "zent/host/HtmlText.h"

namespace zent::output {

using host::HtmlEscaped;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr const char* kFirstPageProtocol = "SONY";
constexpr std::int16_t kLastZoneOption = 8;

bool HasGeneralSection(const engine::ZentMod& engine) {
    // FindAfter gives 0 when the text is not found, and the search begins at position 1, the first
    // character.
    return engine::FindAfter("[General]", engine.ConfigText, 1) != 0;
}

std::string MissingConfigurationLine() {
    return std::string("<option value=\"Missing Conf. File\" ") + std::string(kCrLf);
}

// Case-insensitive search from the start of the posted text: the index just past the
// needle, or npos. Any length of text is searched.
std::size_t IndexAfter(std::string_view text, std::string_view needle) {
    // Ignoring case lets "protlist=" match the form's own "ProtList". The casts are needed because
    // tolower is undefined for negative char values, which bytes above 127 can be.
    const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) {
                                    return std::tolower(static_cast<unsigned char>(a)) ==
                                           std::tolower(static_cast<unsigned char>(b));
                                });
    if (at == text.end()) return std::string_view::npos;
    return static_cast<std::size_t>(at - text.begin()) + needle.size();
}

bool Contains(std::string_view text, std::string_view needle) {
    return IndexAfter(text, needle) != std::string_view::npos;
}

// The value of a field: from just after its "name=" up to the next '&', which must follow.
std::string FieldValue(std::string_view text, std::string_view field) {
    // For "ProtList=SONY&CmdList=Power&SendCmd=Send" and "cmdlist=", the value starts at index 22,
    // the next '&' is at 27, and "Power" is returned.
    const std::size_t from = IndexAfter(text, field);
    if (from == std::string_view::npos)
        throw PostError(engine::kErrInvalidArgument,
                        "The posted form has no " + std::string(field) + " field");
    const std::size_t end = text.find('&', from);
    if (end == std::string_view::npos)
        throw PostError(engine::kErrInvalidArgument,
                        "The posted " + std::string(field) + " value is not followed by '&'");
    return std::string(text.substr(from, end - from));
}

// The leading number after "ZoneList=" up to the end of the text, when the post has one.
std::optional<std::int16_t> PostedZone(std::string_view text) {
    // No '&' is required here, unlike in FieldValue, because the zone list is the last control of
    // the form and so ends the post. Without the field the result is empty and the caller keeps
    // the current zone.
    const std::size_t from = IndexAfter(text, "ZoneList=");
    if (from == std::string_view::npos) return std::nullopt;
    const std::optional<std::int64_t> zone = engine::LeadingNumber(text.substr(from));
    // Checked while still 64 bits wide: 70000 is refused here, where the cast below would turn it
    // into another number.
    if (!zone || *zone < std::numeric_limits<std::int16_t>::min() ||
        *zone > std::numeric_limits<std::int16_t>::max())
        throw PostError(engine::kErrOverflow, "The posted zone is not a zone number");
    return static_cast<std::int16_t>(*zone);
}

// commandProtocol is separate from the engine's current protocol because the first page may select
// one protocol and list the commands of another. A null status leaves the status line out.
std::string Page(const engine::ZentMod& engine, const std::string& commandProtocol,
                 const std::string* status) {
    std::string page;
    const auto line = [&page](std::string_view fragment) {
        page += fragment;
        page += kCrLf;
    };
    // The order of the controls matters, since browsers post fields in page order with the pressed
    // button among them. ProtList is followed by another field, and on a Send CmdList is followed
    // by SendCmd, which gives FieldValue the '&' it needs.
    page += "<HTML>";
    line("<form method=post>");
    line("<p align=\"center\">");
    line("<font face=\"Verdana\"><b><font size=\"2\">Protocol List</font></b></font>");
    line("<select name=ProtList size=\"1\" single >");
    line(ProtocolOptions(engine, engine.CurrentProtocol));
    line("</select>");
    line("<input name=\"LoadList\" type=\"submit\" id=\"btn_load\" value=\"Load\"></p>");
    line("<p align=\"center\">");
    line("<font face=\"Verdana\"><b><font size=\"2\">Command List </font></b> </font>");
    line("<select name=CmdList size=\"1\" single >");
    line(CommandOptions(engine, commandProtocol, engine.CurrentCommand));
    line("</select>");
    line("<input name=\"SendCmd\" type=\"submit\" id=\"btn_send\" value=\"Send\"></p>");
    // With Zonbo off the form has no zone list, so its posts carry no zone.
    if (engine.Settings.ZonboEnabled != 0) {
        line("<p align=\"center\">");
        line("<font face=\"Verdana\"><b><font size=\"2\">Zone </font></b> </font>");
        line("<select name=ZoneList size=\"1\" single >");
        line(ZoneOptions(engine.CurrentZone));
        line("</select>");
    }
    line("</form>");
    if (status != nullptr) line(*status);
    line("<body bgcolor=\"" + HtmlEscaped(engine.LastStatusColour) + "\">");
    line("</BODY>");
    line("</HTML>");
    return page;
}

}  // namespace

PostError::~PostError() = default;

std::string OptionLine(const std::string& name, bool selected) {
    // Escaped once for both places: the name stands inside a quoted attribute and again as visible
    // text.
    const std::string shown = HtmlEscaped(name);
    return "<option value=\"" + shown + (selected ? "\"  selected>" : "\" >") + shown +
           "</option>" + std::string(kCrLf);
}

std::string ProtocolOptions(const engine::ZentMod& engine, const std::string& selected) {
    if (!HasGeneralSection(engine)) return MissingConfigurationLine();
    std::string lines;
    // The match is exact, case included. When no name equals selected, no option is marked.
    for (const std::string& name : engine.ListProtocols()) lines += OptionLine(name, name == selected);
    return lines;
}

std::string CommandOptions(const engine::ZentMod& engine, const std::string& protocol,
                           const std::string& selected) {
    if (!HasGeneralSection(engine)) return MissingConfigurationLine();
    std::string lines;
    for (const std::string& name : engine::ListCommands(engine.ConfigText, protocol))
        lines += OptionLine(name, name == selected);
    return lines;
}

std::string ZoneOptions(std::int16_t currentZone) {
    std::string lines;
    // A current zone outside 0 to 8 marks none of the nine options.
    for (std::int16_t zone = 0; zone <= kLastZoneOption; ++zone) {
        const std::string z = std::to_string(zone);
        lines += (zone == currentZone ? "<option selected value=\"" : "<option value=\"") + z +
                 "\" >" + z + "</option>" + std::string(kCrLf);
    }
    return lines;
}

std::string GetRemotePage(engine::ZentMod& engine) {
    // This changes the engine, not just the page: the default stays the current protocol for later
    // requests.
    if (engine.CurrentProtocol.empty()) engine.CurrentProtocol = kFirstPageProtocol;
    return Page(engine, kFirstPageProtocol, nullptr);
}

std::string PostRemotePage(engine::ZentMod& engine, std::string_view formText) {
    // Everything is read before anything changes, so a malformed post leaves the state.
    const std::string protocol = FieldValue(formText, "protlist=");
    // Looked up before the command and zone, because a post without Send needs neither of them to
    // be valid.
    const bool send = Contains(formText, "sendcmd=send");
    std::string command;
    std::optional<std::int16_t> zone;
    if (send) {
        command = FieldValue(formText, "cmdlist=");
        zone = PostedZone(formText);
    }
    // Set for every well-formed post, whichever button was pressed. From here on the engine's
    // state changes, so checks that can refuse the post belong above.
    engine.CurrentProtocol = protocol;
    if (send) {
        engine.CurrentCommand = command;
        if (zone) engine.CurrentZone = *zone;
        // SendCommand works from the current values, so it must follow the assignments above. Its
        // line is kept in LastStatus, which the page below prints.
        engine.LastStatus = engine.SendCommand();
    } else if (Contains(formText, "loadlist=load")) {
        engine.LastStatus = engine.StatusLine(engine::kListLoaded);
    }
    // The protocol just posted supplies the command list. A post with neither button shows the
    // status left by an earlier request.
    return Page(engine, engine.CurrentProtocol, &engine.LastStatus);
}

}  // namespace zent::output
