/*
 * Helpers for command-line tests. Records and files are written and read back through TPassList
 * directly. Run calls cli::Run in the same process, catching its output and exit code and taking
 * environment variables from env_ instead of the real environment. A test derives from CliFixture,
 * fills env_, writes its inputs with Save or PasswordFile, runs commands, and then checks the
 * code, both output strings and the files left in folder_.
 */
#pragma once
// Runs torvane-cli commands in-process on data files written by the record list itself.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/sjis_utf8.h"
#include "store/pass_list.h"
#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"
#ifdef _WIN32
#include "win/secure_random_win.h"
#endif

namespace torvane::clitest {

// Turns year, month and day into a TDate through TryEncodeDate; day starts at 0 before the call.
inline TDate Day(int y, int m, int d) {
    TDate day = 0;
    TryEncodeDate(y, m, d, day);
    return day;
}

// Every record gets the first date 2001/06/19. The merge test looks for that text in a formatted
// line and replaces it.
inline TPassItem Record(const std::string& path, const std::string& title, const std::string& user = "") {
    TPassItem item;
    item.Path = path;
    item.Title = title;
    item.UserID = user;
    item.FirstDate = Day(2001, 6, 19);
    return item;
}

// A command-line argument as the platform passes it: UTF-8 natively, Shift_JIS on Windows.
inline std::string Arg(const std::string& sjis) {
#ifdef _WIN32
    // On Windows the Shift_JIS bytes are passed through unchanged; elsewhere they are converted to
    // UTF-8 first.
    return sjis;
#else
    std::string utf8;
    cli::AppendSjisAsUtf8(sjis, utf8);
    return utf8;
#endif
}

class CliFixture : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    // Each call gets fresh output streams, so a Result holds only what that one command wrote.
    Result Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        // The lookup reads env_ when cli::Run asks for a name, not when the lambda is made, so a
        // test may set env_ any time before Run. A name that is not in env_ counts as unset.
        const cli::EnvLookup env = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        };
        const int code = cli::Run(args, env, out, err, fileOps_, collator_, random_);
        return {code, out.str(), err.str()};
    }

    // Writes the records with a list of its own, protected only when a password is given, and
    // returns the full path. Because EXPECT_TRUE is used, a failed write marks the test failed but
    // still returns the path.
    std::string Save(const std::string& name, const std::vector<TPassItem>& items, const std::string& password = "") {
        ScriptedPrompts prompts;
        TPassList list(prompts, collator_, fileOps_);
        list.Encrypted = !password.empty();
        list.Password = password;
        for (const TPassItem& item : items) list.AppendItem(item);
        const std::string file = folder_.File(name);
        EXPECT_TRUE(list.SaveToFile(file));
        return file;
    }

    // Reads a file back with the same settings Save used. A load that does not give Loaded fails
    // the test, and whatever the list holds is still returned.
    std::vector<TPassItem> Load(const std::string& file, const std::string& password = "") {
        ScriptedPrompts prompts;
        TPassList list(prompts, collator_, fileOps_);
        list.Encrypted = !password.empty();
        list.Password = password;
        EXPECT_EQ(LoadResult::Loaded, list.LoadFromFile(file));
        std::vector<TPassItem> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
        return items;
    }

    // Numbers the files pw1.txt, pw2.txt and so on, so that two password files in one test never
    // overwrite each other. The merge test's check of the folder's names relies on this numbering.
    std::string PasswordFile(const std::string& content) {
        const std::string file = folder_.File("pw" + std::to_string(++passwordFiles_) + ".txt");
        listtest::WriteBytes(file, content);
        return file;
    }

    listtest::Folder folder_;
    std::map<std::string, std::string> env_;
    listtest::NativeFileOps fileOps_;
    ByteCollator collator_;
#ifdef _WIN32
    // The random source for cli::Run is chosen per platform.
    win::WinSecureRandom random_;
#else
    PosixSecureRandom random_;
#endif
    int passwordFiles_ = 0;
};

}  // namespace torvane::clitest
