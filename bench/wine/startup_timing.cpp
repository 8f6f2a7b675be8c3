// Torvane.exe from its start to a painted main window showing a catalogue the program saved (the
// first records of bench/sample_catalogue.h, loaded and saved again in the program's Japanese
// order), beside a minimal program of ours that opens one bare window (this program, started
// again with --minimal-window), both measured here in the same run under Wine. Goals: with
// 10,000 records Torvane's time exceeds the bare window's by at most 300 ms, with 100,000 by at
// most 2 s. Torvane marks its steps (app/startup_trace_win.h) on the system's performance
// counter, so the time is taken apart as it went in that very run: process start, settings,
// windows, load, folder tree and company list, item list, first paint.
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

// Odd, for a middle run. Each start of Torvane is paired with a start of the bare window right
// after it, and the goal is judged on the median of the pairs' differences: on a shared machine
// the two medians taken apart can come from moments of different load.
constexpr int kRuns = 7;
// Records in the catalogue, and how much later than the bare window its painted window may come.
struct Case {
    int records;
    double allowanceMs;
};
constexpr Case kCases[] = {{10000, 300}, {100000, 2000}};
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

// kRuns starts of the Torvane.exe in folder on its data.csv, each taken apart by its marks, each
// followed by a start of the minimal program.
Runs Measure(const std::string& folder) {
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

// The first records of the sample catalogue as the program saves them: in its Japanese order.
bool WriteSavedCatalogue(const std::string& path, int records, IFileOps& fileOps) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    for (int i = 0; i < records; ++i) {
        const std::string line = FormatLine(bench::MakeRecord(i)) + "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (std::fclose(out) != 0) return false;
    SilentPrompts prompts;
    win::LocaleCollator collator;
    TPassList list(prompts, collator, fileOps);
    list.Encrypted = false;
    return list.LoadFromFile(path) == LoadResult::Loaded && list.Count() == records && list.SaveToFile(path);
}

int Main() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + "torvane-start-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string program = folder + "Torvane.exe";
    const std::string data = folder + "data.csv";
    // The program and the libraries it loads from its own folder.
    for (const char* name : {"Torvane.exe", "libgcrypt-20.dll", "libgpg-error-0.dll"}) {
        if (!CopyFileA((ExeFolder() + name).c_str(), (folder + name).c_str(), FALSE)) {
            std::printf("no %s beside this program\n", name);
            return 1;
        }
    }
    win::WinFileOps fileOps;
    static const char* const kLabels[] = {"process start", "settings", "windows (panels, tray, mini window)",
                                          "load", "folder tree and company list", "item list"};
    for (const Case& c : kCases) {
        if (!WriteSavedCatalogue(data, c.records, fileOps)) {
            std::printf("the catalogue of %d records could not be made\n", c.records);
            return 1;
        }
        const Runs runs = Measure(folder);
        if (!runs.ok) {
            std::printf("a program did not show its window\n");
            return 1;
        }
        const double total = Median(runs.torvane);
        const double bare = Median(runs.minimal);
        std::vector<double> later;
        for (size_t i = 0; i < runs.torvane.size(); ++i) later.push_back(runs.torvane[i] - runs.minimal[i]);
        const double difference = Median(later);
        const bool met = difference <= c.allowanceMs;
        std::printf("start to painted main window, %6d records in a file the program saved: Torvane.exe %.0f ms, "
                    "bare window %.0f ms (medians of %d runs), %.0f ms later (median of the pairs), "
                    "goal <= %.0f ms: %s\n",
                    c.records, total, bare, kRuns, difference, c.allowanceMs, met ? "met" : "NOT MET");
        std::printf("  where it goes:");
        for (size_t k = 0; k < kStepCount; ++k) {
            std::printf("%s %s %.0f ms", k ? "," : "", kLabels[k], Median(runs.parts[k]));
        }
        std::printf(", first paint %.0f ms\n", Median(runs.parts[kStepCount]));
    }
    for (const std::string& file : {program, data, folder + "Torvane.ini", folder + "trace.txt",
                                    folder + "libgcrypt-20.dll", folder + "libgpg-error-0.dll"}) {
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
