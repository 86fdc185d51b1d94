/*
 * Builds a sample form that shows the toolkit's controls with fixed contents. The constructor sets
 * placement, colours, captions and menus as the design state; Form_Load then adds list rows,
 * selections, the scroll range and the drawings on first use. An unload takes those additions away
 * again, so a reload fills the lists without doubling them. Placement is in twips, while drawing
 * switches its surface to pixels first.
 */
#include "GalleryForm.h"

namespace zent::ui::gallery {

GalleryForm::GalleryForm(UiHost& host) : Form(host, "GalleryForm") {
    SetCaption("Zent control gallery");
    // Outside this is 559 by 325 pixels; borders, caption and menu bar leave 551 by 274, so the
    // scroll bar's lower edge at 4095 twips (273 pixels) just fits.
    Move(0, 0, 8385, 4875);
    DesignTopRow();
    DesignSettings();
    DesignRecording();
    DesignMenus();
    Timer1.SetInterval(500);
    // Timers start out enabled, so an interval alone would set this one ticking once the form is
    // loaded.
    Timer1.SetEnabled(false);
}

void GalleryForm::DesignTopRow() {
    ProtCaption.SetCaption("Prot.");
    ProtCaption.Move(120, 120, 480, 255);
    Protocol.Move(600, 120, 1695, 315);
    Protocol.SetToolTipText("Current protocol");
    SendButton.SetCaption("Send");
    SendButton.Move(2400, 120, 735, 315);
    BeepCheckbox.SetCaption("Beep");
    BeepCheckbox.Move(3480, 120, 735, 255);
    Frame1.SetCaption("NEC params");
    Frame1.Move(4200, 0, 1695, 855);
    // With the frame as parent, positions count from its corner: 120, 360 lies at 4320, 360 on the
    // form.
    AddrVal.SetParent(Frame1);
    AddrVal.Move(120, 360, 495, 255);
    CmdVal.SetParent(Frame1);
    CmdVal.Move(720, 360, 495, 255);
    ComList.Move(6000, 120, 1215, 315);
    ComList.SetBackColor(kGreen);
}

void GalleryForm::DesignSettings() {
    Frame2.SetCaption("Output type");
    Frame2.Move(120, 600, 2175, 735);
    DtrOption.SetParent(Frame2);
    DtrOption.SetCaption("DTR");
    DtrOption.Move(120, 300, 855, 255);
    TxdOption.SetParent(Frame2);
    TxdOption.SetCaption("TxD");
    TxdOption.Move(1080, 300, 855, 255);
    TxdOption.SetEnabled(false);
    TestListBox.Move(7440, 600, 615, 735);
    ZoneNr.Move(6600, 600, 495, 255);
    ZoneNr.SetBackColor(kYellow);
}

void GalleryForm::DesignRecording() {
    CodeStr.Move(600, 1440, 5415, 285);
    CodeStr.SetBackColor(kRed);
    GProt.Move(6120, 1440, 735, 255);
    GProt.SetBackColor(kGreen);
    ListView1.Move(120, 1860, 5000, 900);
    Picture1.Move(5280, 1860, 975, 900);
    Signal.Move(120, 2820, 8055, 975);
    Signal.SetBackColor(kBlack);
    Signal.SetForeColor(kGreen);
    HScroll1.Move(120, 3840, 6135, 255);
    GReset.SetCaption("Reset");
    GReset.Move(6360, 3840, 615, 255);
}

void GalleryForm::DesignMenus() {
    FileMenu.Add("FileNewMenu", "&New Protocol");
    FileMenu.Add("EditMenu", "&Edit Protocol");
    FileMenu.Add("FileSeparator", "-");
    FileMenu.Add("FileExit", "E&xit").SetEnabled(false);
    InterfaceMenu.Add("StdDcdMenu", "Standard &DCD").SetChecked(true);
    InterfaceMenu.Add("IRMouseMenu", "IR Mouse");
    HelpMenu.Add("AboutMenu", "&About");
    RightClickMenu.SetVisible(false);
    RightClickMenu.Add("EnableMenu", "Enable");
    RightClickMenu.Add("DisableMenu", "Disable");
}

void GalleryForm::Form_Load() {
    for (const char* name : {"NEC", "SONY", "RC5", "Recorded"}) Protocol.AddItem(name);
    // Selects SONY, counting from 0; the items must be in first, as an index past the end throws.
    Protocol.SetListIndex(1);
    BeepCheckbox.SetValue(kChecked);
    AddrVal.SetCaption("12");
    CmdVal.SetCaption("34");
    ComList.AddItem("COM 1");
    ComList.AddItem("COM 3");
    ComList.SetListIndex(0);
    DtrOption.SetValue(true);
    for (int i = 0; i <= 7; ++i) TestListBox.AddItem(std::to_string(i));
    ZoneNr.SetCaption("3");
    CodeStr.SetText("G101010101111");
    GProt.SetCaption("NEC");

    // The columns fit the list's width, so each header shows whole and no scroll bar hides
    // a row.
    ListView1.AddColumn("Event Name", 1500);
    ListView1.AddColumn("Event Description", 2400);
    ListView1.AddColumn("Enabled", 900);
    ListItem& power = ListView1.AddItem("Power", "EM-1");
    power.SetSubItem(1, "Power from SONY");
    power.SetSubItem(2, "True");
    ListItem& volume = ListView1.AddItem("Vol-", "EM-2");
    volume.SetSubItem(1, "Vol- from NEC");
    volume.SetSubItem(2, "False");
    ListView1.SetSelectedItem(&volume);

    DrawingSurface& picture = Picture1.Surface();
    picture.SetScaleMode(ScaleMode::Pixels);
    // The last pixel column is width - 1, so width - 5 leaves the same 4 pixel margin as the
    // start.
    picture.Line(4, 4, picture.ScaleWidth() - 5, picture.ScaleHeight() - 5, kRed);
    picture.Line(4, picture.ScaleHeight() - 5, picture.ScaleWidth() - 5, 4, kRed);

    // Raising Min to 15 moves the value from 0 to 15. Max then lies below Min, so moving the thumb
    // right lowers the value towards -2000.
    HScroll1.SetMin(15);
    HScroll1.SetMax(-2000);
    HScroll1.SetValue(15);
    DrawWaveform();
}

// A pulse train in the black band, drawn the way the recording view draws a capture.
void GalleryForm::DrawWaveform() {
    DrawingSurface& surface = Surface();
    surface.Cls();
    surface.SetScaleMode(ScaleMode::Pixels);
    const int low = WaveLow();
    const int high = WaveHigh();
    bool level = false;
    for (int x = 24; x < surface.ScaleWidth() - 20; ++x) {
        // High for one 12 pixel step in three: low from 24 to 35, high from 36 to 47, low from 48
        // to 71. A vertical line joins the levels where they change.
        const bool next = (x / 12) % 3 == 0;
        if (next != level) surface.Line(x, low, x, high, kGreen);
        level = next;
        surface.PSet(x, level ? high : low, kGreen);
    }
}

}  // namespace zent::ui::gallery
