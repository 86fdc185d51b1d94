/*
 * Two tables check the last text steps of a recording. DecodeRecording turns run symbols into bits
 * by the rules of the coding family, and SplitSequences cuts such text into two sequences and a
 * sync type. In the symbols 1 is a mark, 0 a space and g or G a separator; in the decoded text a
 * separator is G. The rows share no state, and a failure prints the name of its row.
 */
#include <gtest/gtest.h>

#include <string>

#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

struct Case { const char* name; std::string symbols; std::int16_t family; std::string decoded; };

TEST(DecodeRecording, PerFamily) {
    // In biphase g1011001g, g1 gives G1, then the pairs 01, 10 and 01 give 1, 0 and 1. Pulse width
    // reads a space with its marks, so 01 is 0 and 011 is 1. Pulse distance puts a G of its own in
    // front and reads a mark with its spaces, so 10 is 0 and 1000 is 1.
    const Case cases[] = {
        // biphase
        {"pairs after the front separator", "g1011001g", 2, "G1101"},
        {"a frame ending in a space half: 1g", "g1011g1011g", 2, "G110G110G1"},
        {"a frame ending in a mark half: g1", "g101g101g", 2, "G11G11"},
        {"two space halves show as x", "g1001g", 2, "G1x0G1"},
        {"two mark halves show as y", "g1110g", 2, "G1y"},
        {"upper-case separators compare as lower case", "g101G101g", 2, "G11G11"},
        // pulse width
        {"leader, bits, gap, leader", "G0101101gG0101101g", 1, "G010GG010G"},
        {"stops after the sixth separator in all", "G01gG01gG01gG01", 1, "G0GG0GG0G"},
        {"a three-unit mark is 1", "G01110", 1, "G1"},
        // pulse distance
        {"leader, bits and trailer, repetition", "Gg1010001g1010001g", 0, "GGG01G01G"},
        {"a step that meets six separators is the last", "1gggggg0101", 0, "GGGGGGG0"},
        {"five in one step go on", "1ggggg0101", 0, "GGGGGG00"},
        {"six separators over several steps go on", "1ggg01ggg0101", 0, "GGGG0GGG00"},
        {"unknown families decode as distance", "Gg1001", 99, "GGG1"},
        {"empty symbols", "", 0, "G"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeRecording(c.symbols, c.family), c.decoded) << c.name;
}

TEST(SplitSequences, FirstTwoSequencesAndTheDistanceSyncType) {
    struct SplitCase {
        const char* name; std::string decoded; std::int16_t family;
        std::string first, second, sync;
    };
    // The separators between the two sequences choose the sync type: one gives 1, two or more give
    // 2, as in G0101GG1100G. Leading separators do not count.
    const SplitCase cases[] = {
        {"repetitions without leader: sync on the first only", "GGG0101G0101G", 0, "0101", "0101", "1"},
        {"a double separator after the first: sync on all", "G0101GG1100G", 0, "0101", "1100", "2"},
        {"a triple separator counts as double", "G01GGG10", 0, "01", "10", "2"},
        {"the end cuts the first sequence", "GG0101", 0, "0101", "", "1"},
        {"the end cuts the second sequence", "G01G11", 0, "01", "11", "1"},
        {"nothing but separators", "GGGG", 0, "", "", "1"},
        {"empty", "", 0, "", "", "1"},
        {"other families get no sync type", "GG010GG011", 1, "010", "011", ""},
        {"biphase marks stay in the sequences", "G1x0G1", 2, "1x0", "1", ""},
    };
    for (const SplitCase& c : cases) {
        const SequenceSplit s = SplitSequences(c.decoded, c.family);
        EXPECT_EQ(s.First, c.first) << c.name;
        EXPECT_EQ(s.Second, c.second) << c.name;
        EXPECT_EQ(s.SyncType, c.sync) << c.name;
    }
}

}  // namespace
}  // namespace zent::engine
