/*
 * Runs a form's life: designed, loaded on first touch, shown or hidden, and unloaded back to its
 * design. The flags m_loaded, m_visible, m_modal and m_unloading hold the stage, and the host
 * hears of it through RunModal and FormStateChanged. Reading or setting a property touches the
 * form first, so after the design has ended the first such call runs Form_Load.
 */
#include "zent/ui/Form.h"

#include <algorithm>
#include <exception>

#include "zent/ui/Twips.h"
#include "zent/ui/UiHost.h"

namespace zent::ui {

Form::Form(UiHost& host, std::string name)
    : Container(host, std::move(name)),
      m_surface([this] { return std::pair{ClientWidthPixels(), ClientHeightPixels()}; },
                [this] { Touch(); }) {}

Form::~Form() { Host().FormDestroyed(*this); }

template <class T>
void Form::Set(T& field, T value) {
    // Form_Load may set the same field, so it has to run before the comparison and the store.
    Touch();
    if (field == value) return;
    field = std::move(value);
    NotifyChanged();
}

const std::string& Form::Caption() const { Touch(); return m_state.now.caption; }
void Form::SetCaption(std::string caption) { Set(m_state.now.caption, std::move(caption)); }
int Form::Left() const { Touch(); return m_state.now.left; }
int Form::Top() const { Touch(); return m_state.now.top; }
int Form::Width() const { Touch(); return m_state.now.width; }
int Form::Height() const { Touch(); return m_state.now.height; }
void Form::SetLeft(int twips) { Set(m_state.now.left, twips); }
void Form::SetTop(int twips) { Set(m_state.now.top, twips); }
// A negative size becomes 0 here, whereas a control throws for it.
void Form::SetWidth(int twips) { Set(m_state.now.width, std::max(0, twips)); }
void Form::SetHeight(int twips) { Set(m_state.now.height, std::max(0, twips)); }

// Each setter notifies on its own, so listeners may hear up to four changes and see the steps
// between them.
void Form::Move(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

Color Form::BackColor() const { Touch(); return m_state.now.backColor; }
void Form::SetBackColor(Color color) { Set(m_state.now.backColor, color); }
bool Form::Enabled() const { Touch(); return m_state.now.enabled; }
void Form::SetEnabled(bool enabled) { Set(m_state.now.enabled, enabled); }

int Form::ScaleWidth() const { return m_surface.ScaleWidth(); }
int Form::ScaleHeight() const { return m_surface.ScaleHeight(); }

bool Form::HasMenuBar() const {
    // Only visible menus count, so hiding the last one gives its bar's height back to the client
    // area.
    return std::any_of(Menus().begin(), Menus().end(),
                       [](const auto& menu) { return menu->Visible(); });
}

int Form::ClientWidthPixels() const {
    return std::max(0, TwipsToPixels(Width()) - 2 * kFormBorderPixels);
}

int Form::ClientHeightPixels() const {
    const int frame = 2 * kFormBorderPixels + kFormCaptionPixels + (HasMenuBar() ? kMenuBarPixels : 0);
    return std::max(0, TwipsToPixels(Height()) - frame);
}

DrawingSurface& Form::Surface() {
    Touch();
    return m_surface;
}

void Form::EnsureLoaded() {
    // While unloading, m_loaded is already false when listeners are told, so the second test is
    // what keeps their reads from loading the form again.
    if (m_loaded || m_unloading) return;
    // Set before Form_Load, because properties used there call Touch and would otherwise load the
    // form again without end.
    m_loaded = true;
    SyncTimers();
    Form_Load();
}

void Form::Load() {
    // The design values must be saved before Form_Load can change them.
    if (InDesign()) EndDesign();
    EnsureLoaded();
}

void Form::Show() {
    Load();
    ChangeVisibility(true, false);
}

void Form::ShowModal() {
    Load();
    // A modal form that stepped aside is hidden but still modal, so it is refused too.
    if (m_visible || m_modal) throw UiError(Name() + ": the form is already shown");
    m_modal = true;
    m_visible = true;
    NotifyChanged();
    // Comes last, so the host starts with a form that is already marked visible and modal.
    Host().RunModal(*this);
}

void Form::Hide() {
    Load();
    ChangeVisibility(false, true);
}

void Form::StepAside() {
    Load();
    // A modal form is hidden but stays modal; for any other form this does the same as Hide.
    ChangeVisibility(false, !m_modal);
}

void Form::ChangeVisibility(bool visible, bool endModal) {
    // Hiding a modal form that has stepped aside leaves m_visible false, yet it ends the modal
    // state, so it must count as a change for the host to hear of it.
    const bool changed = m_visible != visible || (endModal && m_modal);
    m_visible = visible;
    if (endModal) m_modal = false;
    if (!changed) return;
    NotifyChanged();
    Host().FormStateChanged(*this);
}

void Form::Unload() {
    // This also stops an Unload called from within Form_Unload.
    if (!m_loaded || m_unloading) return;
    m_unloading = true;
    std::exception_ptr failure;
    try {
        Form_Unload();
    } catch (...) {
        // The form goes all the same; the caller still hears of the failure.
        failure = std::current_exception();
    }
    m_visible = false;
    m_modal = false;
    m_loaded = false;
    RestoreDesignState();
    m_state.Restore();
    m_surface.Reset();
    // Whoever hears of the unload may read the form; that must not load it again.
    NotifyChanged();
    Host().FormStateChanged(*this);
    m_unloading = false;
    // Thrown on only after the form is back in its design state and m_unloading is cleared, so it
    // can be loaded again.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace zent::ui
