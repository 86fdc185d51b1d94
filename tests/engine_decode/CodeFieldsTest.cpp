/*
 * Checks how a received bit string is split into fields and turned into numbers. BinaryToInteger
 * is pinned on its own first, then ExtractFields for the three coding families, given as 0
 * (distance), 1 (width) and 2 (biphase). Tables hold known codes, a round trip builds width codes
 * from chosen values, and the last tests cover codes longer and shorter than a normal frame. An
 * empty optional stands for a number that overflows or a field that the code does not have.
 */
#include <gtest/gtest.h>

#include <string>

#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

using Value = std::optional<std::int16_t>;

TEST(BinaryToInteger, MostSignificantFirst) {
    struct Case { std::string bits; Value value; };
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"1", 1}, {"101", 5}, {"0010101", 21},
        {"0000000000000000001", 1},            // leading zeros are not significant
        {std::string(15, '1'), 32767},
        {"1" + std::string(15, '0'), std::nullopt},  // 16 significant bits overflow
        {std::string(40, '1'), std::nullopt},
        {"1x1", 5},                            // non-digits count 0
        {"12", 4},                             // a digit counts its numeric value
    };
    for (const Case& c : cases) EXPECT_EQ(BinaryToInteger(c.bits), c.value) << c.bits;
}

struct FieldCase {
    const char* name;
    std::string code;
    std::int16_t family;
    std::string toggle;
    Value address;
    Value command;
    std::string sync;
    std::string cleared;
};

// Both biphase rows expect the same cleared code: the third character is reported as the toggle
// and then set to 0, so two presses of one key compare equal. Command 76 is the start bit in front
// of 001100, 64 + 12.
TEST(ExtractFields, PerFamily) {
    const FieldCase cases[] = {
        // RC5: start bits 1 1, toggle, address 00101, command 001100; the first start bit
        // is the seventh command bit
        {"biphase, toggle 1", "11100101001100", 2, "1", 5, 76, "0", "11000101001100"},
        {"biphase, toggle 0", "11000101001100", 2, "0", 5, 76, "0", "11000101001100"},
        // SONY: command 21 then address 1, each least significant bit first
        {"width, 12 bits", "101010010000", 1, "N", 1, 21, "2", "101010010000"},
        // command 21, then address 151 in 8 bits
        {"width, 15 bits", "101010011101001", 1, "N", 151, 21, "2", "101010011101001"},
        {"width, 13 bits: no fields", "1010100100001", 1, "N", std::nullopt, std::nullopt, "2",
         "1010100100001"},
        {"distance", "00000000111111110001000011101111", 0, "N", std::nullopt, std::nullopt, "",
         "00000000111111110001000011101111"},
    };
    for (const FieldCase& c : cases) {
        const CodeFields f = ExtractFields(c.code, c.family);
        EXPECT_EQ(f.Toggle, c.toggle) << c.name;
        EXPECT_EQ(f.Address, c.address) << c.name;
        EXPECT_EQ(f.Command, c.command) << c.name;
        EXPECT_EQ(f.SyncType, c.sync) << c.name;
        EXPECT_EQ(f.Code, c.cleared) << c.name;
    }
}

// Bits least significant first, as a SONY remote sends each field.
std::string LsbFirst(int value, int bits) {
    std::string text;
    // The lowest bit is appended first: 21 in 7 bits gives 1010100.
    for (int i = 0; i < bits; ++i) text += ((value >> i) & 1) ? '1' : '0';
    return text;
}

TEST(ExtractFields, PulseWidthFieldsAreTheValuesSent) {
    // 7 + 5 and 7 + 8 bits make the 12 and 15 bit codes, the widths for which the table above
    // expects fields.
    struct Sizes { int commandBits, addressBits; };
    for (Sizes size : {Sizes{7, 5}, Sizes{7, 8}}) {
        for (int command : {0, 1, 21, 64, 127}) {
            for (int address : {0, 1, 17, (1 << size.addressBits) - 1}) {
                const std::string code =
                    LsbFirst(command, size.commandBits) + LsbFirst(address, size.addressBits);
                const CodeFields f = ExtractFields(code, 1);
                EXPECT_EQ(f.Command, command) << code;
                EXPECT_EQ(f.Address, address) << code;
                EXPECT_EQ(f.Code, code) << "the code keeps its received order";
            }
        }
    }
}

TEST(ExtractFields, LongCodesNeverOverflowTheFields) {
    // The fields take at most 8 characters whatever the code's length.
    const CodeFields biphase = ExtractFields(std::string(40, '1'), 2);
    EXPECT_EQ(biphase.Address, 31);
    EXPECT_EQ(biphase.Command, 127);
    // Forty ones would overflow if read whole; these widths give no fields instead.
    for (std::size_t bits : {16U, 20U, 40U}) {
        const CodeFields width = ExtractFields(std::string(bits, '1'), 1);
        EXPECT_FALSE(width.Address) << bits;
        EXPECT_FALSE(width.Command) << bits;
    }
}

TEST(ExtractFields, ShortBiphaseCodesKeepWhatTheyHave) {
    // With no third character there is no toggle to report or clear. The address has no digits and
    // reads 0, and the command is left with the start bit alone, 1.
    const CodeFields f = ExtractFields("11", 2);
    EXPECT_EQ(f.Toggle, "");
    EXPECT_EQ(f.Code, "11");
    EXPECT_EQ(f.Address, 0);
    EXPECT_EQ(f.Command, 1);
}

}  // namespace
}  // namespace zent::engine
