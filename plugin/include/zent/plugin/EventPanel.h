// The shape both status panels share: a frame sized to the control, holding a frame of
// label pairs ("Infrared Interface Parameters "), a fixed picture and the event table, with
// a hidden right-click menu that opens over the table at the mouse pointer on the right
// button. Each plug-in's panel adds its label pairs, its table columns and its menu entries.
#pragma once

#include <string>

#include "zent/ui/Ui.h"

namespace zent::plugin {

class EventPanel : public ui::UserControl {
public:
    // Resize leaves the table this much narrower and lower than the frame, in twips.
    static constexpr int kTableWidthMargin = 300;
    static constexpr int kTableHeightMargin = 1900;

    EventPanel(ui::UiHost& host, std::string pictureName);

private:
    const std::string m_pictureName;
    int m_labelRows = 0;

public:
    ui::Frame& Frame = Add<ui::Frame>("Frame");
    ui::Frame& Frame2 = Add<ui::Frame>("Frame2");
    ui::PictureBox& Picture = Add<ui::PictureBox>(m_pictureName);
    ui::ListView& ListView1 = Add<ui::ListView>("ListView1");
    ui::Menu& RightClickMenu = AddMenu("RightClickMenu", "");

protected:
    // The next pair's fixed caption, in a new row of Frame2.
    ui::Label& AddCaptionLabel(const std::string& name, const std::string& caption);
    // Its value label beside it, showing its own name until start-up sets it.
    ui::Label& AddValueLabel(const std::string& name);

    // Frame to the control's top-left corner at its full size; the table keeps its place and
    // takes the frame's size less the margins.
    void UserControl_Resize() override;

private:
    void ListView1_MouseDown(ui::MouseButton button);
};

}  // namespace zent::plugin
