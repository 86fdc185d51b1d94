/*
 * Writes import plans into the configuration text of a ZentMod, one after another, and tells for
 * each whether it was written, under which section, and what was refused or left out. A plan
 * becomes a section of its own or adds its commands to a section of its family's kind. Both ways
 * settle name clashes first, then look for codes already stored, then add the commands. A plan is
 * all or nothing in the text: a refusal or a ZentError brings back the text from before it, while
 * earlier plans stay.
 */
#include "zent/formats/CodeImport.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentError.h"

namespace zent::formats {
namespace {

constexpr const char* kPlaceholder = "EMPTY";
constexpr std::size_t kLongestProtocolName = 12;
constexpr int kMostRenames = 99;

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return engine::SameText(n, name); });
}

// NAME-2, NAME-3, ... cut so the whole stays within limit characters.
std::string Renamed(const std::string& name, int n, std::size_t limit) {
    const std::string suffix = "-" + std::to_string(n);
    // The suffix counts against the limit and the name gives way: with a limit of 12,
    // "LIVINGROOMTV" becomes "LIVINGROOM-2" and, at n = 10, "LIVINGROO-10". The limit must be no
    // shorter than the suffix, or the unsigned subtraction wraps.
    return name.substr(0, std::min(name.size(), limit - suffix.size())) + suffix;
}

// The section's text: from its header to the next section.
std::string SectionText(const std::string& config, const std::string& name) {
    const engine::Position past = engine::FindAfter("[" + name + "]", config, 1);
    if (past == 0) return {};
    // Positions count from 1, and past is the one after the "]". For [NEC] at offset 10 past is
    // 16, and 16 - 1 - 3 - 2 gives 10 again.
    const std::size_t start = static_cast<std::size_t>(past) - 1 - name.size() - 2;
    const engine::Position end = engine::SectionEnd(config, past);
    return config.substr(start, end == 0 ? std::string::npos : static_cast<std::size_t>(end) - 1 - start);
}

// The configuration's limit passed: by how much of the plan.
std::string OverflowRefusal(const SectionPlan& plan, std::size_t added) {
    const std::string limit = "the configuration would pass 32 767 characters";
    if (!plan.OwnSection) return limit;
    return limit + " with this remote: " + std::to_string(added) + " of its " + std::to_string(plan.Commands.size()) +
           " buttons fit; the remote is not written";
}

class Applier {
public:
    Applier(engine::ZentMod& mod, ClashRule rule, FailedButtons buttons) : m_mod(mod), m_rule(rule), m_buttons(buttons) {}

    // Works on a copy of the plan, since leaving buttons out changes it, but edits the text in
    // place. The steps may therefore return a refusal half-way, after a deletion for example, and
    // rely on the restore here.
    PlanOutcome Apply(const SectionPlan& given) {
        SectionPlan plan = given;
        PlanOutcome out{plan.Source, false, {}, plan.Section.Name, plan.Decisions, {}, {}};
        const std::string before = m_mod.ConfigText;
        const std::int16_t kind = m_mod.GenericKind;
        m_added = 0;
        try {
            const std::string refusal = plan.OwnSection ? OwnSection(plan, out) : IntoFamily(plan, out);
            if (refusal.empty()) {
                out.Written = true;
                out.SectionText = SectionText(m_mod.ConfigText, out.SectionName);
            } else {
                out.Refusal = plan.Source + ": " + refusal;
            }
        } catch (const engine::ZentError& e) {
            out.Refusal = plan.Source + ": " + (e.Number == engine::kErrOverflow ? OverflowRefusal(plan, m_added) : e.Description);
        }
        out.LeftOut = plan.LeftOut;
        if (!out.Written) m_mod.ConfigText = before;
        m_mod.GenericKind = kind;
        return out;
    }

private:
    // The stored command the decoder would find for this code, or nothing.
    std::optional<std::string> StoredAs(const ImportedCommand& c) const {
        const auto stored = engine::CommandNamedByCode(m_mod.ConfigText, "G" + c.Bits);
        if (!stored) return std::nullopt;
        return "this command exist as " + *stored;
    }

    // One command at a time, so that an overflow tells how many fit; the placeholder goes
    // once a real command is there.
    void AddCommands(const std::string& section, const std::vector<ImportedCommand>& commands) {
        for (const ImportedCommand& c : commands) {
            if (!m_mod.AddCommandLine(section, "G" + c.Bits, c.Name))
                throw engine::ZentError(engine::kErrBadFileFormat, "the section [" + section + "] cannot take commands");
            // Counted once the line is in, so an add that overflows is not included: when the
            // third of five throws, m_added is 2 and the refusal says that 2 of 5 fit.
            if (m_added++ == 0) DeletePlaceholder(section);
        }
    }

    void DeletePlaceholder(const std::string& section) {
        m_mod.CurrentProtocol = section;
        m_mod.CurrentCommand = kPlaceholder;
        // The code is compared too, so a real command that happens to be named EMPTY stays unless
        // its code is G10.
        if (engine::StoredCodeOf(m_mod.ConfigText, section, kPlaceholder) == "G10") m_mod.DeleteCommand();
    }

