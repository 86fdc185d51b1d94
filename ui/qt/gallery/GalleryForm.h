// A form with one of every control kind, coloured and filled the way the plug-ins' windows
// use them, for looking at what a person sees.
#pragma once

#include "zent/ui/Ui.h"

namespace zent::ui::gallery {

class GalleryForm : public Form {
public:
    explicit GalleryForm(UiHost& host);

    Label& ProtCaption = Add<Label>("ProtCaption");
    ComboBox& Protocol = Add<ComboBox>("Protocol");
    CommandButton& SendButton = Add<CommandButton>("SendButton");
    CheckBox& BeepCheckbox = Add<CheckBox>("BeepCheckbox");
    Frame& Frame1 = Add<Frame>("Frame1");
    Label& AddrVal = Add<Label>("AddrVal");
    Label& CmdVal = Add<Label>("CmdVal");
    ComboBox& ComList = Add<ComboBox>("ComList");
    Frame& Frame2 = Add<Frame>("Frame2");
    OptionButton& DtrOption = Add<OptionButton>("IntType", 0);
    OptionButton& TxdOption = Add<OptionButton>("IntType", 1);
    ListBox& TestListBox = Add<ListBox>("TestListBox");
    Label& ZoneNr = Add<Label>("ZoneNr");
    TextBox& CodeStr = Add<TextBox>("CodeStr");
    Label& GProt = Add<Label>("GProt");
    ListView& ListView1 = Add<ListView>("ListView1");
    PictureBox& Picture1 = Add<PictureBox>("Picture1");
    Label& Signal = Add<Label>("Signal");
    HScrollBar& HScroll1 = Add<HScrollBar>("HScroll1");
    CommandButton& GReset = Add<CommandButton>("GReset");

    Menu& FileMenu = AddMenu("FileMenu", "&File");
    Menu& InterfaceMenu = AddMenu("InterfaceMenu", "&Interface");
    Menu& HelpMenu = AddMenu("HelpMenu", "&Help");
    Menu& RightClickMenu = AddMenu("RightClickMenu", "RightClickMenu");
    Timer& Timer1 = AddTimer("Timer1");

    // The band the waveform is drawn in, in client pixels: its low and high levels.
    int WaveLow() const { return ScaleHeight() - 44; }
    int WaveHigh() const { return WaveLow() - 40; }

protected:
    void Form_Load() override;

private:
    void DesignTopRow();
    void DesignSettings();
    void DesignRecording();
    void DesignMenus();
    void DrawWaveform();
};

}  // namespace zent::ui::gallery
