#pragma once
// What the timing programs that drive the main window in-process share: the clock, the message
// pump, a file written byte for byte and memos as users write them.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace torvane::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Handles what is queued, as the program's message loop would.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A folder of this run's own under the temporary folder, ending without a separator.
inline std::string ScratchFolder(const std::string& prefix) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + prefix + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A memo of about bytes as users write them (dated lines of Japanese and ASCII), or all in one
// line; never half a double-byte character or half a line break at its end.
inline std::string MakeMemo(size_t bytes, bool inLines) {
    static const char* const lines[] = {"2024/01/02 ライセンス更新、請求書は経理へ回付 ref#",
                                        "問い合わせ窓口: support@example.com 担当 佐藤 ",
                                        "Version 3.1 upgrade key issued; old key revoked. no. "};
    std::string memo;
    memo.reserve(bytes + 100);
    for (int i = 0; memo.size() < bytes; ++i) {
        memo += lines[i % 3] + std::to_string(i);
        memo += inLines ? "\r\n" : " ";
    }
    memo.resize(bytes);
    while (!memo.empty() && (static_cast<unsigned char>(memo.back()) >= 0x80 || memo.back() == '\r')) memo.pop_back();
    return memo;
}

}  // namespace torvane::bench
