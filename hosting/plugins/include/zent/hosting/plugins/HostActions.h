// The host's own actions: "when input event X is raised, fire output event Y", so that a key
// on one remote sends another infrared command. Kept in DIR/hostactions.txt, one action a
// line, the two event IDs separated by a tab; lines starting with '#' are remarks.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zent::hosting {

inline constexpr const char* kHostActionsFileName = "hostactions.txt";

struct HostAction {
    std::string InputEventID;
    std::string OutputEventID;
    bool operator==(const HostAction&) const = default;
};

// Why an action cannot be kept: empty, only spaces, holding a tab or a line break (the file's
// own separators), or an input event ID starting with # (the file would read it as a
// comment). nullopt when it is fine.
std::optional<std::string> ActionProblem(const HostAction& action);

// Whether the action names the event on that side: its input event when input is true, else
// its output event.
bool NamesEvent(const HostAction& action, bool input, const std::string& eventId);
std::vector<HostAction> ActionsNaming(const std::vector<HostAction>& actions, bool input,
                                      const std::string& eventId);

struct ParsedActions {
    std::vector<HostAction> Actions;
    std::vector<std::string> Problems;  // "line N: ..." for each line that was not an action
};

ParsedActions ParseHostActions(const std::string& text);
std::string FormatHostActions(const std::vector<HostAction>& actions);

// The table as the host uses it: read from its file at start, saved whole after each change.
// Thread-safe (the window edits it, the web routes and the input events read it).
class HostActionTable {
public:
    explicit HostActionTable(std::filesystem::path file);

    const std::filesystem::path& File() const { return m_file; }

    // Reads the file (after removing the temporary files an interrupted save left); a missing
    // file is an empty table. Returns the problems of lines that
    // were not actions (they are kept out of the table, and the file is not rewritten until
    // the table changes). Throws std::runtime_error when the file cannot be read.
    std::vector<std::string> Load();

    std::vector<HostAction> All() const;
    // The output events to fire for an input event, in table order.
    std::vector<std::string> OutputsFor(const std::string& inputEventId) const;

    // Each change is saved at once; on a failure (bad action, file not writable) the table
    // and the file stay as they were and std::runtime_error tells why.
    void Add(const HostAction& action);
    // Removes every action equal to this one; false when there was none.
    bool Remove(const HostAction& action);
    void ReplaceAll(const std::vector<HostAction>& actions);
    // The first action equal to before becomes after, in its place; Add when there is none.
    void Replace(const HostAction& before, const HostAction& after);
    // Removes every action that names the event on that side (the input event when input is
    // true, else the output event) and returns them; nothing is written when there are none.
    std::vector<HostAction> RemoveNaming(bool input, const std::string& eventId);
    // Counts the changes, so that a view can tell that someone else changed the table.
    std::uint64_t Revision() const { return m_revision.load(); }

private:
    void SaveLocked(const std::vector<HostAction>& actions);

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::vector<HostAction> m_actions;
    std::atomic<std::uint64_t> m_revision{0};
};

}  // namespace zent::hosting
