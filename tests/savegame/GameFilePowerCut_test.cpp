// A save cut off part way, by a disk that fails at some byte or by the
// program dying at some moment of the save: the old file stays byte for byte
// and the save-slot list, read again from the disk, is what it was. Each cut
// save runs in a child process, so that the limits and kills stay there.
#include "SaveFixture.h"

#include "support/TestRandom.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using save_test::SmallGameTest;

class GameFilePowerCutTest : public SmallGameTest
{
protected:
    std::string path;
    std::vector<uint8_t> old;

    void SetUp() override
    {
        build_fixture();
        ASSERT_EQ(game_file_list.save_game(0, "CUT", "old"), 1);
        path = game_file_list.path(1);
        old = bytes_of(path);
        ASSERT_FALSE(old.empty());
        // The game goes on, so that the next save has other bytes.
        group_list.add_new("Fourth", "FOURTH", 1.0f);
        game.souvenirs = 99;
    }

    // The list as a fresh scan of the disk gives it.
    static std::vector<std::string> scanned()
    {
        game_file_list.free_entries();
        game_file_list.scan(GameFileList::save_folder, false);
        std::vector<std::string> out;
        for (int32_t n = 1; n <= game_file_list.count(); ++n) {
            const GameFile* e = game_file_list.entry(n);
            out.push_back(std::string(e->path) + "|" + e->get_name() + "|" +
                          std::to_string(e->save_time));
        }
        return out;
    }

    // The save over entry 1 in a child whose files may grow to limit bytes;
    // a write past it fails, or with the signal's default action kills the
    // child at that write. The child's exit status.
    static int save_in_child(rlim_t limit, bool die_at_limit)
    {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit l{limit, limit};
            std::signal(SIGXFSZ, die_at_limit ? SIG_DFL : SIG_IGN);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            if (setrlimit(RLIMIT_FSIZE, &l) != 0)
                _exit(3);
            game_file_list.clear_last_error();
            const int16_t saved = game_file_list.save_game(1, "", "new");
            // Refused, with a reason, and the entry as it was.
            const bool kept = saved == -1 && game_file_list.last_error[0] &&
                              std::strcmp(game_file_list.entry(1)->get_name(), "old") == 0;
            _exit(saved != -1 ? 1 : kept ? 0 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
};

TEST_F(GameFilePowerCutTest, FailingWritesLeaveTheOldFileAndTheList)
{
    const std::vector<std::string> before = scanned();
    ASSERT_EQ(before.size(), 1u);
    TestRandom random(630);
    for (int32_t round = 0; round < 8; ++round) {
        const auto limit = rlim_t(random.below(uint32_t(old.size())));
        SCOPED_TRACE(limit);
        const int status = save_in_child(limit, false);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(bytes_of(path) == old);
        // The partial temporary file went with the failure.
        for (const std::string& f : files_below(dir.path()))
            EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
        EXPECT_EQ(scanned(), before);
    }
}

TEST_F(GameFilePowerCutTest, AProgramKilledDuringTheSaveLeavesTheOldFileAndTheList)
{
    const std::vector<std::string> before = scanned();
    TestRandom random(631);
    // Killed at the write that crosses a random size.
    for (int32_t round = 0; round < 6; ++round) {
        const auto limit = rlim_t(random.below(uint32_t(old.size())));
        SCOPED_TRACE(limit);
        const int status = save_in_child(limit, true);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        EXPECT_TRUE(bytes_of(path) == old);
        EXPECT_EQ(scanned(), before);
    }
    // Killed at a random moment: the file is the old one or the new one
    // whole, never a mix; what the moment was is the machine's.
    std::vector<std::vector<uint8_t>> seen;
    for (int32_t round = 0; round < 6; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            game_file_list.save_game(1, "", "new");
            _exit(0);
        }
        usleep(useconds_t(random.below(3000)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        seen.push_back(bytes_of(path));
        // A later round starts from the old file again.
        if (seen.back() != old)
            write_bytes(path, old);
    }
    // The new save whole, made here.
    ASSERT_EQ(game_file_list.save_game(1, "", "new"), 1);
    const std::vector<uint8_t> fresh = bytes_of(path);
    ASSERT_NE(fresh, old);
    for (const auto& bytes : seen)
        EXPECT_TRUE(bytes == old || bytes == fresh);
    // A temporary file a killed save left is no entry of the list.
    const std::vector<std::string> after = scanned();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
}

} // namespace
