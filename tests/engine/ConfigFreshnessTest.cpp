// Two copies of one tovrel.cfg, as the two plug-ins hold them, and the other writers a person
// has (zent-codes, an editor): a change on disk is seen at the next use, every save applies its
// edit to the freshest file, unsaved edits survive a re-read, and nothing is lost or recreated.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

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

constexpr const char* kStoredLine = "G101011110000,Mute\r\n";

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr uid_t kNobody = 65534;

// The exit code of body, run in a child process that file permissions hold: as nobody, given
// owned, when the tests run as root. -1 when it could not be run or did not exit by itself.
int ExitCodeHeldByPermissions(const std::vector<std::filesystem::path>& owned, const std::function<int()>& body) {
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const std::filesystem::path& path : owned)
            if (::chown(path.c_str(), kNobody, kNobody) != 0) return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(10);
        int code = 0;
        try {
            code = body();
        } catch (...) {
            code = 15;
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// While it lives, std::cerr takes nothing and raises on a write, as a stream with its
// exceptions on does when its output fails: a failure that is no ZentError.
class RefusingErrorStream {
public:
    RefusingErrorStream() : m_was(std::cerr.rdbuf(&m_refusing)) { std::cerr.exceptions(std::ios::badbit); }
    ~RefusingErrorStream() {
        std::cerr.exceptions(std::ios::goodbit);
        std::cerr.rdbuf(m_was);
    }
    RefusingErrorStream(const RefusingErrorStream&) = delete;
    RefusingErrorStream& operator=(const RefusingErrorStream&) = delete;

private:
    struct Refusing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } m_refusing;
    std::streambuf* m_was;
};

ZentMod::ConfigEdit AddSonyCommand(const std::string& code, const std::string& name) {
    return [code, name](ZentMod& engine) { return engine.AddCommandLine("SONY", code, name); };
}

class ConfigFreshness : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(File(), CrLf(testing::kSmallConfig));
        input.LoadConfig();
        output.LoadConfig();
    }
    std::filesystem::path File() const { return folder.Path() / "tovrel.cfg"; }
    // The shared file moved to sub/name, and a link to it in its place; where it went.
    std::filesystem::path LinkedFrom(const std::string& sub, const std::string& name) const {
        const std::filesystem::path target = folder.Path() / sub / name;
        std::filesystem::create_directory(target.parent_path());
        std::filesystem::rename(File(), target);
        std::filesystem::create_symlink(target, File());
        return target;
    }
    // body's exit code for a copy loaded from a folder of its own that can be written but not
    // read, as ExitCodeHeldByPermissions runs it; the folder is readable again afterwards.
    int ExitCodeInUnreadableFolder(const std::function<int(ZentMod&)>& body) const {
        const std::filesystem::path locked = FolderWithConfig(kUnreadable);
        const int code = ExitCodeHeldByPermissions({locked, locked / "tovrel.cfg"}, [&] {
            if (::chmod(locked.c_str(), 0333) != 0) return 11;
            sim::SimKavrin own;
            ZentMod engine(locked, own);
            engine.LoadConfig();
            return body(engine);
        });
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        return code;
    }
    static constexpr const char* kUnreadable = "locked";
    // A folder of its own beside the shared one, holding a configuration.
    std::filesystem::path FolderWithConfig(const std::string& name) const {
        const std::filesystem::path made = folder.Path() / name;
        std::filesystem::create_directory(made);
        WriteFile(made / "tovrel.cfg", CrLf(testing::kSmallConfig));
        return made;
    }
    // As an editor saves: a new file renamed over the old one.
    void EditByHand(const std::string& from, const std::string& to) {
        std::string text = ReadFile(File());
        text.replace(text.find(from), from.size(), to);
        WriteFile(folder.Path() / "edited~", text);
        std::filesystem::rename(folder.Path() / "edited~", File());
    }

    ScratchFolder folder;
    sim::SimKavrin driver;
    ZentMod input{folder.Path(), driver};
    ZentMod output{folder.Path(), driver};
};

TEST_F(ConfigFreshness, ACommandStoredByOneCopyIsSeenByTheOtherAndKeptByItsSave) {
    ASSERT_TRUE(input.EditAndSave(AddSonyCommand("G101011110000", "Mute"),
                                  ZentMod::OnSaveFailure::UndoEdit));
    EXPECT_TRUE(output.RefreshConfig());
    EXPECT_TRUE(output.LookupCode("101011110000"));
    EXPECT_EQ(output.CurrentCommand, "Mute");
    EXPECT_FALSE(output.RefreshConfig()) << "read once, not again while the file stays";

    ASSERT_TRUE(output.SetBeepOn(true));
    const std::string file = ReadFile(File());
    EXPECT_TRUE(Holds(file, kStoredLine));
    EXPECT_TRUE(Holds(file, "BEEPON= 1\r\n"));
}

