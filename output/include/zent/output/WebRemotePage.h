// The web remote page: choose a protocol and press Load to list its commands, choose a
// command (and a Zonbo zone) and press Send. The page shows and changes the engine's send
// state, which fired events and the panel's manual trigger share, so it survives between
// requests. Names taken from the configuration are HTML-escaped where they enter the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zent/engine/ZentError.h"

namespace zent::engine { class ZentMod; }

namespace zent::output {

// The option line of one name, marked selected or not; ends with CR LF.
std::string OptionLine(const std::string& name, bool selected);
// Every section after [General] up to [END], in file order.
std::string ProtocolOptions(const engine::ZentMod& engine, const std::string& selected);
// The command names of the protocol's section, in file order.
std::string CommandOptions(const engine::ZentMod& engine, const std::string& protocol,
                           const std::string& selected);
// The zones 0 to 8, the current zone marked.
std::string ZoneOptions(std::int16_t currentZone);

// The first page: the current protocol ("SONY" when none yet) selected, the commands of
// "SONY" listed, no status line.
std::string GetRemotePage(engine::ZentMod& engine);

// Handles a posted form (the raw name=value pairs joined by '&', not decoded) and returns
// the page that follows: Load lists the posted protocol's commands, Send sends the posted
// command. A post without "protlist=", a Send without "cmdlist=", or such a value without
// a following '&', or a zone that is no 16-bit number, throws PostError and changes nothing.
std::string PostRemotePage(engine::ZentMod& engine, std::string_view formText);

class PostError : public engine::ZentError {
public:
    using ZentError::ZentError;
    ~PostError() override;
};

}  // namespace zent::output
