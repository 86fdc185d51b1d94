// The hardware dialog's design: captions, tool tips and places, in twips. Frame1 holds the
// settings; their places are relative to it.
#include "zent/output/frmConfigure.h"

namespace zent::output {

void frmConfigure::LayOut() {
    SetCaption("Configure Infrared Hardware Interface");
    Move(0, 0, 4350, 3480);

    Frame1.SetCaption("Interface configuration");
    Frame1.Move(120, 120, 3990, 2160);
    for (const auto& control : Controls())
        if (control.get() != &Frame1 && control.get() != &OKButton) control->SetParent(Frame1);

    Label1.SetCaption("COM port");
    Label1.Move(240, 420, 1215, 255);
    ComList.SetToolTipText("Select COM port for the output interface ");
    ComList.Move(1560, 375, 2190, 315);

    Label2.SetCaption("Output type");
    Label2.Move(240, 900, 1215, 255);
    IntType(0).SetCaption("DTR");
    IntType(0).SetToolTipText("Select if DTR based Send interface is used");
    IntType(0).Move(1560, 870, 975, 315);
    IntType(1).SetCaption("TxD");
    IntType(1).SetToolTipText("Select if TxD based Send interface is used");
    IntType(1).Move(2640, 870, 975, 315);

    ZonboCheckBox.SetCaption("Zonbo");
    ZonboCheckBox.SetToolTipText("Select if Zonbo interface available");
    ZonboCheckBox.Move(240, 1320, 1335, 315);
    BeepCheck.SetCaption("Beep");
    BeepCheck.SetToolTipText(
        "Select if you want to hear a beep on the server when a command is sent.");
    BeepCheck.Move(240, 1680, 1335, 315);

    OKButton.SetCaption("OK");
    OKButton.SetToolTipText("Click when the configuration is finished.");
    OKButton.Move(2835, 2430, 1275, 405);
    // Its settings are saved as they change: OK only closes, so Escape closes it too.
    OKButton.SetDefault(true);
    OKButton.SetCancel(true);
}

}  // namespace zent::output
