#include "zent/hosting/plugins/HostActions.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "zent/hosting/runtime/AtomicFile.h"

namespace zent::hosting {
namespace {

std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::optional<std::string> ActionProblem(const HostAction& action) {
    for (const std::string* id : {&action.InputEventID, &action.OutputEventID}) {
        if (id->empty()) return "an event ID is empty";
        if (id->find_first_of("\t\r\n") != std::string::npos)
            return "an event ID holds a tab or a line break";
        // The file would keep it, but could not read it back: such a line is blank or a comment.
        if (Blank(*id)) return "an event ID is only spaces";
    }
    if (action.InputEventID.front() == '#') return "an input event ID starts with #";
    return std::nullopt;
}

bool NamesEvent(const HostAction& action, bool input, const std::string& eventId) {
    return (input ? action.InputEventID : action.OutputEventID) == eventId;
}

std::vector<HostAction> ActionsNaming(const std::vector<HostAction>& actions, bool input,
                                      const std::string& eventId) {
    std::vector<HostAction> naming;
    for (const HostAction& action : actions)
        if (NamesEvent(action, input, eventId)) naming.push_back(action);
    return naming;
}

ParsedActions ParseHostActions(const std::string& text) {
    ParsedActions parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = WithoutCarriageReturn(std::move(line));
        if (Blank(line) || line.front() == '#') continue;
        const auto tab = line.find('\t');
        HostAction action;
        if (tab != std::string::npos) {
            action.InputEventID = line.substr(0, tab);
            action.OutputEventID = line.substr(tab + 1);
        }
        if (tab == std::string::npos || ActionProblem(action)) {
            parsed.Problems.push_back("line " + std::to_string(number) +
                                      ": not two event IDs separated by one tab");
            continue;
        }
        parsed.Actions.push_back(std::move(action));
    }
    return parsed;
}

std::string FormatHostActions(const std::vector<HostAction>& actions) {
    std::string text =
        "# Host actions: when the input event on the left is raised, the host fires the output\n"
        "# event on the right. One action a line, the two event IDs separated by a tab.\n";
    for (const HostAction& action : actions)
        text += action.InputEventID + "\t" + action.OutputEventID + "\n";
    return text;
}

HostActionTable::HostActionTable(std::filesystem::path file) : m_file(std::move(file)) {}

std::vector<std::string> HostActionTable::Load() {
    RemoveLeftoverTemporaries(m_file);
    std::error_code error;
    if (!std::filesystem::exists(m_file, error)) {
        std::lock_guard lock(m_mutex);
        m_actions.clear();
        return {};
    }
    ParsedActions parsed = ParseHostActions(ReadWholeFile(m_file));
    std::lock_guard lock(m_mutex);
    m_actions = std::move(parsed.Actions);
    ++m_revision;
    return parsed.Problems;
}

std::vector<HostAction> HostActionTable::All() const {
    std::lock_guard lock(m_mutex);
    return m_actions;
}

std::vector<std::string> HostActionTable::OutputsFor(const std::string& inputEventId) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> outputs;
    for (const HostAction& action : m_actions)
        if (action.InputEventID == inputEventId) outputs.push_back(action.OutputEventID);
    return outputs;
}

void HostActionTable::Add(const HostAction& action) {
    std::lock_guard lock(m_mutex);
    std::vector<HostAction> changed = m_actions;
    changed.push_back(action);
    SaveLocked(changed);
}

bool HostActionTable::Remove(const HostAction& action) {
    std::lock_guard lock(m_mutex);
    std::vector<HostAction> changed = m_actions;
    if (std::erase(changed, action) == 0) return false;
    SaveLocked(changed);
    return true;
}

void HostActionTable::ReplaceAll(const std::vector<HostAction>& actions) {
    std::lock_guard lock(m_mutex);
    SaveLocked(actions);
}

void HostActionTable::Replace(const HostAction& before, const HostAction& after) {
    std::lock_guard lock(m_mutex);
    std::vector<HostAction> changed = m_actions;
    const auto found = std::find(changed.begin(), changed.end(), before);
    if (found == changed.end()) changed.push_back(after);
    else *found = after;
    SaveLocked(changed);
}

std::vector<HostAction> HostActionTable::RemoveNaming(bool input, const std::string& eventId) {
    std::lock_guard lock(m_mutex);
    std::vector<HostAction> kept;
    std::vector<HostAction> removed;
    for (const HostAction& action : m_actions)
        (NamesEvent(action, input, eventId) ? removed : kept).push_back(action);
    if (!removed.empty()) SaveLocked(kept);
    return removed;
}

void HostActionTable::SaveLocked(const std::vector<HostAction>& actions) {
    for (const HostAction& action : actions)
        if (auto problem = ActionProblem(action)) throw std::runtime_error(*problem);
    WriteFileAtomically(m_file, FormatHostActions(actions));
    m_actions = actions;
    ++m_revision;
}

}  // namespace zent::hosting
