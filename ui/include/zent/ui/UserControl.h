// A surface that a host embeds in its own window: the plug-ins' status panels. It is alive
// from the end of its design phase (its start-up code runs in the derived constructor or
// right after ui::Make), and the host sets its size; each change of size runs
// UserControl_Resize.
#pragma once

#include <string>

#include "zent/ui/Color.h"
#include "zent/ui/Container.h"

namespace zent::ui {

class UserControl : public Container {
public:
    UserControl(UiHost& host, std::string name);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int ScaleWidth() const { return m_width; }
    int ScaleHeight() const { return m_height; }
    // The host's resize, in twips.
    void Resize(int width, int height);

    Color BackColor() const { return m_backColor; }
    void SetBackColor(Color color);

    int ClientWidthPixels() const override;
    int ClientHeightPixels() const override;
    bool Active() const override { return !InDesign(); }
    bool Visible() const override { return true; }
    bool Enabled() const override { return true; }

protected:
    virtual void UserControl_Resize() {}

private:
    int m_width = 4800;
    int m_height = 3600;
    Color m_backColor = kButtonFace;
};

}  // namespace zent::ui
