// A small read-only helper for scripts driving Torvane under Wine, whose windows live inside
// Wine's virtual desktop where X tools cannot see them. It finds windows and places to click
// and reads texts back; the input itself comes from outside (xdotool).
//
// WINDOW is a top-level window: a title prefix, or "class:NAME" for its window class. CONTROL
// is a descendant of it by class and number among the visible ones of that class ("Edit 1").
// Texts and rectangles are read from a hidden window too; wait and show need a visible one.
//   winctl wait  WINDOW [SECONDS]        exit 0 once such a visible window exists
//   winctl gone  WINDOW [SECONDS]        exit 0 once none exists
//   winctl close WINDOW [SECONDS]        posts WM_CLOSE to it and waits until its process ends
//   winctl kill  WINDOW                  ends the window's process at once
//   winctl show  WINDOW                  the window's rectangle as "x y w h"
//   winctl rect  WINDOW CLASS [N]        a control's rectangle on the screen
//   winctl text  WINDOW [CLASS [N]]      the window's or a control's text (UTF-8)
//   winctl item  WINDOW CLASS N ITEM     the screen rectangle of a list box line, list view row,
//                                        tab (ITEM: its index) or tool-bar button (ITEM: its
//                                        command id)
//   winctl editable WINDOW CLASS [N]     exit 0 when the control takes typing (enabled, not read-only)
//   winctl part  WINDOW N                the text of part N of the window's status bar
//   winctl front                         class, title and focused control's class of the foreground
//   winctl at    X Y                     class and title of the top-level window at a point
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring spec;
    bool hiddenToo = false;
    HWND found = nullptr;
};

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TitleOf(HWND hwnd) {
    wchar_t title[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(title), SMTO_ABORTIFHUNG, 2000, &length);
    return title;
}

bool Matches(HWND hwnd, const std::wstring& spec) {
    if (spec.rfind(L"class:", 0) == 0) return ClassOf(hwnd) == spec.substr(6);
    wchar_t title[512];
    if (!GetWindowTextW(hwnd, title, 512)) return false;
    return std::wcsncmp(title, spec.c_str(), spec.size()) == 0;
}

