// A window: caption, size and position in twips, its controls and menus, a drawing surface
// on its client area, and a life of its own:
//
//  - It loads the first time anything touches it (a property, a control, a menu, Show):
//    Form_Load runs once, before the touch goes on.
//  - Show shows it modeless; ShowModal shows it and returns when it is hidden or unloaded.
//  - StepAside hides it for a while to hand the screen to a dialog of its own, without ending
//    its modal session; Show brings it back into that session.
//  - Unload runs Form_Unload, hides it and puts every control back to its design state; the
//    next touch loads it again.
//
// Size and position are the outer window's; the client area is that less a border of
// kFormBorderPixels on each side, a caption of kFormCaptionPixels and, when the form has a
// visible menu title, a menu bar of kMenuBarPixels.
#pragma once

#include <string>

#include "zent/ui/Color.h"
#include "zent/ui/Container.h"
#include "zent/ui/DrawingSurface.h"

namespace zent::ui {

constexpr int kFormBorderPixels = 4;
constexpr int kFormCaptionPixels = 23;
constexpr int kMenuBarPixels = 20;

class Form : public Container {
public:
    Form(UiHost& host, std::string name);
    ~Form() override;

    const std::string& Caption() const;
    void SetCaption(std::string caption);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width, int height);
    Color BackColor() const;
    void SetBackColor(Color color);
    bool Enabled() const override;
    void SetEnabled(bool enabled);

    // Client size in the drawing surface's scale (pixels or twips).
    int ScaleWidth() const;
    int ScaleHeight() const;
    int ClientWidthPixels() const override;
    int ClientHeightPixels() const override;
    bool HasMenuBar() const;

    DrawingSurface& Surface();

    // --- life ---
    void Load();
    void Show();
    // Throws UiError when the form is already shown (modeless or modal).
    void ShowModal();
    void Hide();
    // Hides the form without ending its modal session; outside a modal session it is Hide.
    void StepAside();
    void Unload();

    // Reading these does not load the form.
    bool Loaded() const { return m_loaded; }
    bool Visible() const override { return m_visible; }
    bool InModalSession() const { return m_modal; }
    bool SteppedAside() const { return m_modal && !m_visible; }
    bool Active() const override { return m_loaded; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    void EnsureLoaded() override;
    void SaveOwnDesign() override { m_state.Save(); }

private:
    void ChangeVisibility(bool visible, bool endModal);
    template <class T>
    void Set(T& field, T value);

    struct State {
        std::string caption;
        int left = 0;
        int top = 0;
        int width = 4800;
        int height = 3600;
        Color backColor = kButtonFace;
        bool enabled = true;
    };
    Designed<State> m_state;
    DrawingSurface m_surface;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_visible = false;
    bool m_modal = false;
};

}  // namespace zent::ui
