// The window's design: captions, tool tips and places in twips, rows from the top. Frame1's
// fields are placed in frame coordinates.
#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

// Rows are 255 twips high; lists, buttons and text boxes a little more, so their text fits.
constexpr int kRow = 255;
// Thirty twips more than a row. Most neighbouring rows start 360 twips apart (1320, 1680, 2040,
// 2400), so a box of this height still leaves 75 twips free above the next row.
constexpr int kBox = 285;

const ui::Color kSeparatorGrey = ui::Rgb(128, 128, 128);

// The height falls back to kRow, so a list, button or text box must pass kBox itself, or its text
// gets the height of a plain label. Left and top count from the control's parent, which matters
// for the fields inside Frame1.
void Place(ui::Control& control, int left, int top, int width, int height = kRow) {
    control.Move(left, top, width, height);
}

// A template because SetCaption is called on the control's own class, while the move goes through
// the common base. An empty caption is a valid start for a field that is filled later, such as
// plen1 or BitNr.
template <class C>
void Captioned(C& control, const char* caption, int left, int top, int width, int height = kRow) {
    control.SetCaption(caption);
    Place(control, left, top, width, height);
}

}  // namespace

// Columns are kept by hand: captions start at 120 and are 435 wide, and their fields start at 600.
// The right-hand edge is 8175, shared for instance by the OK button (7440 + 735), the run lengths
// (600 + 7575) and the waveform band (120 + 8055). When a control is widened, check its
// neighbour's left edge and this sum.
void Form1::LayOut() {
    SetCaption("Form1");
    Move(0, 0, kFullWidth, kFullHeight);

    // Row 120.
    Captioned(ProtCaption, "Prot.", 120, 120, 435);
    // Ends at 2295, which leaves 105 twips before the Send button at 2400. SendCmd in row 480 uses
    // the same left edge and width, so the two lists line up; change them together.
    Place(Protocol, 600, 120, 1695, kBox);
    Protocol.SetToolTipText("Current protocol");
    Captioned(SendButton, "Send", 2400, 120, 735, kBox);
    SendButton.SetToolTipText("Click here to send the command");
    // Up to the frame's edge: the check mark and its caption need the room.
    Captioned(BeepCheckbox, "Beep", 3480, 120, 810);
    BeepCheckbox.SetToolTipText("If Checked then beep signal is ON");
    Place(ComList, 6000, 120, 1215, kBox);
    ComList.SetToolTipText("Select COM Port");
    Captioned(ZonboAnswer, "Zone", 7260, 120, 510);
    Captioned(ProcDelayparameter, "", 7800, 120, 375);
    ProcDelayparameter.SetToolTipText("PROCDELAY parameter value");

    Captioned(Frame1, "", 4320, 0, 1575, 855);
    // The frame becomes the parent before the fields are placed, because their coordinates count
    // from its corner: AddrVal at 120, 360 appears at 4440, 360 in the window, as Frame1 stands at
    // 4320, 0. The casts give the list one element type, whatever the classes of the three fields.
    for (ui::Control* field : {static_cast<ui::Control*>(&AddrVal), static_cast<ui::Control*>(&CmdVal),
                               static_cast<ui::Control*>(&ToggleVal)})
        field->SetParent(Frame1);
    Captioned(AddrVal, "", 120, 360, 495);
    AddrVal.SetToolTipText("Address(dec.)");
    Captioned(CmdVal, "", 720, 360, 495);
    CmdVal.SetToolTipText("Command (dec.)");
    Captioned(ToggleVal, "", 1260, 360, 255);
    ToggleVal.SetVisible(false);  // shown for RC5 codes only
    ToggleVal.SetToolTipText("Toggle bit (RC5 only) can be 0, 1 or N (fo other protocols)");

    // Row 480.
    Captioned(SendCmdCaption, "Cmd", 120, 480, 435);
    Place(SendCmd, 600, 480, 1695, kBox);
    SendCmd.SetToolTipText("The IR command to be send");
    Place(Zone, 2400, 480, 735, kBox);
    Zone.SetToolTipText("Zonbo Interface zone selection");
    Captioned(ZonboCheckbox, "Zonbo", 3240, 480, 900);
    ZonboCheckbox.SetToolTipText("Checked if Zonbo interface is available");
    Captioned(TxDCheckBox, "TxD", 6000, 480, 735);
    TxDCheckBox.SetToolTipText(
        "If selected, TxD is used as output, with software carrier. If not, DTR with hardware "
        "generated 38KHz carrier.");
    Captioned(ReceiverType, "", 7320, 480, 855);
    ReceiverType.SetToolTipText("Receiver interface type (IRMouse/Standard DCD)");

    // Rows 600 to 840. The line-pattern list stands left of the OK button, which would cover
    // it at the button's own left edge, two entries high; the size button sits high enough for
    // the compact window to show it whole.
    Captioned(IrDACheckBox, "IrDA", 6000, 720, 735);
    IrDACheckBox.SetToolTipText(
        "If selected, the selected port is considered as IrDA port (Virtual COM)");
    // Ends at 7395, 45 twips before the OK button at 7440, and at a height of 1050, 30 above the
    // separator. RecordCommand reads the selected index as a three-bit pattern for the port's
    // output lines, so the order of the entries matters.
    Place(TestListBox, 6780, 450, 615, 600);
    Captioned(OKButton, "OK", 7440, 720, 735, kBox);
    OKButton.SetToolTipText("Click here to exit the configuration window");
    // The bottom edge lies at 780 + 195 = 975, above the separator at 1080. Moving the button down
    // can cut it off in the compact window.
    Captioned(MinButton, SizeButtonCaption(true), 2760, 780, 375, 195);
    MinButton.SetToolTipText("Click here to Shrink/Enlarge the form");

    // Row 1080: the separator.
    Captioned(Line1, "", 120, 1080, 8040, 15);
    Line1.SetBackColor(kSeparatorGrey);

    // Row 1320.
    Captioned(IRCommandCaption, "Cmd", 120, 1320, 435);
    Captioned(IRCommand, "", 600, 1320, 3255);
    IRCommand.SetToolTipText("The protocol & command received, if known");
    Captioned(ZoneNr, "", 3960, 1320, 375);
    ZoneNr.SetBackColor(ui::kYellow);
    ZoneNr.SetToolTipText("The Zonbo Zone Number of the received command");
    Captioned(PulseCaption, "T[us]", 4440, 1320, 435);
    Place(SendPulse, 4920, 1320, 735, kBox);
    SendPulse.SetToolTipText("The pulse length in us");
    Captioned(SaveCmdButton, "Save", 5760, 1320, 735, kBox);
    SaveCmdButton.SetToolTipText("Store the new command from Cmd field for the current protocol");
    Captioned(DeleteCmdButton, "Delete", 6600, 1320, 735, kBox);
    DeleteCmdButton.SetToolTipText("Delete the selected command from the configuration file");
    Captioned(RecButton, "Record", 7440, 1320, 735, kBox);
    RecButton.SetToolTipText(
        "Press here to record the command and then click on the infrared remote key");

    // Row 1680.
    Captioned(CodeCaption, "Code", 120, 1680, 435);
    Place(CodeStr, 600, 1680, 5415, kBox);
    CodeStr.SetToolTipText("Binary code , '1' means 38KHz carrier.");
    Captioned(BitNr, "", 6120, 1680, 375);
    BitNr.SetToolTipText("Number of bits for the current code");
    Captioned(GType, "", 6600, 1680, 375);
    GType.SetToolTipText(
        "Sync Type (0-nosync,1-sync on first sequence only, 2- sync on all sequences)");
    Captioned(Rpt, "", 7080, 1680, 300);
    Rpt.SetToolTipText("Multisequence (Y/N)");
    Captioned(GProt, "", 7440, 1680, 735);
    GProt.SetToolTipText("Generic Protocol detected");

    // Rows 2040 and 2400: the run lengths.
    Captioned(OnesCaption, "1's", 120, 2040, 435);
    Captioned(plen1, "", 600, 2040, 7575);
    plen1.SetToolTipText("Lenght of the level 1 signal before two transitions");
    Captioned(ZerosCaption, "0's", 120, 2400, 435);
    Captioned(plen0, "", 600, 2400, 7575);
    plen0.SetToolTipText("Lenght of the level 0 signal before two transitions");

    // Row 2760: the black band the waveform is drawn across.
    Captioned(Signal, "", 120, 2760, 8055, 975);
    Signal.SetBackColor(ui::kBlack);
    Signal.SetForeColor(ui::kGreen);
    Signal.SetToolTipText("Wave form of the signal");

    // Row 3840.
    Place(HScroll1, 120, 3840, 6135);
    Captioned(GReset, "Reset", 6360, 3840, 615);
    GReset.SetToolTipText("Click here to display the waveform in the default position");
    Captioned(Gshr, "-><-", 7080, 3840, 495);
    Gshr.SetToolTipText("Click here to shrink the waveform");
    Captioned(GExt, "<->", 7680, 3840, 495);
    GExt.SetToolTipText("Click here to enlarge the waveform");
}

