// The transmitter hardware dialog: COM port, DTR or TxD transmitter line, the Zonbo zone
// interface and the beep on send. Every change is written to tovrel.cfg at once through the
// engine and takes effect in the running plug-in; there is no Cancel.
//
// One instance per plug-in, kept by the plug-in. It loads the first time anything touches it
// (the status panel's start-up touches its options, which loads it hidden), stays loaded when
// OK hides it and is shown again in the state it was left in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zent/engine/ZentError.h"
#include "zent/ui/Ui.h"

namespace zent::engine { class ZentMod; }

namespace zent::output {

class frmConfigure : public ui::Form {
public:
    frmConfigure(ui::UiHost& host, engine::ZentMod& engine);

    // Shows the dialog modally and returns when OK hides it. When tovrel.cfg could not be
    // read the dialog is not shown: it unloads (the next touch tries again) and the read's
    // ZentError is thrown for the caller to report.
    void ShowDialog();

    // Scans COM1..COM30, lists the ports that open and selects the configured one.
    void ListAvailableCOM();

    // The option array: 0 = DTR, 1 = TxD transmitter.
    ui::OptionButton& IntType(int index) { return index == 0 ? m_intTypeDtr : m_intTypeTxd; }

    // Why the last load could not read tovrel.cfg; empty after a load that read it.
    const std::optional<engine::ZentError>& LoadFailure() const { return m_loadFailure; }

private:
    engine::ZentMod& m_engine;
    std::optional<engine::ZentError> m_loadFailure;

public:
    ui::Frame& Frame1 = Add<ui::Frame>("Frame1");
    ui::Label& Label1 = Add<ui::Label>("Label1");
    ui::ComboBox& ComList = Add<ui::ComboBox>("ComList");
    ui::Label& Label2 = Add<ui::Label>("Label2");

private:
    ui::OptionButton& m_intTypeDtr = Add<ui::OptionButton>("IntType", 0);
    ui::OptionButton& m_intTypeTxd = Add<ui::OptionButton>("IntType", 1);

public:
    ui::CheckBox& ZonboCheckBox = Add<ui::CheckBox>("ZonboCheckBox");
    ui::CheckBox& BeepCheck = Add<ui::CheckBox>("BeepCheck");
    ui::CommandButton& OKButton = Add<ui::CommandButton>("OKButton");

protected:
    void Form_Load() override;

private:
    void ComList_Click();
    void IntType_Click(int index);
    void ZonboCheckBox_Click();
    void BeepCheck_Click();
    void OKButton_Click();

    // Design: captions, tips, places (frmConfigureDesign.cpp).
    void LayOut();

    bool ReadConfiguration();
    void ShowSettings();
    bool PortOpens(std::int32_t port);
    // Runs a handler; a failure to write the file is told to the person, not thrown through
    // the window toolkit.
    template <class Action>
    void Reporting(Action&& action);
};

}  // namespace zent::output
