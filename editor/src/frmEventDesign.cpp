// The editor's design: captions, tool tips and places, in twips. Frames hold their
// controls, whose places are relative to the frame.
#include "zent/editor/frmEvent.h"
#include "zent/engine/ZentMod.h"

namespace zent::editor {
namespace {

// Takes controls of differing types in one call; the comma fold runs SetParent on each, left to
// right.
template <class... Controls>
void PlaceIn(ui::Frame& frame, Controls&... controls) {
    (controls.SetParent(frame), ...);
}

}  // namespace

const char* frmEvent::PictureFile(EditorFlavour flavour) {
    return flavour == EditorFlavour::Output ? "outzent-panel.png" : "inzent-panel.png";
}

// Runs from the constructor body, when the flavour, the engine reference and the controls it uses
// are already initialised.
void frmEvent::LayOut() {
    SetCaption("Event");
    Move(0, 0, 6600, 4440);

    Frame1.SetCaption("Event Details");
    Frame1.Move(120, 120, 4800, 1815);
    PlaceIn(Frame1, Label1, EventName, Label2, EventDescription, EvtEnable);
    Label1.SetCaption("Event name:");
    Label1.Move(165, 375, 1815, 255);
    EventName.SetToolTipText("Enter a friendly name for the event");
    EventName.Move(2040, 330, 2595, 315);
    Label2.SetCaption("Event Description:");
    Label2.Move(165, 825, 1815, 255);
    EventDescription.SetToolTipText("Enter a short description of the event");
    EventDescription.Move(2040, 780, 2595, 315);
    EvtEnable.SetCaption("Enabled");
    EvtEnable.Move(2040, 1275, 1335, 315);

    // The right edge, 5085 + 1275 = 6360, is shared with Frame2 (120 + 6240) and CancelButton;
    // move them together to keep it.
    Picture1.Move(5085, 285, 1275, 1275);
    Picture1.SetPicture((m_engine.Folder() / PictureFile(m_flavour)).string());

    Frame2.SetCaption("Infrared Command");
    Frame2.Move(120, 2070, 6240, 1140);
    PlaceIn(Frame2, Label3, Protocol, Label4, SendCmd, ZonboLabel, ZoneList);
    Label3.SetCaption("Protocol");
    Label3.Move(165, 345, 1815, 255);
    // Frame2 holds three columns 180 apart: this one ends at 165 + 1815 = 1980 and the next starts
    // at 2160. Widening one means shifting those to its right.
    Protocol.Move(165, 630, 1815, 315);
    Label4.SetCaption("Command");
    Label4.Move(2160, 345, 2400, 255);
    SendCmd.Move(2160, 630, 2400, 315);
    ZonboLabel.SetCaption("Zonbo Zone");
    // Label and list share the last column, and ShowOrHideZoneList shows or hides both, so the
    // other columns stay put without them.
    ZonboLabel.Move(4740, 345, 1335, 255);
    ZoneList.Move(4740, 630, 1335, 315);
    if (!IsOutput())
        ZoneList.SetToolTipText(
            "Select Zonbo zone (1-8) or 0 if you want to disable Zonbo for this Event");

    OKButton.SetCaption("OK");
    OKButton.Move(3600, 3390, 1275, 405);
    OKButton.SetDefault(true);
    CancelButton.SetCaption("Cancel");
    CancelButton.Move(5085, 3390, 1275, 405);
    CancelButton.SetCancel(true);
}

}  // namespace zent::editor
