// The decoding steps that read or write the engine's DecoderState.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

// Unusable timing returns before the members are set, so GenericKind, UnitLength and Units keep
// their earlier values.
bool ZentMod::AnalyseTiming(const std::string& samples) {
    const TimingAnalysis timing = MeasureTiming(samples);
    if (!timing.Usable) return false;
    GenericKind = timing.CodingFamily;
    UnitLength = timing.UnitLength;
    Units = timing.Units;
    return true;
}

std::optional<std::string> ZentMod::BuildMonitorFrame(const std::string& samples) const {
    // The qualified name picks the free function; a plain BuildMonitorFrame would find this
    // member. AnalyseTiming sets the Units used here.
    return zent::engine::BuildMonitorFrame(samples, Units);
}

std::string ZentMod::BuildRecordingSymbols(const std::string& samples, RunLengths* runs) const {
    return zent::engine::BuildRecordingSymbols(samples, Units, GenericKind, runs);
}

}  // namespace zent::engine
