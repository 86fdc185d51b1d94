// The protocol editor's design: one row a field, its label on the left, and the two buttons
// under them. Places in twips.
#include "zent/manager/NewProtocol.h"

namespace zent::manager {
namespace {

constexpr int kFirstRow = 120;
constexpr int kRowStep = 390;
constexpr int kRowHeight = 315;
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 1095;
constexpr int kBoxLeft = 1320;
constexpr int kWideBox = 3840;
constexpr int kNumberBox = 1095;
constexpr int kKindList = 1500;

// Top of a row counted from 0: Row(0) is 120 and Row(9) is 120 + 9 * 390 = 3630.
int Row(int row) { return kFirstRow + row * kRowStep; }

// The label starts 45 below the top of its box and is 255 high, so it ends 15 above the bottom of
// the box.
void PlaceRow(int row, ui::Label& label, const char* caption, ui::Control& box, int width) {
    label.SetCaption(caption);
    label.Move(kLabelLeft, Row(row) + 45, kLabelWidth, kRowHeight - 60);
    box.Move(kBoxLeft, Row(row), width, kRowHeight);
}

}  // namespace

// Rows 0 to 8 hold the fields and row 9 the buttons, whose bottom edge is 3630 + 75 + 405 = 4110.
// Another field has to move the buttons down and may need a taller form.
void NewProtocol::LayOut() {
    SetCaption("Protocol Parameters");
    Move(0, 0, 5400, 4710);

    PlaceRow(0, Label1, "NAME", CProtIn, kWideBox);
    PlaceRow(1, Label2, "DESCRIPT.", ProtDesc, kWideBox);
    PlaceRow(2, Label3, "GPROTO", GProtoIn, kKindList);
    PlaceRow(3, Label4, "SENDPLS", SendPlsIn, kNumberBox);
    PlaceRow(4, Label5, "REPEAT", RepeatIn, kNumberBox);
    PlaceRow(5, Label6, "BITG", BitGIn, kWideBox);
    PlaceRow(6, Label7, "BIT0", Bit0In, kWideBox);
    PlaceRow(7, Label8, "BIT1", Bit1In, kWideBox);
    PlaceRow(8, Label9, "GREPEAT", GRepeatIn, kNumberBox);

    CreateButton.SetCaption("Save");
    CreateButton.Move(2520, Row(9) + 75, 1215, 405);
    CreateButton.SetDefault(true);
    CancelButton.SetCaption("Cancel");
    // Ends at 3945 + 1215 = 5160, flush with the right edge of the wide boxes, 1320 + 3840.
    CancelButton.Move(3945, Row(9) + 75, 1215, 405);
    CancelButton.SetCancel(true);
}

}  // namespace zent::manager
