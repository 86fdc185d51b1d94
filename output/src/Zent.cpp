/*
 * Answers the host's calls to the output plug-in: showing dialogs, adding, changing, deleting and
 * firing events, and serving the web remote. Most members run their body in Reporting or Quietly,
 * which reread the configuration first and turn an exception into a fixed result; Reporting also
 * raises it to the host through m_errors. Events appear both in the panel's ListView1 and in
 * m_EventCollection, so adding, modifying and deleting touch both. Firing an event needs only its
 * table row, whose zone and command go to the engine.
 */
#include "zent/output/Zent.h"

#include "zent/editor/frmEvent.h"
#include "zent/engine/ZentError.h"
#include "zent/events/Data.h"
#include "zent/output/WebRemotePage.h"
#include "zent/plugin/AboutSettings.h"
#include "zent/plugin/EventRows.h"
#include "zent/plugin/PluginFiles.h"

namespace zent::output {
namespace {

constexpr const char* kMenuItem = "Configure Infrared Interface";
constexpr const char* kUseUserControl = "Use User Control to Display Infrared Interface Status";
constexpr const char* kUseConfigurationMenu =
    "Use Configuration Menu to set Infrared Interface Status";
constexpr std::int32_t kDevicesResult = 3;

}  // namespace

// platform.Ui and platform.Driver are dereferenced unchecked, so both must be set. The panel is
// handed the dialog and the collection, so they must exist before it. The lambdas capture this, so
// the object has to stay at its address.
Zent::Zent(const host::PluginPlatform& platform, std::filesystem::path folder,
           host::IOutputEventSink& events, host::Clock clock)
    : m_folder(std::move(folder)),
      m_hostAddress(platform.HostAddress),
      m_ui(*platform.Ui),
      m_events(events),
      m_clock(std::move(clock)),
      m_port(*platform.Driver),
      m_engine(m_folder, m_port),
      m_errors(kProgId,
               [this](host::HalvaneError& objErr, bool& blnStopping) {
                   m_events.TriggerOutputErrorCondition(objErr, blnStopping);
               },
               m_clock),
      m_EventCollection(m_data, m_collectionErrors, events::Deliverable::OutputZent, m_clock),
      m_configure(ui::Make<frmConfigure>(m_ui, m_engine)),
      m_panel(ui::Make<ZentPanel>(
          m_ui, PanelParts{m_engine, m_port, *m_configure, m_EventCollection, [this] {
                               plugin::ShowAboutBox(
                                   m_ui, AboutLines(plugin::PluginPageAddress(m_hostAddress, kProgId)));
                           }})) {
    m_data.objData = std::make_unique<events::Data>(m_folder, events::kOutputDatabaseFile, m_clock);
    m_panel->Picture.SetPicture(plugin::FileInFolder(m_folder, kPanelImageFile));
    // Opens the port and may click an option in the hidden dialog, which saves the configuration,
    // so engine and dialog must be ready by now.
    m_panel->StartUp();
}

// The panel goes before the dialog and the collection it refers to.
Zent::~Zent() {
    m_panel.reset();
    m_configure.reset();
}

// The reread sits inside the try, so when it throws the body is skipped, the failure is reported
// under the procedure's name and the caller gets failed.
template <class T, class Body>
T Zent::Reporting(const char* procedure, T failed, Body&& body) {
    try {
        // What another writer stored since the last call is what this call sees.
        m_engine.RefreshConfig();
        return body();
    } catch (const std::exception& failure) {
        m_errors.Report(failure, procedure);
    } catch (...) {
        // Something thrown that is no std::exception carries no text, so a ZentError stands in for
        // it and the host still hears of the failure.
        m_errors.Report(engine::ZentError(host::error_number::kInvalidArgument, "Unknown failure"),
                        procedure);
    }
    return failed;
}

// Same path as Reporting, but the caller learns of a failure only through the value it passed as
// failed. Where that equals the success value, as in OutputTerminate, a failure does not show at
// all.
template <class T, class Body>
T Zent::Quietly(T failed, Body&& body) {
    try {
        m_engine.RefreshConfig();
        return body();
    } catch (...) {
        return failed;
    }
}

plugin::AboutBoxLines Zent::AboutLines(const std::string& detailsAddress) const {
    return {"Zent Output Plugin", kVersion, m_hostAddress, detailsAddress};
}

void Zent::WriteBack(const events::clsZentEvent& record, host::HalvaneEvent& ObjEvent) const {
    ObjEvent.EventName = record.EventName;
    ObjEvent.EventDescription = record.EventDescription;
    // The host's EventValue carries the infrared command. EventID is left alone, since the record
    // took its ID from this same object.
    ObjEvent.EventValue = record.IRCommand;
}

// --- 1 to 20 --------------------------------------------------------------------------------

std::string Zent::OutputIconFileName() {
    return Quietly(std::string(), [&] { return plugin::FileInFolder(m_folder, kIconFile); });
}

// Gives 1 once the command has been handed to the engine, and 0 when the event has no row, its
// command reference lacks a protocol or command, or a step throws.
std::int32_t Zent::OutputFireOutputActions(host::HalvaneEvent& ObjEvent) {
    return Quietly(0, [&] {
        ui::ListItem* row = plugin::FindEventRow(m_panel->ListView1, ObjEvent.EventID);
        if (row == nullptr) return 0;
        // Sub-item 4 is the zone and 2 the command reference. A zone that is not a 16-bit integer
        // throws here, so nothing is sent.
        m_engine.CurrentZone = plugin::ZoneOfText(row->SubItem(4));
        m_engine.SplitCommandReference(row->SubItem(2));
        if (m_engine.CurrentProtocol.empty() || m_engine.CurrentCommand.empty()) return 0;
        m_engine.SendCommand();
        return 1;
    });
}

std::int32_t Zent::OutputGetPluginMenuItems(host::TextArray& mnuItems) {
    return Quietly(0, [&] {
        mnuItems = {kMenuItem};
        return 1;
    });
}

// Only index 0 has a menu entry; another index shows no dialog and gives 1.
std::int32_t Zent::OutputCallMenuItem(std::int16_t Index) {
    std::int32_t result = 1;
    if (Index == 0) result = ShowConfigureDialog("OutputCallMenuItem");
    // The labels are redrawn in a guard of their own, so a failure there cannot change the
    // dialog's result.
    Quietly(0, [&] {
        m_panel->RefreshStatusLabels();
        return 1;
    });
    return result;
}

std::int32_t Zent::OutputDeleteEvent(host::HalvaneEvent& ObjEvent) {
    return Reporting("OutputDeleteEvent", 0, [&] {
        return plugin::DeleteEvent(m_panel->ListView1, m_EventCollection, m_data, ObjEvent.EventID);
    });
}

// Gives 1 when the change was saved, 2 when the editor was cancelled, and 0 when the save failed
// or something threw. ObjEvent is rewritten only for 1.
std::int32_t Zent::OutputModifyEvent(host::HalvaneEvent& ObjEvent) {
    return Reporting("OutputModifyEvent", 0, [&] {
        auto editor = ui::Make<editor::frmEvent>(m_ui, m_engine, editor::EditorFlavour::Output);
        const events::EventRecord record = m_EventCollection.Item(events::EventKey(ObjEvent.EventID));
        if (!record)
            throw engine::ZentError(host::error_number::kObjectNotSet,
                                    "No event is listed under the ID " + ObjEvent.EventID);
        record->EventID = ObjEvent.EventID;
        std::int32_t result = 2;
        if (editor->ShowMe(1, *record)) {
            result = m_EventCollection.Save(events::kSaveModify, record) ? 1 : 0;
            if (result == 1) WriteBack(*record, ObjEvent);
        }
        // Runs after a cancel or a failed save too, so the row shows what the record holds now.
        plugin::RefreshEventRow(m_panel->ListView1, *record);
        return result;
    });
}

// Results are as in OutputModifyEvent: 1 saved, 2 cancelled, 0 failed. The row is appended only
// after the save, so a refused event never reaches the table.
std::int32_t Zent::OutputAddEvent(host::HalvaneEvent& ObjEvent) {
    return Reporting("OutputAddEvent", 0, [&] {
        auto editor = ui::Make<editor::frmEvent>(m_ui, m_engine, editor::EditorFlavour::Output);
        auto record = std::make_shared<events::clsZentEvent>();
        record->EventID = ObjEvent.EventID;
        if (!editor->ShowMe(0, *record)) return 2;
        if (!m_EventCollection.Save(0, record)) return 0;
        WriteBack(*record, ObjEvent);
        plugin::AppendEventRow(m_panel->ListView1, *record);
        return 1;
    });
}

std::int32_t Zent::OutputTerminate() {
    return Quietly(1, [&] {
        m_port.CloseCom();
        return 1;
    });
}

void Zent::OutputDisplayAboutBox() {
    Quietly(0, [&] {
        // This box names the host's page about the plug-in, under /about/, while the panel's help
        // entry names the plug-in's own page, under /plugin/.
        plugin::ShowAboutBox(m_ui, AboutLines(plugin::AboutPageAddress(m_hostAddress, kProgId)));
        return 1;
    });
}

std::int32_t Zent::OutputConfigure() {
    const std::int32_t result = ShowConfigureDialog("OutputConfigure");
    Quietly(0, [&] {
        m_panel->RefreshStatusLabels();
        return 1;
    });
    return result;
}

// A dialog that cannot be shown (no tovrel.cfg) is reported to the host and gives 0.
std::int32_t Zent::ShowConfigureDialog(const char* procedure) {
    // The caller's name is passed through, so the report names the member the host called.
    return Reporting(procedure, 0, [&] {
        m_configure->ShowDialog();
        return 1;
    });
}

// The old error is cleared and the host kept before the collection starts, so both hold even when
// Initialise fails and the result is 0.
std::int32_t Zent::OutputInitialise(std::shared_ptr<host::HalvaneHost> Halvane) {
    return Quietly(0, [&] {
        m_errors.Blank();
        m_host = std::move(Halvane);
        return m_EventCollection.Initialise(m_panel->ListView1) ? 1 : 0;
    });
}

std::shared_ptr<host::HalvaneError> Zent::OutputErrorDetails() { return m_errors.LastError(); }

std::int32_t Zent::OutputQueryDeviceStatus(host::DeviceRecord&) {
    return Quietly(1, [&] {
        m_ui.MsgBox(kUseUserControl);
        return 1;
    });
}

std::int32_t Zent::OutputQueryAllDeviceStati(host::TextArray& Stati) {
    return Quietly(1, [&] {
        // Filled before the message box, so the caller has its two empty texts even if showing the
        // box throws.
        Stati = {"", ""};
        m_ui.MsgBox(kUseUserControl);
        return 1;
    });
}

std::int32_t Zent::OutputSetDeviceStatus(host::DeviceRecord&) {
    return Quietly(1, [&] {
        m_ui.MsgBox(kUseConfigurationMenu);
        return 1;
    });
}

// Replaces the list with two blank records. The result is 3 whether or not that succeeds, so it
// must not be read as the number of records.
std::int32_t Zent::OutputGetDevices(std::vector<host::DeviceRecord>& Devices) {
    return Quietly(kDevicesResult, [&] {
        Devices.assign(2, host::DeviceRecord{});
        return kDevicesResult;
    });
}

std::int32_t Zent::OutputHouseKeepingGetEventIDs(host::TextArray& EventIDs) {
    return Quietly(0, [&] {
        // An empty table yields one empty text, not an empty list.
        EventIDs = plugin::EventIDsOfTable(m_panel->ListView1);
        return 1;
    });
}

std::int32_t Zent::OutputGetPluginVersion(std::string& szVersion) {
    return Quietly(0, [&] {
        szVersion = plugin::VersionText(kVersion);
        return 1;
    });
}

std::int32_t Zent::OutputGetHTMLPage(std::string& szHTML, const host::WebRequest&, std::int32_t,
                                     std::int32_t, std::int32_t) {
    return Reporting("OutputGetHTMLPage", 0, [&] {
        szHTML = GetRemotePage(m_engine);
        return 1;
    });
}

std::int32_t Zent::OutputPostHTMLPage(std::string& szHTML, const host::WebRequest& Request,
                                      std::int32_t, std::int32_t, std::int32_t) {
    // Cleared outside the guard, so a failed post leaves an empty page; a failed OutputGetHTMLPage
    // leaves the caller's text as it was.
    szHTML.clear();
    return Reporting("OutputPostHTMLPage", 0, [&] {
        szHTML = PostRemotePage(m_engine, Request.FormText);
        return 1;
    });
}

}  // namespace zent::output
