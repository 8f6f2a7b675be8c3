// How the memo box copes with memos of megabytes, in one line and in many: the time to show a
// record with such a memo (the record and the first of the memo on the screen, the box usable
// for everything but typing), until the whole memo is in the box, and a keystroke in the
// middle of it from the key to the stored record and the painted box.
// Goals: showing under 1 s, a keystroke under 100 ms. Prints the figures; asserts nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_window_win.h"
#include "app/main_form_win.h"
#include "bench/wine/window_timing.h"
#include "editor/prop_form_win.h"
#include "settings/init_param.h"
#include "store/pass_item.h"
#include "win/platform_win.h"

namespace torvane {
namespace {

using bench::Clock;
using bench::MakeMemo;
using bench::Ms;
using bench::Pump;
using bench::WriteFileBytes;

constexpr int kKeystrokes = 7;
constexpr double kShowGoalMs = 1000;
constexpr double kKeyGoalMs = 100;

struct Case {
    int megabytes;
    bool inLines;
    std::string Title() const {
        return "memo " + std::to_string(megabytes) + " MB" + (inLines ? " lines" : " one line");
    }
};

const Case kCases[] = {{1, false}, {5, false}, {10, false}, {1, true}, {5, true}, {10, true}};

int Run() {
    const std::string folder = bench::ScratchFolder("torvane-memo-");
    const std::string data = folder + "\\data.csv";
    const std::string program = folder + "\\Torvane.exe";
    const std::string ini = folder + "\\Torvane.ini";
    std::string text;
    for (const Case& c : kCases) {
        TPassItem item;
        item.Path = "memo";
        item.Title = c.Title();
        item.Memo = MakeMemo(static_cast<size_t>(c.megabytes) * 1000 * 1000, c.inLines);
        text += FormatLine(item) + "\r\n";
    }
    if (!WriteFileBytes(data, text) ||
        !WriteFileBytes(ini, "LASTOPEN=" + data + "\r\nLASTNODE=memo\r\nPROPVIEW=1\r\nNOTIFYTOP=0\r\n")) {
        std::printf("cannot write the data file\n");
        return 1;
    }
    {
        win::WinFileOps fileOps;
        TInitParam params(fileOps);
        AppWindow app;
        app.Create(L"Torvane");
        TMainForm form(params, app, program);
        if (!form.CreateForm() || !form.PassList() || !form.Panel().Form() || form.Records().Items().Count() != static_cast<int>(std::size(kCases))) {
            std::printf("the main window did not load the data file\n");
            return 1;
        }
        ShowWindow(form.Handle(), SW_SHOW);
        Pump();
        TPropForm& panel = *form.Panel().Form();
        panel.ShowPage(3);
        for (const Case& c : kCases) {
            TPassItem* record = nullptr;
            for (int row = 0; row < form.Records().Items().Count(); ++row) {
                if (form.Records().Items().RowRecord(row)->Title == c.Title()) record = form.Records().Items().RowRecord(row);
            }
            if (!record) return 1;
            const auto start = Clock::now();
            form.Records().Items().Select(form.Records().Items().IndexOf(record));
            UpdateWindow(form.Handle());
            RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const double showMs = Ms(start, Clock::now());
            const HWND memo = panel.Controls().Memo;
            while (GetWindowLongW(memo, GWL_STYLE) & ES_READONLY) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                Pump();
            }
            const double loadedMs = Ms(start, Clock::now());

            // In the middle of the memo, where the user sees it: a character, then a backspace.
            const int middle = GetWindowTextLengthW(memo) / 2;
            SetFocus(memo);
            SendMessageW(memo, EM_SETSEL, middle, middle);
            SendMessageW(memo, EM_SCROLLCARET, 0, 0);
            UpdateWindow(memo);
            const std::string before = record->Memo;
            std::vector<double> keys;
            for (int k = 0; k < kKeystrokes; ++k) {
                const auto key = Clock::now();
                SendMessageW(memo, WM_CHAR, k % 2 == 0 ? L'z' : L'\b', 1);
                UpdateWindow(form.Controls().ListView1);
                UpdateWindow(memo);
                keys.push_back(Ms(key, Clock::now()));
                Pump();
            }
            // A "z" more than before, and nothing else changed.
            const std::string now = record->Memo;
            const size_t at = static_cast<size_t>(
                std::mismatch(before.begin(), before.end(), now.begin(), now.end()).first - before.begin());
            const bool stored = now.size() == before.size() + 1 && now[at] == 'z' &&
                                now.compare(at + 1, std::string::npos, before, at, std::string::npos) == 0;
            std::sort(keys.begin(), keys.end());
            const double median = keys[keys.size() / 2], worst = keys.back();
            const std::string what = std::to_string(c.megabytes) + " MB " + (c.inLines ? "in lines" : "one line");
            std::printf("memo keystroke, %s: %.0f ms (goal %.0f ms): %s; worst %.0f ms%s\n", what.c_str(), median,
                        kKeyGoalMs, median < kKeyGoalMs ? "met" : "NOT met", worst,
                        stored ? "" : "  (the record did not get the keystrokes)");
            std::printf("showing a record with a %s memo: %.0f ms (goal %.0f ms): %s; whole memo in the box after "
                        "%.0f ms\n",
                        what.c_str(), showMs, kShowGoalMs, showMs < kShowGoalMs ? "met" : "NOT met", loadedMs);
        }
        form.PassList()->Modified = false;
        form.ExitBtnClick();
        Pump();
    }
    DeleteFileA(data.c_str());
    DeleteFileA(ini.c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}

}  // namespace
}  // namespace torvane

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    return torvane::Run();
}