BOOL CALLBACK FindTopLevelProc(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    if ((!search->hiddenToo && !IsWindowVisible(hwnd)) || !Matches(hwnd, search->spec)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND FindTopLevel(const std::wstring& spec, bool hiddenToo = false) {
    Search search{spec, hiddenToo};
    EnumWindows(FindTopLevelProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitFor(const std::wstring& spec, double seconds) {
    for (DWORD start = GetTickCount();; Sleep(100)) {
        if (HWND hwnd = FindTopLevel(spec)) return hwnd;
        if (GetTickCount() - start >= seconds * 1000) return nullptr;
    }
}

struct ChildSearch {
    std::wstring className;
    int number;
    HWND found = nullptr;
};

BOOL CALLBACK FindChildProc(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    // In a hidden window (a main window in the tray) its controls' own style bits tell.
    const bool shown = IsWindowVisible(GetAncestor(hwnd, GA_ROOT))
                           ? IsWindowVisible(hwnd) != FALSE
                           : (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!shown || _wcsicmp(ClassOf(hwnd).c_str(), search->className.c_str()) != 0) return TRUE;
    if (search->number-- > 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND FindChild(HWND parent, const std::wstring& className, int number) {
    ChildSearch search{className, number};
    EnumChildWindows(parent, FindChildProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A buffer in the window's own process, for the common controls' messages that take pointers.
class RemoteBuffer {
public:
    RemoteBuffer(HWND hwnd, size_t size) : size_(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    bool Write(const void* data, size_t size) {
        return address_ && WriteProcessMemory(process_, address_, data, size, nullptr);
    }
    bool Read(void* data) const { return address_ && ReadProcessMemory(process_, address_, data, size_, nullptr); }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

void PrintUtf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintRect(RECT r) {
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A line, row or button of a list box, list view or tool bar, in screen coordinates.
bool ItemRect(HWND control, int item, RECT& rect) {
    const std::wstring kind = ClassOf(control);
    RemoteBuffer buffer(control, sizeof(RECT));
    rect = RECT{LVIR_BOUNDS, 0, 0, 0};
    if (!buffer.Write(&rect, sizeof rect)) return false;
    LRESULT ok = 0;
    if (_wcsicmp(kind.c_str(), L"ListBox") == 0) {
        ok = SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(item), buffer.Address()) != LB_ERR;
    } else if (_wcsicmp(kind.c_str(), WC_LISTVIEWW) == 0) {
        ok = SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(item), buffer.Address());
    } else if (_wcsicmp(kind.c_str(), WC_TABCONTROLW) == 0) {
        ok = SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(item), buffer.Address());
    } else if (_wcsicmp(kind.c_str(), TOOLBARCLASSNAMEW) == 0) {
        const LRESULT index = SendMessageW(control, TB_COMMANDTOINDEX, static_cast<WPARAM>(item), 0);
        ok = index >= 0 && SendMessageW(control, TB_GETITEMRECT, static_cast<WPARAM>(index), buffer.Address());
    }
    if (!ok || !buffer.Read(&rect)) return false;
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

std::wstring StatusPart(HWND bar, int part) {
    const LRESULT length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    RemoteBuffer buffer(bar, text.size() * sizeof(wchar_t));
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), buffer.Address());
    buffer.Read(text.data());
    return text.data();
}

std::wstring FocusClassOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) return L"";
    return ClassOf(info.hwndFocus);
}

int Usage() {
    std::fprintf(stderr, "usage: winctl wait|gone|close|kill|show|rect|text|item|editable|part|front|at ...\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    const std::wstring verb = argv[1];
    if (verb == L"front") {
        const HWND front = GetForegroundWindow();
        PrintUtf8(ClassOf(front) + L"\t" + TitleOf(front) + L"\t" + FocusClassOf(front));
        return front ? 0 : 1;
    }
    if (verb == L"at" && argc >= 4) {
        const POINT point{_wtoi(argv[2]), _wtoi(argv[3])};
        const HWND root = GetAncestor(WindowFromPoint(point), GA_ROOT);
        PrintUtf8(ClassOf(root) + L"\t" + TitleOf(root));
        return root ? 0 : 1;
    }
    if (argc < 3) return Usage();
    const std::wstring spec = argv[2];
    const double seconds = argc > 3 ? _wtof(argv[3]) : 30;
    if (verb == L"gone") {
        for (DWORD start = GetTickCount(); FindTopLevel(spec); Sleep(100)) {
            if (GetTickCount() - start >= seconds * 1000) return 1;
        }
        return 0;
    }
    const bool waits = verb == L"wait" || verb == L"close";
    // What a window says can be read while it is hidden (a main window in the tray).
    HWND hwnd = WaitFor(spec, waits ? seconds : 1);
    if (!hwnd && !waits && verb != L"show") hwnd = FindTopLevel(spec, true);
    if (!hwnd) {
        std::fprintf(stderr, "winctl: no window \"%ls\"\n", spec.c_str());
        return 1;
    }
    if (verb == L"wait") return 0;
    if (verb == L"kill") {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!process) return 1;
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
        return 0;
    }
    if (verb == L"close") {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        const DWORD waited = process ? WaitForSingleObject(process, static_cast<DWORD>(seconds * 1000)) : WAIT_FAILED;
        if (process) CloseHandle(process);
        return waited == WAIT_OBJECT_0 ? 0 : 1;
    }
    RECT rect{};
    if (verb == L"show") {
        GetWindowRect(hwnd, &rect);
        PrintRect(rect);
        return 0;
    }
    if (verb == L"part" && argc >= 4) {
        const HWND bar = FindChild(hwnd, STATUSCLASSNAMEW, 0);
        if (!bar) return 1;
        PrintUtf8(StatusPart(bar, _wtoi(argv[3])));
        return 0;
    }
    HWND control = hwnd;
    if (argc >= 4) {
        control = FindChild(hwnd, argv[3], argc >= 5 ? _wtoi(argv[4]) : 0);
        if (!control) {
            std::fprintf(stderr, "winctl: no control %ls in \"%ls\"\n", argv[3], spec.c_str());
            return 1;
        }
    }
    if (verb == L"editable") {
        return IsWindowEnabled(control) && !(GetWindowLongW(control, GWL_STYLE) & ES_READONLY) ? 0 : 1;
    }
    if (verb == L"text") {
        PrintUtf8(TitleOf(control));
        return 0;
    }
    if (verb == L"rect") {
        GetWindowRect(control, &rect);
        PrintRect(rect);
        return 0;
    }
    if (verb == L"item" && argc >= 6) {
        if (!ItemRect(control, _wtoi(argv[5]), rect)) return 1;
        PrintRect(rect);
        return 0;
    }
    return Usage();
}
