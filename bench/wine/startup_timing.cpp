// Torvane.exe from its start to a painted main window showing the sample catalogue
// (bench/sample_catalogue.h) as a plain data file, beside a minimal program of ours that opens
// one window (this program, started again with --minimal-window), both measured here in the same
// run under Wine. Goal: Torvane's time exceeds the minimal program's by at most the record
// list's load of that file plus 300 ms. Torvane marks its steps (app/startup_trace_win.h) on the
// system's performance counter, so the time is taken apart as it went in that very run: process
// start, settings, windows, load, folder tree and company list, item list, first paint.
// The sample file is in no order the program keeps; a start with the same file saved by the
// program, in its order, is measured too and printed for information.
// Prints the figures (median of several runs).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/sample_catalogue.h"
#include "bench/silent_prompts.h"
#include "store/pass_list.h"
#include "win/platform_win.h"

namespace torvane {
namespace {

constexpr int kRuns = 5;
constexpr double kAllowanceMs = 300;
constexpr wchar_t kMinimalClass[] = L"TorvaneMinimalWindow";

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

std::string ExeFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string exe(path, n);
    return exe.substr(0, exe.find_last_of("\\/") + 1);
}

int MinimalWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(hwnd, msg, w, l);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMinimalClass;
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, kMinimalClass, L"minimal", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

struct FindWindowOf {
    DWORD pid;
    const wchar_t* className;
    HWND found = nullptr;
};

// Starts the command line and returns the milliseconds until a visible top-level window of the
// class belongs to it and has nothing left to paint; then closes it. Negative on failure.
double TimeToPaintedWindow(std::wstring commandLine, const std::wstring& folder, const wchar_t* className,
                           double* started = nullptr) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double start = NowMs();
    if (started) *started = start;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
        return -1;
    }
    FindWindowOf find{pi.dwProcessId, className};
    double painted = -1;
    while (NowMs() - start < 60000) {
        find.found = nullptr;
        EnumWindows(
            [](HWND hwnd, LPARAM data) -> BOOL {
                auto* f = reinterpret_cast<FindWindowOf*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                wchar_t name[64];
                if (pid == f->pid && IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 64) &&
                    std::wcscmp(name, f->className) == 0) {
                    f->found = hwnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        DWORD_PTR ignored = 0;
        // A window whose thread answers and that holds no region to paint has been painted.
        if (find.found && SendMessageTimeoutW(find.found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) &&
            !GetUpdateRect(find.found, nullptr, FALSE)) {
            painted = NowMs() - start;
            break;
        }
        Sleep(1);
    }
    if (find.found) PostMessageW(find.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return painted;
}

// The marks of one run: step -> milliseconds of the performance counter.
std::map<std::string, double> ReadMarks(const std::string& path) {
    std::map<std::string, double> marks;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return marks;
    char step[64];
    double ms = 0;
    while (std::fscanf(f, "%63s %lf", step, &ms) == 2) {
        if (!marks.count(step)) marks[step] = ms;
    }
    std::fclose(f);
    return marks;
}

// The steps Torvane marks, in their order; each part is the time from the step before.
constexpr const char* kSteps[] = {"process", "settings", "windows", "load", "tree", "list"};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

struct Runs {
    bool ok = true;
    std::vector<double> torvane;
    std::vector<double> minimal;
    std::vector<std::vector<double>> parts = std::vector<std::vector<double>>(kStepCount + 1);  // last: first paint
};

// kRuns starts of the Torvane.exe in folder on its data.csv, each taken apart by its marks, and
// as many of the minimal program when withMinimal.
Runs Measure(const std::string& folder, bool withMinimal) {
    const std::string program = folder + "Torvane.exe";
    const std::string ini = folder + "Torvane.ini";
    const std::string trace = folder + "trace.txt";
    const std::wstring wideFolder(folder.begin(), folder.end());
    Runs runs;
    for (int i = 0; i < kRuns; ++i) {
        // Each run starts from the same settings: the program rewrites them when it ends.
        std::FILE* f = std::fopen(ini.c_str(), "wb");
        std::fprintf(f, "LASTOPEN=%sdata.csv\r\n", folder.c_str());
        std::fclose(f);
        DeleteFileA(trace.c_str());
        SetEnvironmentVariableA("TORVANE_STARTUP_TRACE", trace.c_str());
        double started = 0;
        const double total = TimeToPaintedWindow(L"\"" + std::wstring(program.begin(), program.end()) + L"\"",
                                                 wideFolder, L"TMainForm", &started);
        SetEnvironmentVariableA("TORVANE_STARTUP_TRACE", nullptr);
        runs.ok = runs.ok && total >= 0;
        runs.torvane.push_back(total);
        const std::map<std::string, double> marks = ReadMarks(trace);
        double before = started;
        for (size_t k = 0; k < kStepCount; ++k) {
            const auto it = marks.find(kSteps[k]);
            const double at = it == marks.end() ? before : it->second;
            runs.parts[k].push_back(at - before);
            before = at;
        }
        runs.parts[kStepCount].push_back(started + total - before);
        if (!withMinimal) continue;
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string selfPath(self);
        const double minimal = TimeToPaintedWindow(
            L"\"" + std::wstring(selfPath.begin(), selfPath.end()) + L"\" --minimal-window", wideFolder, kMinimalClass);
        runs.ok = runs.ok && minimal >= 0;
        runs.minimal.push_back(minimal);
    }
    return runs;
}

int Main() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + "torvane-start-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string program = folder + "Torvane.exe";
    const std::string data = folder + "data.csv";
    const std::string ini = folder + "Torvane.ini";
    const std::string trace = folder + "trace.txt";
    // The program and the libraries it loads from its own folder.
    for (const char* name : {"Torvane.exe", "libgcrypt-20.dll", "libgpg-error-0.dll"}) {
        if (!CopyFileA((ExeFolder() + name).c_str(), (folder + name).c_str(), FALSE)) {
            std::printf("no %s beside this program\n", name);
            return 1;
        }
    }
    win::WinFileOps fileOps;
    if (bench::WriteSampleFiles(data, folder + "data.tvd", fileOps) <= 0) return 1;

    static const char* const kLabels[] = {"process start", "settings", "windows (panels, tray, mini window)",
                                          "load", "folder tree and company list", "item list"};
    const Runs runs = Measure(folder, true);
    if (!runs.ok) {
        std::printf("a program did not show its window\n");
        return 1;
    }
    const double total = Median(runs.torvane);
    const double start = Median(runs.minimal);
    const double load = Median(runs.parts[3]);
    std::printf("Start to painted main window, %d records (median of %d runs)\n", bench::kRecords, kRuns);
    std::printf("Torvane.exe %.0f ms, minimal window program %.0f ms: %.0f ms more\n", total, start, total - start);
    std::printf("where it goes:");
    for (size_t k = 0; k < kStepCount; ++k) {
        std::printf("%s %s %.0f ms", k ? "," : "", kLabels[k], Median(runs.parts[k]));
    }
    std::printf(", first paint %.0f ms\n", Median(runs.parts[kStepCount]));
    const double limit = load + kAllowanceMs;
    std::printf("difference %.0f ms, goal <= load + %.0f ms = %.0f ms: %s\n", total - start, kAllowanceMs, limit,
                total - start <= limit ? "met" : "NOT MET");

    // The sample file is in no order the program keeps, so each start above sorts it. A file the
    // program saved is in its Japanese order already, and a start only checks that.
    SilentPrompts prompts;
    win::LocaleCollator collator;
    TPassList list(prompts, collator, fileOps);
    list.Encrypted = false;
    if (list.LoadFromFile(data) != LoadResult::Loaded || !list.SaveToFile(data)) return 1;
    const Runs saved = Measure(folder, false);
    if (!saved.ok) {
        std::printf("Torvane did not show its window\n");
        return 1;
    }
    std::printf("the same file as the program saves it (in Japanese order), for information: Torvane.exe %.0f ms, "
                "load %.0f ms\n",
                Median(saved.torvane), Median(saved.parts[3]));

    for (const std::string& file :
         {program, data, folder + "data.tvd", ini, trace, folder + "libgcrypt-20.dll", folder + "libgpg-error-0.dll"}) {
        DeleteFileA(file.c_str());
    }
    RemoveDirectoryA(folder.c_str());
    return 0;
}

}  // namespace
}  // namespace torvane

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--minimal-window") == 0) return torvane::MinimalWindow();
    return torvane::Main();
}
