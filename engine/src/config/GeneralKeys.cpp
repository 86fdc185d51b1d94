// The [General] section: reading the settings and rewriting one key.
#include <limits>

#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::string_view kGeneralHeader = "[General]";

// The leading number of a value (its integer part, or rounded) when it fits in T.
template <typename T>
std::optional<T> NumberAs(std::string_view value, bool rounded = false) {
    const std::optional<std::int64_t> n = rounded ? LeadingNumberRounded(value) : LeadingNumber(value);
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(*n);
}

template <typename T>
bool Store(std::string_view value, T& field) {
    const std::optional<T> n = NumberAs<T>(value);
    if (n) field = *n;
    return n.has_value();
}

// ITYPE= and ZONBO= are rounded to their integer size, the other numbers take the integer part.
template <typename T>
bool StoreRounded(std::string_view value, T& field) {
    const std::optional<T> n = NumberAs<T>(value, true);
    if (n) field = *n;
    return n.has_value();
}

bool StoreBeep(std::string_view value, bool& beepOn) {
    const std::optional<std::int32_t> n = NumberAs<std::int32_t>(value);
    if (!n) return false;
    // Values other than 0 and 1 keep the setting the reader had.
    if (*n == 0) beepOn = false;
    if (*n == 1) beepOn = true;
    return true;
}

}  // namespace

bool ZentMod::ReplaceLineValue(Position p, const std::string& value) {
    if (p < 1) return false;
    const Position e = FindAfter("\r", ConfigText, p);
    // The character at p must stay in front of the line end; when p is the CR itself the value
    // would land on the next line.
    if (e == 0 || e == p + 1) return false;
    std::string trimmed = value;
    TrimText(trimmed);
    const std::string cut = CutText(ConfigText, CheckedPosition(p + 1), CheckedPosition(e - 2));
    ConfigText = Savable(InsertText(cut, trimmed, CheckedPosition(p + 1)));
    return true;
}

bool ZentMod::ReplaceGeneralKey(const std::string& key, const std::string& value) {
    const Position g = FindAfter(kGeneralHeader, ConfigText, 1);
    if (g == 0) return false;
    const Position k = FindAfter(key + "=", ConfigText, g);
    if (k == 0) return false;
    return ReplaceLineValue(k, value);
}

bool ZentMod::SetGeneralKey(const std::string& key, const std::string& value) {
    // A failure goes to the caller; ConfigText keeps the edit.
    return EditAndSave([key, value](ZentMod& engine) { return engine.ReplaceGeneralKey(key, value); },
                       OnSaveFailure::KeepEdit);
}

std::int16_t ZentMod::ReadGeneralSettings() { return ReadGeneralSettingsFrom(ConfigText, Settings); }

std::int16_t ReadGeneralSettingsFrom(std::string_view text, GeneralSettings& s) {
    if (FindAfter("[End]", text, 1) == 0) return 0;
    Position p = FindAfter(kGeneralHeader, text, 1);
    if (p == 0) return 0;
    const std::pair<std::string_view, bool (*)(std::string_view, GeneralSettings&)> keys[] = {
        {"COMPORT=", [](std::string_view v, GeneralSettings& g) { return Store(v, g.ComPort); }},
        {"PROTOCOL=",
         [](std::string_view v, GeneralSettings& g) { return Store(v, g.ProtocolIndex); }},
        {"PROCDELAY=",
         [](std::string_view v, GeneralSettings& g) { return Store(v, g.ProcDelay); }},
        {"ITYPE=",
         [](std::string_view v, GeneralSettings& g) { return StoreRounded(v, g.InterfaceType); }},
        {"BEEPON=", [](std::string_view v, GeneralSettings& g) { return StoreBeep(v, g.BeepOn); }},
        {"ZONBO=",
         [](std::string_view v, GeneralSettings& g) { return StoreRounded(v, g.ZonboEnabled); }},
    };
    std::int16_t read = 0;
    for (const auto& [key, store] : keys) {
        p = FindAfter(key, text, p);
        if (p == 0 || !store(LineValueAt(text, p), s)) break;
        ++read;
    }
    return read;
}

}  // namespace zent::engine
