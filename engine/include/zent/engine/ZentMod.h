// The engine of one plug-in: the configuration text and everything the plug-in's forms and
// controls share. Each plug-in owns exactly one; tests make as many as they like.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "zent/engine/EngineTypes.h"

namespace zent::driver { class Kavrin; }

namespace zent::engine {

class ZentMod {
public:
    ZentMod(std::filesystem::path folder, driver::Kavrin& driver)
        : m_folder(std::move(folder)), m_driver(driver) {}

    ZentMod(const ZentMod&) = delete;
    ZentMod& operator=(const ZentMod&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path ConfigPath() const { return m_folder / "tovrel.cfg"; }
    driver::Kavrin& Driver() { return m_driver; }

    // --- configuration file -------------------------------------------------------------
    std::string ConfigText;
    GeneralSettings Settings;

    // Names of the command being looked up, sent, saved or deleted.
    std::string CurrentProtocol;
    std::string CurrentCommand;

    // --- send state ---------------------------------------------------------------------
    std::int16_t CurrentZone = 0;
    bool Toggle = false;
    std::string LastStatus;
    std::string LastStatusColour;
    // The seven protocol values of the last send. Protocol.Gproto is not used: the generic
    // kind lives in GenericKind, which the decoder's family shares.
    ProtocolDefinition Protocol;
    std::string Trailer;

    // --- decoder state ------------------------------------------------------------------
    // The generic kind read from GPROTO by a send, or the CodingFamily written by a
    // successful timing analysis; whichever was set last.
    std::int16_t GenericKind = 0;
    std::int16_t UnitLength = 0;

    // --- remote manager flags -----------------------------------------------------------
    std::int16_t PluginMode = 0;      // 1 = opened by the plug-in
    std::int16_t ReceiverKind = 0;    // 0 standard DCD receiver, 1 IRMouse receiver
    std::int16_t ValidationState = 0; // whether the code on show may be stored or sent

private:
    std::filesystem::path m_folder;
    driver::Kavrin& m_driver;
};

}  // namespace zent::engine