// The handlers capture this, so the window must stay at its address and outlive the last event of
// its controls. Actions connected here run without ShowingFailure, so an exception leaves the
// handler; actions that may fail on the configuration text are better connected in
// ConnectEditingHandlers.
void Form1::ConnectHandlers() {
    ComList.OnClick = [this] { ComList_Click(); };
    StdDcdMenu.OnClick = [this] { StdDcdMenu_Click(); };
    IRMouseMenu.OnClick = [this] { IRMouseMenu_Click(); };
    TxDCheckBox.OnClick = [this] { TxDCheckBox_Click(); };
    IrDACheckBox.OnClick = [this] { IrDACheckBox_Click(); };
    BeepCheckbox.OnClick = [this] { BeepCheckbox_Click(); };
    ZonboCheckbox.OnClick = [this] { ZonboCheckbox_Click(); };
    Zone.OnClick = [this] { Zone_Click(); };
    MinButton.OnClick = [this] { MinButton_Click(); };
    OKButton.OnClick = [this] { OKButton_Click(); };
    HelpContentMenu.OnClick = [this] { HelpContentMenu_Click(); };
    WebPageMenu.OnClick = [this] { WebPageMenu_Click(); };
    UpdateMenu.OnClick = [this] { UpdateMenu_Click(); };
    AboutMenu.OnClick = [this] { AboutMenu_Click(); };
    // Also runs when code selects another entry, which SelectProtocol and SelectRecognisedCommand
    // depend on: the command list is reloaded as part of the selection.
    Protocol.OnClick = [this] { Protocol_Click(); };
    SendCmd.OnClick = [this] { SendCmd_Click(); };
    RecButton.OnClick = [this] { RecordCommand(); };
    HScroll1.OnChange = [this] { HScroll1_Change(); };
    GExt.OnClick = [this] { GExt_Click(); };
    Gshr.OnClick = [this] { Gshr_Click(); };
    GReset.OnClick = [this] { GReset_Click(); };
    ConnectEditingHandlers();
}

}  // namespace zent::manager
