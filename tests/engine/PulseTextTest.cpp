/*
 * Checks the text-side helpers of the engine: slot text packed into bytes, the byte that names a
 * zone, the status line with its colour, and a reference split into protocol and command. The
 * first two are free functions tested by value alone. The last two are methods that also write
 * public fields of a ZentMod, so those tests plant a marker in the fields before the call and read
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "zent/engine/PulseText.h"
#include "zent/engine/SendStatus.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

TEST(PackPulses, EightSlotsAByteFirstSlotInTheTopBit) {
    EXPECT_EQ(PackPulses(""), "");
    EXPECT_EQ(PackPulses("10000000"), "\x80");
    EXPECT_EQ(PackPulses("0000000111111110"), std::string("\x01\xFE", 2));
    EXPECT_EQ(PackPulses("1"), "\x80");      // a short group counts as off slots
    EXPECT_EQ(PackPulses("011x1"), "\x68");  // only '1' is carrier
    EXPECT_EQ(PackPulses(std::string(9, '1')), std::string("\xFF\x80", 2));
}

TEST(ZoneByte, MatchesTheZoneTable) {
    // Zone 3 with "11" gives 90, binary 01011010. The low three bits hold zone - 1 (2), bits 4 and
    // 5 count the ones in that number (1), and the two text characters land in bits 6 and 3. With
    // "01" bit 6 drops out: 90 - 64 = 26.
    const std::pair<int, int> table[] = {{1, 72}, {2, 89}, {3, 90}, {4, 107},
                                         {5, 92}, {6, 109}, {7, 110}, {8, 127}};
    for (const auto& [zone, byte] : table) {
        EXPECT_EQ(ZoneByte(zone, "11"), byte) << "zone " << zone;
    }
    EXPECT_EQ(ZoneByte(3, "01"), 26);  // the fixed bits come from the text
    for (int zone : {0, 9, -1}) EXPECT_EQ(ZoneByte(zone, "11"), 0) << zone;
}

TEST(StatusLine, GivesTheMessageAndSetsTheColour) {
    sim::SimKavrin driver;
    ZentMod mod("/nonexistent", driver);
    const struct {
        std::int16_t Code;
        const char* Message;
        const char* Colour;
    } table[] = {
        {2, "Command sent successfully!", "#00FF00"},
        {3, "Parameter error!", "#FF0000"},
        {4, "Select both protocol and command first!", "#FFFF00"},
        {5, "Click first on Load!", "#FFFF00"},
        {6, "Command List loaded", "#FFFFFF"},
        {7, "Cannot not communicate with the Zonbo interface", "#FF0000"},
        {8, "Zone number sent to the Zonbo interface", "#00FF00"},
    };
    for (const auto& row : table) {
        // The marker proves that this call wrote the colour, not an earlier row.
        mod.LastStatusColour = "none";
        EXPECT_EQ(mod.StatusLine(row.Code),
                  std::string("Last operation status: ") + row.Message + "\r\n");
        EXPECT_EQ(mod.LastStatusColour, row.Colour);
    }
    // Codes without a message give an empty line and must leave the previous colour alone.
    for (std::int16_t code : {0, 1, 9, -2}) {
        mod.LastStatusColour = "kept";
        EXPECT_EQ(mod.StatusLine(code), "") << code;
        EXPECT_EQ(mod.LastStatusColour, "kept");
    }
}

TEST(SplitCommandReference, KeepsBothNamesOnlyWhenBothAreThere) {
    sim::SimKavrin driver;
    ZentMod mod("/nonexistent", driver);
    const struct {
        const char* Reference;
        const char* Protocol;
        const char* Command;
    } cases[] = {
        {"SONY&Power", "SONY", "Power"},
        {"SONY&Mute", "SONY", "Mute"},
        {"SONY&abc", "SONY", "abc"},
        {"SONY&Up", "SONY", "Up"},
        {"X&1", "X", "1"},
        {"SONY&", "", ""},
        {"&", "", ""},
        {"A&B&CDE", "A", "B&CDE"},
        {"&Power", "", ""},
        {"SONYPower", "", ""},
        {"", "", ""},
    };
    // A failed split clears both names instead of keeping "old". Only the first '&' separates, so
    // "A&B&CDE" gives the command "B&CDE".
    for (const auto& c : cases) {
        mod.CurrentProtocol = "old";
        mod.CurrentCommand = "old";
        mod.SplitCommandReference(c.Reference);
        EXPECT_EQ(mod.CurrentProtocol, c.Protocol) << c.Reference;
        EXPECT_EQ(mod.CurrentCommand, c.Command) << c.Reference;
    }
}

}  // namespace
}  // namespace zent::engine
