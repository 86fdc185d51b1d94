/*
 * Checks how ZentMod loads tovrel.cfg into ConfigText and saves it back. Loading turns line ends
 * into CR LF and refuses missing, binary or too long input, leaving the text empty. Saving cuts
 * the text after its last bracket, ends it with CR LF and updates ConfigText to match the file;
 * when it fails, both the old file and the text stay as they were. The tests also look at what is
 * left in the folder: the lock file, temporary files, links and permissions. Each test works in
 * its own scratch folder, and a second ZentMod is used where a result must be read back from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "TestConfig.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

// The writers' lock beside the file.
constexpr const char* kLockName = ".tovrel.cfg.lock";

class ConfigFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    sim::SimKavrin driver;
    // Built from the folder and the driver, so both must be declared before it.
    ZentMod mod{folder.Path(), driver};

    std::filesystem::path File() const { return folder.Path() / "tovrel.cfg"; }
};

TEST_F(ConfigFile, LoadsTheDefaultFileExactly) {
    const std::string bytes = ReadFile(testing::DefaultConfigPath());
    ASSERT_FALSE(bytes.empty());
    WriteFile(File(), bytes);
    mod.LoadConfig();
    EXPECT_EQ(mod.ConfigText, bytes);
    // The default file already has the documented CR LF form: no LF stands alone.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at " << i;
        }
    }
    // The last 7 characters are the 5 of [END] and its CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "[END]\r\n");
}

TEST_F(ConfigFile, LinesEndingInLfAloneAreLoadedAsCrLf) {
    WriteFile(File(), "[General]\nCOMPORT= 2\r\nZONBO= 0\n[END]\n");
    mod.LoadConfig();
    EXPECT_EQ(mod.ConfigText, "[General]\r\nCOMPORT= 2\r\nZONBO= 0\r\n[END]\r\n");
}

TEST_F(ConfigFile, BadFilesAreRefusedWithAClearErrorAndLeaveTheTextEmpty) {
    struct Case {
        const char* What;
        std::string Bytes;
        std::int32_t Number;
        const char* Says;  // the reason, as the message names it
    };
    // The NUL is appended as a char because a string literal would end at it. The third case fits
    // as written, with 32764 letters and 3 LF making 32767 characters, but each LF gains a CR,
    // which gives 32770. For the last case the message gives no exact length, only that the limit
    // was passed.
    const Case cases[] = {
        {"binary", std::string("[General]\r\n") + '\0' + "\x01[END]\r\n", kErrBadFileFormat,
         "is not a text file"},
        {"oversized", std::string(kLastPosition + 1, 'a'), kErrOverflow,
         "is too long (32768 characters, more than 32767"},
        {"oversized once CR LF", std::string(kLastPosition - 3, 'a') + "\n\n\n", kErrOverflow,
         "is too long once its line ends are CR LF (32770 characters"},
        {"far too large", std::string(200000, 'a'), kErrOverflow,
         "is too long (more than 32767 characters)"},
    };
    for (const Case& c : cases) {
        WriteFile(File(), c.Bytes);
        // Text from before, so that the empty text checked below proves the failed load cleared
        // it.
        mod.ConfigText = "old";
        try {
            mod.LoadConfig();
            ADD_FAILURE() << c.What << ": loaded";
        } catch (const ZentError& e) {
            EXPECT_EQ(e.Number, c.Number) << c.What;
            EXPECT_NE(e.Description.find(c.Says), std::string::npos) << e.Description;
            EXPECT_NE(e.Description.find(File().string()), std::string::npos) << e.Description;
        }
        EXPECT_EQ(mod.ConfigText, "") << c.What;
    }
}

// A text in memory is loaded as a file is: the same line ends and the same refusals.
TEST_F(ConfigFile, ATextInMemoryLoadsWithTheSameChecksAsAFile) {
    mod.LoadConfigText("[General]\nCOMPORT= 2\r\n[END]\n");
    EXPECT_EQ(mod.ConfigText, "[General]\r\nCOMPORT= 2\r\n[END]\r\n");
    // The explicit length of 15 (9 + 1 + 5) keeps the NUL and what follows it in the string. The
    // second text is exactly at the limit with its single LF, and one character over once that
    // becomes CR LF.
    for (const std::string& bad : {std::string("[General]\0[END]", 15),
                                   std::string(kLastPosition - 1, 'a') + "\n"}) {
        mod.ConfigText = "old";
        EXPECT_THROW(mod.LoadConfigText(bad), ZentError);
        EXPECT_EQ(mod.ConfigText, "");
    }
}

// The error names the file, and the text of an earlier load does not survive: after a failed load
// ConfigText is empty, not stale.
TEST_F(ConfigFile, MissingFileIsFileNotFound) {
    mod.ConfigText = "old";
    try {
        mod.LoadConfig();
        FAIL() << "loaded";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrFileNotFound);
        EXPECT_NE(e.Description.find("tovrel.cfg"), std::string::npos);
    }
    EXPECT_EQ(mod.ConfigText, "");
}

// Opening a folder for reading can succeed on some platforms, so the refusal has an error number
// and message of its own.
TEST_F(ConfigFile, AFolderInPlaceOfTheFileIsRefused) {
    std::filesystem::create_directory(File());
    try {
        mod.LoadConfig();
        FAIL() << "loaded";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrFileAccess);
        EXPECT_NE(e.Description.find("is a folder, not a file"), std::string::npos) << e.Description;
    }
}

// A device is read as a file is, never for ever: /dev/null is an empty text, and an endless
// device is too long.
TEST_F(ConfigFile, DevicesLoadAsWhatTheyHold) {
    // The third argument replaces the default file name, so this object reads /dev/null.
    ZentMod null("/dev", driver, "null");
    null.LoadConfig();
    EXPECT_EQ(null.ConfigText, "");
    ZentMod zero("/dev", driver, "zero");
    try {
        zero.LoadConfig();
        FAIL() << "loaded";
    } catch (const ZentError& e) {
        // The device yields NUL bytes, which a load refuses as well. Getting the overflow error
        // shows that the length is judged before the content.
        EXPECT_EQ(e.Number, kErrOverflow);
        EXPECT_NE(e.Description.find("/dev/zero is too long"), std::string::npos) << e.Description;
    }
}

TEST_F(ConfigFile, EmptyFileLoadsAsEmptyText) {
    WriteFile(File(), "");
    mod.LoadConfig();
    EXPECT_EQ(mod.ConfigText, "");
}

// The stray text and blank lines after [END] go from memory as well as from the file. The lock
// file stays in the folder after the save; the temporary file does not.
TEST_F(ConfigFile, SaveDropsEverythingAfterTheLastBracketAndKeepsTextEqualToFile) {
    mod.ConfigText = CrLf("[General]\nCOMPORT= 1\n[END]\n\n  stray text\n\n");
    mod.SaveConfig();
    const std::string expected = CrLf("[General]\nCOMPORT= 1\n[END]\n");
    EXPECT_EQ(ReadFile(File()), expected);
    EXPECT_EQ(mod.ConfigText, expected);
    EXPECT_EQ(testing::FolderNames(folder.Path()), (std::vector<std::string>{kLockName, "tovrel.cfg"}));
}

// The default file already ends in [END] and CR LF, so the save has nothing to cut or add and the
// text must come back unchanged.
TEST_F(ConfigFile, SaveThenLoadRoundTrips) {
    WriteFile(File(), ReadFile(testing::DefaultConfigPath()));
    mod.LoadConfig();
    const std::string loaded = mod.ConfigText;
    mod.SaveConfig();
    ZentMod other(folder.Path(), driver);
    other.LoadConfig();
    EXPECT_EQ(other.ConfigText, loaded);
}

TEST_F(ConfigFile, FailedSaveLeavesTheOldFileAndTheTextIntact) {
    const std::string old = CrLf("[General]\nCOMPORT= 1\n[END]\n");
    WriteFile(File(), old);
    // The trailing text is there on purpose: a successful save would cut it, so finding it
    // afterwards shows that ConfigText is not changed before the write has succeeded.
    mod.ConfigText = CrLf("[General]\nCOMPORT= 7\n[END]\n trailing");
    const std::string edited = mod.ConfigText;
    {
        // In force only until the end of this block, so the checks after it run without the limit.
        zent::testing::FileSizeLimit full;
        EXPECT_THROW(mod.SaveConfig(), ZentError);
    }
    EXPECT_EQ(ReadFile(File()), old);
    EXPECT_EQ(mod.ConfigText, edited);
    EXPECT_EQ(testing::FolderNames(folder.Path()), (std::vector<std::string>{kLockName, "tovrel.cfg"}))
        << "the temporary file is removed";
}

// A link planted where a fixed temporary name would be: the save neither writes through it
// nor turns tovrel.cfg into it.
TEST_F(ConfigFile, SaveNeverFollowsAPlantedLink) {
    WriteFile(File(), CrLf("[General]\nCOMPORT= 1\n[END]\n"));
    const std::filesystem::path victim = folder.Path() / "victim";
    WriteFile(victim, "precious");
    for (const char* name : {"tovrel.cfg.tmp", "tovrel.cfg.tmp-1", "tovrel.cfg~"})
        std::filesystem::create_symlink(victim, folder.Path() / name);
    mod.ConfigText = CrLf("[General]\nCOMPORT= 7\n[END]\n");
    mod.SaveConfig();
    EXPECT_EQ(ReadFile(victim), "precious");
    // Moving a planted link into place would have left tovrel.cfg as a link to the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(ReadFile(File()), CrLf("[General]\nCOMPORT= 7\n[END]\n"));
    EXPECT_EQ(testing::FolderNames(folder.Path()),
              (std::vector<std::string>{kLockName, "tovrel.cfg", "tovrel.cfg.tmp", "tovrel.cfg.tmp-1",
                                        "tovrel.cfg~", "victim"}))
        << "nothing left behind, nothing else touched";
}

// Temporary files a kill left behind are never read; those of our own exact name pattern
// are removed when the folder is next used, anything else of a similar name stays.
TEST_F(ConfigFile, TemporaryFilesLeftByAKillAreRemovedByTheirExactName) {
    WriteFile(File(), CrLf("[General]\nCOMPORT= 1\n[END]\n"));
    // Each name misses the pattern in one way: no dash, no digits, a letter after the digits,
    // another base name, or 21 digits. The name with 18446744073709551615, the largest 64-bit
    // unsigned number, does match and is removed.
    const std::vector<std::string> others{"tovrel.cfg.tmp", "tovrel.cfg.tmp-", "tovrel.cfg.tmp-12x",
                                          "other.cfg.tmp-5", "tovrel.cfg.tmp-123456789012345678901"};
    for (const std::string& name : others) WriteFile(folder.Path() / name, "keep");
    // An interrupted save leaves its temporary file and the writers' lock file it made first.
    WriteFile(folder.Path() / kLockName, "");
    WriteFile(folder.Path() / "tovrel.cfg.tmp-17", "half");
    WriteFile(folder.Path() / "tovrel.cfg.tmp-18446744073709551615", "half");
    // A matching name is not enough: this is a folder, so it must stay.
    std::filesystem::create_directory(folder.Path() / "tovrel.cfg.tmp-99");
    // The load itself does the clearing; no save is needed for it.
    mod.LoadConfig();
    EXPECT_EQ(mod.ConfigText, CrLf("[General]\nCOMPORT= 1\n[END]\n"));
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {kLockName, "tovrel.cfg", "tovrel.cfg.tmp-99"});
    // The names are compared in order, so the expected list must be sorted as the folder listing
    // is.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing::FolderNames(folder.Path()), expected);
    for (const std::string& name : others) EXPECT_EQ(ReadFile(folder.Path() / name), "keep");
}

// A load makes no file: in a folder no writer of ours has used, not even the lock.
TEST_F(ConfigFile, ALoadCreatesNoFile) {
    WriteFile(File(), CrLf("[General]\nCOMPORT= 1\n[END]\n"));
    WriteFile(folder.Path() / "tovrel.cfg.tmp-17", "half");
    mod.LoadConfig();
    EXPECT_EQ(testing::FolderNames(folder.Path()), (std::vector<std::string>{"tovrel.cfg", "tovrel.cfg.tmp-17"}));
}

TEST_F(ConfigFile, SaveKeepsTheFilesPermissions) {
    WriteFile(File(), CrLf("[General]\nCOMPORT= 1\n[END]\n"));
    using std::filesystem::perms;
    // This is mode 0640. A file newly created under the common umask of 022 would get 0644, so a
    // save that did not carry the old mode over would be noticed.
    std::filesystem::permissions(File(), perms::owner_read | perms::owner_write | perms::group_read);
    mod.LoadConfig();
    mod.SaveConfig();
    EXPECT_EQ(std::filesystem::status(File()).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(ConfigFile, SaveNeverWritesAFileTooLongToLoadAgain) {
    const std::string old = CrLf("[General]\nCOMPORT= 1\n[END]\n");
    WriteFile(File(), old);
    // Ending in ']' at the size limit, the saved form (with its CR LF) would be 2 too long.
    std::string text = CrLf("[General]\nCOMPORT= 1\n");
    // Pads with spaces so that [END] finishes exactly at the limit: the 5 is the length of [END],
    // and the size is read before the text is extended.
    text += std::string(kLastPosition - text.size() - 5, ' ') + "[END]";
    ASSERT_EQ(text.size(), static_cast<std::size_t>(kLastPosition));
    mod.ConfigText = text;
    try {
        mod.SaveConfig();
        FAIL() << "saved " << ReadFile(File()).size() << " bytes";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrOverflow);
    }
    EXPECT_EQ(ReadFile(File()), old);
    // The refusal comes before the text is cut or given its line end, so the user's edit is still
    // in memory.
    EXPECT_EQ(mod.ConfigText, text);
    // Two characters less fit exactly, and load back.
    mod.ConfigText = text.substr(0, text.size() - 7) + "[END]";
    // Dropping 7 characters and putting back the 5 of [END] gives 32765; the CR LF added by the
    // save brings it to 32767, the longest text a load accepts.
    mod.SaveConfig();
    ZentMod other(folder.Path(), driver);
    other.LoadConfig();
    EXPECT_EQ(other.ConfigText.size(), static_cast<std::size_t>(kLastPosition));
}

// A save keeps the text up to its last bracket. With no bracket there is nothing to keep, so it
// throws instead of replacing the file with an empty one.
TEST_F(ConfigFile, TextWithoutAnyBracketIsNotSaved) {
    WriteFile(File(), "keep");
    mod.ConfigText = "no sections at all";
    EXPECT_THROW(mod.SaveConfig(), ZentError);
    EXPECT_EQ(ReadFile(File()), "keep");
}

}  // namespace
}  // namespace zent::engine