// The other order, and with no use in between: the save itself reads the file first.
TEST_F(ConfigFreshness, AStaleCopysSaveAppliesItsEditToTheFreshestFile) {
    ASSERT_TRUE(output.SetBeepOn(true));
    ASSERT_TRUE(input.EditAndSave(AddSonyCommand("G101011110000", "Mute"),
                                  ZentMod::OnSaveFailure::UndoEdit));
    const std::string file = ReadFile(File());
    EXPECT_TRUE(Holds(file, kStoredLine));
    EXPECT_TRUE(Holds(file, "BEEPON= 1\r\n"));
    EXPECT_EQ(input.ConfigText, file);
}

TEST_F(ConfigFreshness, UnsavedEditsSurviveTheReReadAndReachTheFileWithTheNextSave) {
    ASSERT_TRUE(input.EditUnsaved([](ZentMod& e) { return e.ReplaceGeneralKey("PROTOCOL", "0"); }));
    ASSERT_TRUE(output.SetZonboEnabled(0));
    EXPECT_TRUE(input.RefreshConfig());
    EXPECT_TRUE(Holds(input.ConfigText, "ZONBO= 0\r\n"));
    EXPECT_TRUE(Holds(input.ConfigText, "PROTOCOL= 0\r\n")) << "the unsaved edit is applied again";
    EXPECT_TRUE(Holds(ReadFile(File()), "PROTOCOL= 1\r\n")) << "and not yet written";

    input.SaveConfig();
    const std::string file = ReadFile(File());
    EXPECT_TRUE(Holds(file, "ZONBO= 0\r\n"));
    EXPECT_TRUE(Holds(file, "PROTOCOL= 0\r\n"));
}

// A reload the host was asked for reads the file even when nothing tells it changed (a file
// system with coarse times), under the re-read's rules: unsaved edits applied again, the copy
// kept when the file is gone.
TEST_F(ConfigFreshness, AReloadReadsTheFileThoughItLooksTheSameAndKeepsWhatARereadKeeps) {
    ASSERT_TRUE(input.EditUnsaved([](ZentMod& e) { return e.ReplaceGeneralKey("PROTOCOL", "0"); }));
    ASSERT_FALSE(input.RefreshConfig()) << "nothing tells the file changed";
    EXPECT_TRUE(input.ReloadConfig());
    EXPECT_TRUE(Holds(input.ConfigText, "PROTOCOL= 0\r\n")) << "the unsaved edit is applied again";

    std::filesystem::remove(File());
    const std::string kept = input.ConfigText;
    EXPECT_FALSE(input.ReloadConfig());
    EXPECT_TRUE(input.ConfigFileMissing());
    EXPECT_EQ(input.ConfigText, kept);
    WriteFile(File(), CrLf(testing::kSmallConfig));
    EXPECT_TRUE(input.ReloadConfig());
    EXPECT_FALSE(input.ConfigFileMissing());
    EXPECT_TRUE(Holds(input.ConfigText, "PROTOCOL= 0\r\n"));
}

// A setting the other copy wrote is taken; one changed here and not in the file stays.
TEST_F(ConfigFreshness, ASettingChangedInTheFileIsTakenAndOneChangedOnlyHereStays) {
    input.ReadGeneralSettings();
    input.Settings.ProcDelay = 33;
    ASSERT_FALSE(input.Settings.BeepOn);
    ASSERT_TRUE(output.SetBeepOn(true));
    ASSERT_TRUE(input.RefreshConfig());
    EXPECT_TRUE(input.Settings.BeepOn);
    EXPECT_EQ(input.Settings.ProcDelay, 33);
    EXPECT_EQ(input.Settings.ComPort, 3);
}

TEST_F(ConfigFreshness, AnUnsavedEditThatNoLongerFitsIsDropped) {
    ASSERT_TRUE(input.EditUnsaved(AddSonyCommand("G1111", "Later")));
    EditByHand("[SONY]", "[SONX]");
    EXPECT_TRUE(input.RefreshConfig());
    EXPECT_EQ(input.ConfigText, ReadFile(File()));
    input.SaveConfig();
    EXPECT_FALSE(Holds(ReadFile(File()), "Later"));
}

TEST_F(ConfigFreshness, AHandEditIsSeenAtTheNextUse) {
    EditByHand("G101010010000,Power", "G101010010000,Power\r\nG110011001100,Input");
    ASSERT_TRUE(output.RefreshConfig());
    EXPECT_TRUE(output.LookupCode("110011001100"));
    EXPECT_EQ(output.CurrentCommand, "Input");
    ASSERT_TRUE(output.SetComPort(4));
    EXPECT_TRUE(Holds(ReadFile(File()), "G110011001100,Input\r\n"));
}