    std::string OwnSection(SectionPlan& plan, PlanOutcome& out) {
        std::string name = plan.Section.Name;
        const std::vector<std::string> existing = m_mod.ListProtocols();
        if (Contains(existing, name)) {
            if (m_rule == ClashRule::Refuse) return "The new protocol name is in use: [" + name + "] (give --rename or --replace)";
            if (m_rule == ClashRule::Replace) {
                // Deleted before the code check below: otherwise the old section's own codes would
                // count as stored, and the buttons would be left out of their replacement.
                if (!m_mod.DeleteProtocolSection(name)) return "[" + name + "] cannot be replaced";
                out.Decisions.push_back("[" + name + "] replaced");
            } else {
                name = FreeName(name, existing);
                out.Decisions.push_back("renamed to [" + name + "]");
            }
        }
        // The list is read again, because existing may still hold the section just deleted.
        if (const auto problem = ProtocolNameProblem(name, m_mod.ListProtocols())) return *problem + ": \"" + name + "\"";
        // Whatever made the plan, a section never gets one name twice.
        LeaveOutRepeatedNames(plan);
        // The plan's own commands are not in the text yet, so two buttons of one code both pass;
        // what counts is a code stored before this plan.
        LeaveOut(plan, [this](const ImportedCommand& c) { return StoredAs(c); });
        if (const std::string refusal = PlanRefusal(plan, m_buttons); !refusal.empty()) return refusal;
        engine::ProtocolDefinition def = plan.Section;
        def.Name = name;
        if (!m_mod.AddProtocolSection(def)) return "the configuration has no [Template] section to add before";
        AddCommands(name, plan.Commands);
        out.SectionName = name;
        return {};
    }

    std::string FreeName(const std::string& name, const std::vector<std::string>& taken) const {
        for (int n = 2; n <= kMostRenames; ++n) {
            const std::string candidate = Renamed(name, n, kLongestProtocolName);
            if (!Contains(taken, candidate)) return candidate;
        }
        return name;
    }

    // The first section of the family's kind, or a new one from the kind's defaults.
    std::string FamilySection(const SectionPlan& plan, PlanOutcome& out) {
        const std::vector<std::string> existing = m_mod.ListProtocols();
        for (const std::string& name : existing) {
            if (engine::SameText(name, "Template")) continue;
            engine::ProtocolDefinition def;
            if (m_mod.ReadProtocolDefinition(name, def) != 0 && def.Gproto == plan.Section.Gproto) return name;
        }
        engine::ProtocolDefinition def = plan.Section;
        // Reached when no section of this kind was found, though the default name can still be
        // taken by a section of another kind.
        if (Contains(existing, def.Name)) def.Name = FreeName(def.Name, existing);
        if (!m_mod.AddProtocolSection(def)) return {};
        out.Decisions.push_back("new section [" + def.Name + "] from the " + plan.Section.Name + " defaults");
        return def.Name;
    }

    // Settles all names before it adds a command and, unlike OwnSection, leaves no button out: one
    // stored code refuses the whole plan.
    std::string IntoFamily(const SectionPlan& plan, PlanOutcome& out) {
        const std::string section = FamilySection(plan, out);
        if (section.empty()) return "the configuration has no [Template] section to add before";
        out.SectionName = section;
        std::vector<ImportedCommand> commands = plan.Commands;
        for (ImportedCommand& c : commands) {
            const std::vector<std::string> names = engine::ListCommands(m_mod.ConfigText, section);
            if (!Contains(names, c.Name)) continue;
            if (m_rule == ClashRule::Refuse)
                return "This command name is in use for the current protocol: " + section + "&" + c.Name +
                       " (give --rename or --replace)";
            if (m_rule == ClashRule::Replace) {
                m_mod.CurrentProtocol = section;
                m_mod.CurrentCommand = c.Name;
                m_mod.DeleteCommand();
                out.Decisions.push_back(section + "&" + c.Name + " replaced");
            } else {
                std::string renamed = c.Name;
                // With POWER and POWER-2 stored, POWER is found at n = 2 and POWER-2 at n = 3, and
                // POWER-3 is kept.
                for (int n = 2; n <= kMostRenames && Contains(names, renamed); ++n) renamed = c.Name + "-" + std::to_string(n);
                out.Decisions.push_back(section + "&" + c.Name + " stored as " + renamed);
                c.Name = renamed;
            }
        }
        // Checked after the replacements, so a command imported again with its old code is not
        // stopped by the copy it replaces.
        for (const ImportedCommand& c : commands)
            if (const auto stored = StoredAs(c)) return "\"" + c.Name + "\": " + *stored;
        AddCommands(section, commands);
        return {};
    }

    engine::ZentMod& m_mod;
    ClashRule m_rule;
    FailedButtons m_buttons;
    std::size_t m_added = 0;  // commands of the plan being applied in the text so far
};

}  // namespace

// One Applier goes through the plans in order, so a later plan can clash with names and codes an
// earlier one wrote; a refused plan does not stop the rest.
std::vector<PlanOutcome> ApplyPlans(engine::ZentMod& mod, const std::vector<SectionPlan>& plans, ClashRule rule,
                                    FailedButtons buttons) {
    Applier applier(mod, rule, buttons);
    std::vector<PlanOutcome> outcomes;
    for (const SectionPlan& plan : plans) outcomes.push_back(applier.Apply(plan));
    return outcomes;
}

}  // namespace zent::formats
