// The out-of-line destructors anchor each interface's vtable and type information in this
// shared library, so that host and plug-ins see one copy of each.
#include "zent/host/CommandStream.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/host/PluginEntry.h"

namespace zent::host {

HalvaneHost::~HalvaneHost() = default;
IHalvaneInputPLugin::~IHalvaneInputPLugin() = default;
IHalvaneOutputPlugin::~IHalvaneOutputPlugin() = default;
IInputEventSink::~IInputEventSink() = default;
IOutputEventSink::~IOutputEventSink() = default;
PluginControl::~PluginControl() = default;
IReceivedCommandSink::~IReceivedCommandSink() = default;
bool IReceivedCommandSink::IsEcho(const CaptureSpan&) { return false; }
ICommandCalls::~ICommandCalls() = default;
ILearnCalls::~ILearnCalls() = default;

}  // namespace zent::host