TEST_F(ConfigFreshness, ASaveOfWhatTheFileHoldsWritesNothing) {
    const auto inode = std::filesystem::hard_link_count(File());
    struct stat before {};
    ::stat(File().c_str(), &before);
    output.SaveConfig();
    ASSERT_TRUE(output.SetComPort(3)) << "COMPORT= 3 already";
    ASSERT_TRUE(output.SetBeepOn(false)) << "BEEPON= 0 already";
    struct stat after {};
    ::stat(File().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(output.ConfigWrites(), 0u);
    EXPECT_EQ(std::filesystem::hard_link_count(File()), inode);

    ASSERT_TRUE(output.SetBeepOn(true));
    EXPECT_EQ(output.ConfigWrites(), 1u);
}

TEST_F(ConfigFreshness, AFileRemovedWhileInUseIsNotCreatedAgain) {
    std::filesystem::remove(File());
    EXPECT_FALSE(output.RefreshConfig());
    EXPECT_TRUE(output.ConfigFileMissing());
    EXPECT_TRUE(output.LookupCode("101010010000")) << "the copy in memory is kept";
    try {
        output.SetBeepOn(true);
        FAIL() << "saved";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrFileNotFound);
        EXPECT_TRUE(Holds(e.Description, "removed")) << e.Description;
    }
    EXPECT_FALSE(std::filesystem::exists(File()));

    WriteFile(File(), CrLf(testing::kSmallConfig));
    EXPECT_TRUE(output.RefreshConfig());
    EXPECT_FALSE(output.ConfigFileMissing());
}

// Writers in other processes at once, each adding its own command: none is lost.
TEST_F(ConfigFreshness, WritersAtOnceLoseNoOnesChange) {
    constexpr int kWriters = 6;
    constexpr int kEditsEach = 5;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sim::SimKavrin own;
            ZentMod writer(folder.Path(), own);
            int failures = 0;
            try {
                writer.LoadConfig();
                for (int e = 0; e < kEditsEach; ++e) {
                    const std::string name = "W" + std::to_string(w) + "E" + std::to_string(e);
                    std::string code = "G1";
                    for (int bit = 0; bit < 8; ++bit) code += ((w * kEditsEach + e) >> bit & 1) ? '1' : '0';
                    if (!writer.EditAndSave(AddSonyCommand(code, name), ZentMod::OnSaveFailure::KeepEdit))
                        ++failures;
                }
            } catch (...) {
                ++failures;
            }
            ::_exit(failures);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string file = ReadFile(File());
    for (int w = 0; w < kWriters; ++w)
        for (int e = 0; e < kEditsEach; ++e)
            EXPECT_TRUE(Holds(file, ",W" + std::to_string(w) + "E" + std::to_string(e) + "\r\n"))
                << w << " " << e;
}

TEST_F(ConfigFreshness, ALinkedFileKeepsItsLinkAndItsTargetIsReplaced) {
    const std::filesystem::path dotfiles = LinkedFrom("dotfiles", "zent.cfg").parent_path();
    ZentMod linked(folder.Path(), driver);
    linked.LoadConfig();
    ASSERT_TRUE(linked.SetBeepOn(true));
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_TRUE(Holds(ReadFile(dotfiles / "zent.cfg"), "BEEPON= 1\r\n"));
    EXPECT_EQ(testing::FolderNames(dotfiles), (std::vector<std::string>{".zent.cfg.lock", "zent.cfg"}))
        << "the temporary file was made and renamed beside the target, under the target's lock";
    // Seen through the link by the other copy.
    EXPECT_TRUE(output.RefreshConfig());
    EXPECT_TRUE(Holds(output.ConfigText, "BEEPON= 1\r\n"));
}

// One copy reads the configuration through a link, another from the file itself: both take
// the one lock beside the file, so neither saves over a change the other has not seen.
TEST_F(ConfigFreshness, AWriterThroughALinkAndOneNamingTheFileTakeOneLock) {
    const std::filesystem::path shared = LinkedFrom("shared", "tovrel.cfg").parent_path();
    ZentMod linked(folder.Path(), driver);
    ZentMod direct(shared, driver);
    linked.LoadConfig();
    direct.LoadConfig();
    ASSERT_TRUE(linked.SetBeepOn(true));
    ASSERT_TRUE(direct.EditAndSave(AddSonyCommand("G101011110000", "Mute"), ZentMod::OnSaveFailure::UndoEdit));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".tovrel.cfg.lock")) << "a lock beside the link";
    EXPECT_TRUE(std::filesystem::exists(shared / ".tovrel.cfg.lock"));
    const std::string file = ReadFile(shared / "tovrel.cfg");
    EXPECT_TRUE(Holds(file, "BEEPON= 1\r\n") && Holds(file, kStoredLine)) << file;
}

