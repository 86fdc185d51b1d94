// A plan's buttons one by one: those that cannot be stored are left out with their reason,
// and what is left is written unless nothing is, or the import asked for all or nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zent/formats/SectionPlan.h"

namespace zent::formats {

// What a remote with buttons that cannot be stored becomes.
enum class FailedButtons {
    LeaveOut,      // written with the buttons that can be, the others listed
    RefuseRemote,  // not written at all (--strict)
};

// Why a command cannot be stored, or nothing when it can.
using CommandCheck = std::function<std::optional<std::string>(const ImportedCommand&)>;

// Moves every command the check finds a reason against from plan.Commands to plan.LeftOut.
void LeaveOut(SectionPlan& plan, const CommandCheck& check);

// Commands named alike in any letter case: the configuration finds names so, and would only
// ever reach the first; the later ones are left out.
void LeaveOutRepeatedNames(SectionPlan& plan);

// Commands of one code are all kept (each is sent by its name), and noted: a received code
// finds the first of them.
void NoteSharedCodes(SectionPlan& plan);

// Why the plan is not to be written: no command is left, or under RefuseRemote one is left
// out. Empty when it is to be written. Without the plan's Source.
std::string PlanRefusal(const SectionPlan& plan, FailedButtons rule);

// The plan, or its refusal with its Source.
PlanResult Checked(SectionPlan plan, FailedButtons rule);

}  // namespace zent::formats
