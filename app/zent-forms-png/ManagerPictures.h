// Pictures of the remote manager's window: after a recording of each signal given (full size
// and compact), and the message a broken configuration gives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/UiHost.h"

namespace zent::forms_png {

struct RecordedSignal {
    std::string Name;                   // the pictures' file names start with it
    std::filesystem::path PulseSpaceFile;
};

// Opens the window on engine and, for each signal, presses Record, lets the simulated remote
// send it, and writes <name>-full.png and <name>-compact.png into out. False when a signal
// cannot be read or a picture not written.
bool RenderRecordings(ui::UiHost& host, engine::ZentMod& engine, sim::SimKavrin& driver,
                      const std::vector<RecordedSignal>& recordings, const std::filesystem::path& out);

// Opens the window on a configuration without [General] and writes the message it shows.
bool RenderConfigurationError(ui::UiHost& host, sim::SimKavrin& driver,
                              const std::filesystem::path& scratch, const std::filesystem::path& png);

// Opens the window on engine and, from its File menu, the protocol editor for a new protocol
// and for an edit of the selected one; writes Form1-new-protocol.png and
// Form1-edit-protocol.png into out. Then test-sends the first command of the selected
// protocol and writes Form1-sent.png. False unless every picture was written and the window
// came back after the dialog.
bool RenderProtocolEditorFromWindow(ui::UiHost& host, engine::ZentMod& engine,
                                    const std::filesystem::path& out);

}  // namespace zent::forms_png