TEST_F(ConfigFreshness, ALinkThatLeadsNowhereIsNotReplaced) {
    std::filesystem::remove(File());
    std::filesystem::create_symlink(folder.Path() / "gone" / "zent.cfg", File());
    ZentMod linked(folder.Path(), driver);
    linked.ConfigText = CrLf(testing::kSmallConfig);
    EXPECT_THROW(linked.SaveConfig(), ZentError);
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
}

// A folder that can be written but not read: the rename happens, so the save has happened;
// only the folder's flush is missing, which the save says instead of failing.
TEST_F(ConfigFreshness, ASaveThatRenamedIsASaveEvenWhenTheFolderCannotBeFlushed) {
    const int code = ExitCodeInUnreadableFolder([](ZentMod& engine) {
        if (!engine.SetBeepOn(true)) return 12;
        if (!Holds(engine.LastSaveWarning(), "cannot open the folder")) return 13;
        if (!Holds(engine.ConfigText, "BEEPON= 1\r\n")) return 14;
        return 0;
    });
    ASSERT_NE(code, -1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Holds(ReadFile(folder.Path() / kUnreadable / "tovrel.cfg"), "BEEPON= 1\r\n"));
}

// The save replaced the file and then failed on its note that the folder was not flushed: the
// edit is undone whatever the failure, so the caller's edit is not applied again later.
TEST_F(ConfigFreshness, AnEditIsUndoneOnAFailedSaveOfAnyKind) {
    const int code = ExitCodeInUnreadableFolder([](ZentMod& engine) {
        int applied = 0;
        const auto addMute = [&applied](ZentMod& e) {
            ++applied;
            return e.AddCommandLine("SONY", "G101011110000", "Mute");
        };
        try {
            const RefusingErrorStream refusing;
            engine.EditAndSave(addMute, ZentMod::OnSaveFailure::UndoEdit);
            return 12;
        } catch (const ZentError&) {
            return 13;
        } catch (const std::exception&) {
            // the failure expected
        }
        if (Holds(engine.ConfigText, kStoredLine)) return 14;
        engine.RefreshConfig();  // the file the save did replace
        return applied == 1 ? 0 : 16;
    });
    EXPECT_EQ(code, 0);
}

// An unsaved edit that fails in another way than the engine's own errors when applied again
// is dropped; the others are applied before the failure is raised.
TEST_F(ConfigFreshness, AnUnsavedEditFailingOnItsReplayIsDroppedAndTheOthersKept) {
    int calls = 0;
    ASSERT_TRUE(input.EditUnsaved([&calls](ZentMod& engine) {
        if (++calls > 1) throw std::runtime_error("cannot be applied again");
        return engine.AddCommandLine("SONY", "G101011110000", "Mute");
    }));
    ASSERT_TRUE(input.EditUnsaved(AddSonyCommand("G101011110001", "Other")));
    EditByHand("COMPORT= 3", "COMPORT= 4");
    EXPECT_THROW(input.RefreshConfig(), std::runtime_error);
    EXPECT_TRUE(Holds(input.ConfigText, "G101011110001,Other\r\n"));
    EXPECT_TRUE(Holds(input.ConfigText, "COMPORT= 4\r\n"));
    EXPECT_FALSE(Holds(input.ConfigText, kStoredLine));
    EditByHand("COMPORT= 4", "COMPORT= 5");
    EXPECT_NO_THROW(input.RefreshConfig());
    EXPECT_EQ(calls, 2);
    input.SaveConfig();
    EXPECT_TRUE(Holds(ReadFile(File()), "G101011110001,Other\r\n"));
}

// A shared folder where another user made the lock file: it cannot be written, and need not
// be, to be locked.
TEST_F(ConfigFreshness, ALockFileThatCannotBeWrittenStillLocks) {
    const std::filesystem::path shared = FolderWithConfig("shared");
    WriteFile(shared / ".tovrel.cfg.lock", "");
    // Not the child's to write: root's 0644 file when the tests run as root, else read-only.
    std::filesystem::permissions(shared / ".tovrel.cfg.lock", ::geteuid() == 0
                                                                   ? std::filesystem::perms(0644)
                                                                   : std::filesystem::perms(0444));
    const int code = ExitCodeHeldByPermissions({shared, shared / "tovrel.cfg"}, [&] {
        sim::SimKavrin own;
        ZentMod engine(shared, own);
        engine.LoadConfig();
        return engine.SetBeepOn(true) ? 0 : 12;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Holds(ReadFile(shared / "tovrel.cfg"), "BEEPON= 1\r\n"));
}

}  // namespace
}  // namespace zent::engine
