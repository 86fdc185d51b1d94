/*
 * Drives Form1 windows by simulated clicks and saves what they look like as PNG files. Recorded
 * signals travel from a pulse-space text file through the simulated driver into the form, whose
 * clock is moved on by hand; modal boxes are caught from inside their own event loops. Each
 * picture function makes its own form and folds its results into one bool, so a single failure
 * shows in the return value while later pictures are still tried.
 */
#include "ManagerPictures.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "zent/manager/Form1.h"
#include "zent/sim/PulseSpace.h"
#include "zent/ui/qt/QtRender.h"

namespace fs = std::filesystem;

namespace zent::forms_png {
namespace {

// The remote's key is pressed this long after the Record button.
constexpr std::int64_t kPressAfterMicros = 30000;
// The clock is moved this far after the click. A signal placed at 30000 thus has 470000
// microseconds left in which to play out.
constexpr std::int64_t kReleaseMicros = 500000;

// The stream is read through its buffer, which leaves the state of in as opening set it, so !in
// below means the file did not open. A text that parses but holds no durations is refused too.
std::optional<std::vector<std::int32_t>> ReadSignal(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const sim::ParsedSignal parsed = sim::ParsePulseSpaceText(text.str());
    if (!in || !parsed.Ok || parsed.Durations.empty()) {
        std::cerr << "zent-forms-png: cannot read the signal " << file << ": " << parsed.Error << '\n';
        return std::nullopt;
    }
    return parsed.Durations;
}

// Paths of written pictures go to standard output and failures to standard error, so the output
// can be read as a plain list of files.
bool Render(ui::Form& form, const fs::path& png) {
    const bool written = ui::qt::RenderToPng(form, png.string());
    if (written) std::cout << png.string() << '\n';
    else std::cerr << "zent-forms-png: cannot write " << png << '\n';
    return written;
}

// Pictures the modal window that open() shows and closes it as by its close box; a message
// box or dialog runs its own loop, so this happens from inside it.
bool GrabModalShownBy(const fs::path& png, const std::function<void()>& open) {
    bool written = false;
    // Queued before open() is called, because open() does not return until the box is closed; the
    // box's own loop then runs the timer. If no modal window is up at that moment, written stays
    // false.
    QTimer::singleShot(0, [&png, &written] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        written = box->grab().save(QString::fromStdString(png.string()), "PNG");
        if (written) std::cout << png.string() << '\n';
        // Ends the box's loop, which lets open() return to this function.
        box->close();
    });
    open();
    return written;
}

}  // namespace

bool RenderRecordings(ui::UiHost& host, engine::ZentMod& engine, sim::SimKavrin& driver,
                      const std::vector<RecordedSignal>& recordings, const fs::path& out) {
    engine.PluginMode = 1;
    auto form = ui::Make<manager::Form1>(host, engine);
    form->Show();
    bool ok = true;
    // The signal must be in the driver before the click, and the clock moves only afterwards, so
    // the form is already recording when the first pulse arrives. The start is counted from
    // NowMicros(), which lets the same driver serve one recording after another.
    const auto record = [&](const RecordedSignal& signal) {
        const std::optional<std::vector<std::int32_t>> durations = ReadSignal(signal.PulseSpaceFile);
        if (!durations) return false;
        driver.PutSignal(*durations, driver.NowMicros() + kPressAfterMicros);
        form->RecButton.UserClick();
        driver.AdvanceMicros(kReleaseMicros);
        return true;
    };
    for (const RecordedSignal& signal : recordings) {
        // An unreadable signal makes the result false but does not stop the remaining ones from
        // being pictured.
        if (!record(signal)) {
            ok = false;
            continue;
        }
        // With &= the picture is taken even when ok is already false; a short-circuiting && would
        // skip it.
        ok &= Render(*form, out / (signal.Name + "-full.png"));
        // Clicked once for the compact picture and once more after it, so the next signal starts
        // from the full size again.
        form->MinButton.UserClick();
        ok &= Render(*form, out / (signal.Name + "-compact.png"));
        form->MinButton.UserClick();
    }
    // Once more with the Zonbo interface on: the zone list and the zone the command came from.
    if (!recordings.empty()) {
        form->ZonboCheckbox.UserClick();
        form->Zone.UserSelect(2);
        // Set before the recording, so that the zone is in place when the command arrives. The
        // checkbox is clicked again at the end of this block to undo the first click.
        driver.SetZonboReceivedZone(3);
        ok &= record(recordings.front());
        ok &= Render(*form, out / "Form1-zonbo-full.png");
        form->MinButton.UserClick();
        ok &= Render(*form, out / "Form1-zonbo-compact.png");
        form->MinButton.UserClick();
        form->ZonboCheckbox.UserClick();
    }
    form->OKButton.UserClick();
    return ok;
}

bool RenderConfigurationError(ui::UiHost& host, sim::SimKavrin& driver, const fs::path& scratch,
                              const fs::path& png) {
    engine::ZentMod broken(scratch, driver, "broken.cfg");
    // The text is put straight into the engine and LoadConfig() is not called here, so the form
    // meets exactly these lines.
    broken.ConfigText = "[SONY]\r\nGPROTO=1\r\n[END]\r\n";
    broken.PluginMode = 1;
    auto form = ui::Make<manager::Form1>(host, broken);
    const bool written = GrabModalShownBy(png, [&form] { form->Load(); });
    if (!written) std::cerr << "zent-forms-png: no configuration error message was shown\n";
    // A picture alone is not enough: the form must also report that it did not load.
    return written && !form->Loaded();
}

bool RenderProtocolEditorFromWindow(ui::UiHost& host, engine::ZentMod& engine, const fs::path& out) {
    engine.PluginMode = 1;
    auto form = ui::Make<manager::Form1>(host, engine);
    form->Show();
    bool ok = GrabModalShownBy(out / "Form1-new-protocol.png", [&form] { form->FileNewMenu.UserClick(); });
    ok &= GrabModalShownBy(out / "Form1-edit-protocol.png", [&form] { form->EditMenu.UserClick(); });
    if (!ok) std::cerr << "zent-forms-png: the protocol editor did not show from the window\n";
    ok &= form->Visible() && form->Enabled();
    // The stored command first in the list, test-sent: the waveform shows what went out.
    form->SendButton.UserClick();
    ok &= Render(*form, out / "Form1-sent.png");
    form->OKButton.UserClick();
    return ok;
}

}  // namespace zent::forms_png
