// torvane-cli.exe itself, on files in a Japanese folder with Japanese names and a Japanese
// password: the arguments and the environment reach it whole whatever the system's code page
// (this file also runs under an English system's code page, 1252).
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "store/pass_item.h"
#include "tests/win/program_folder.h"
#include "win/text.h"

namespace torvane {
namespace {

using win::ToWide;

struct Outcome {
    DWORD code = 99;
    std::string out;
    std::string err;
};

// Runs the built torvane-cli.exe with the arguments (Shift_JIS); its output and its messages go
// to files of the folder.
Outcome RunCli(const wintest::ProgramFolder& folder, const std::vector<std::string>& args) {
    std::wstring dir = ToWide(TORVANE_BUILD_DIR);
    for (wchar_t& c : dir) {
        if (c == L'/') c = L'\\';
    }
    std::wstring commandLine = L"\"Z:" + dir + L"\\torvane-cli.exe\"";
    for (const std::string& arg : args) commandLine += L" \"" + ToWide(arg) + L"\"";
    const std::string outFile = folder.File("出力.txt");
    const std::string errFile = folder.File("報告.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto create = [&](const std::string& file) {
        return CreateFileW(ToWide(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE out = create(outFile);
    const HANDLE err = create(errFile);
    Outcome outcome;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &outcome.code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    outcome.out = wintest::ReadBytes(outFile);
    outcome.err = wintest::ReadBytes(errFile);
    return outcome;
}

TEST(CliRunTest, JapaneseNamesAndPasswordsReachTheCommandWhole) {
    wintest::ProgramFolder folder;
    TPassItem record;
    record.Path = "ソフト";
    record.Title = "表計算";
    const std::string line = FormatLine(record) + "\r\n";
    const std::string plain = folder.File("台帳.csv");
    wintest::WriteBytes(plain, line);
    const std::string password = "合言葉ソ";  // a trail byte that is "\"
    const std::string locked = folder.File("台帳.tvd");
    std::ostringstream out, err;
    ASSERT_EQ(cli::kExitOk, cli::Run({"convert", plain, locked},
                                     [&](const std::string&) -> std::optional<std::string> { return password; }, out,
                                     err))
        << err.str();
    const std::string passwordFile = folder.File("鍵.txt");
    wintest::WriteBytes(passwordFile, password + "\r\n");
    // Strong files, whose key is the UTF-8 of the password: one under the same Shift_JIS
    // password, one under a UTF-8 password file with a character Shift_JIS lacks (an emoji).
    const std::string strong = folder.File("台帳.TVDX"), emojiStrong = folder.File("絵文字.tvdx");
    const std::string utf8File = folder.File("utf8.txt");
    wintest::WriteBytes(utf8File, "\xE9\x8D\xB5\xF0\x9F\x94\x91\n");
    ASSERT_EQ(cli::kExitOk, cli::Run(
                                {"convert", plain, strong},
                                [&](const std::string&) -> std::optional<std::string> { return password; }, out, err))
        << err.str();
    ASSERT_EQ(cli::kExitOk,
              cli::Run(
                  {"convert", "--new-password-file", utf8File, plain, emojiStrong},
                  [&](const std::string&) -> std::optional<std::string> { return std::nullopt; }, out, err))
        << err.str();

    const struct {
        std::vector<std::string> args;
        const wchar_t* environment;  // TORVANE_PASSWORD, or none
        DWORD code;
    } cases[] = {
        {{"dump", plain}, nullptr, cli::kExitOk},
        {{"dump", locked}, L"合言葉ソ", cli::kExitOk},
        {{"dump", "--password-file", passwordFile, locked}, nullptr, cli::kExitOk},
        {{"dump", locked}, L"合言葉ゾ", cli::kExitWrongPassword},
        {{"dump", strong}, L"合言葉ソ", cli::kExitOk},
        {{"dump", "--password-file", passwordFile, strong}, nullptr, cli::kExitOk},
        {{"dump", strong}, L"合言葉ゾ", cli::kExitWrongPassword},
        {{"dump", "--password-file", utf8File, emojiStrong}, nullptr, cli::kExitOk},
        {{"dump", "--password-file", passwordFile, emojiStrong}, nullptr, cli::kExitWrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.environment ? " with the environment's password" : ""));
        SetEnvironmentVariableW(L"TORVANE_PASSWORD", c.environment);
        const Outcome outcome = RunCli(folder, c.args);
        EXPECT_EQ(c.code, outcome.code) << outcome.err;
        if (c.code == cli::kExitOk) {
            EXPECT_EQ(line, outcome.out);
        } else {
            EXPECT_NE(std::string::npos, outcome.err.find(": wrong password")) << outcome.err;
        }
    }
    SetEnvironmentVariableW(L"TORVANE_PASSWORD", nullptr);
}

}  // namespace
}  // namespace torvane
