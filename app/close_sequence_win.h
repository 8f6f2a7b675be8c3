#pragma once
// How the main window goes: the one entry for every close (the menu, the close box, the tray,
// the mini window, the end of the Windows session, a window destroyed without asking), and
// the bookkeeping that lets a close asked for inside a load, a save or a prompt wait until
// that has returned.
#include <windows.h>

#include <functional>

#include "store/catalogue.h"

namespace torvane {

class TCloseSequence {
public:
    struct Host {
        HWND window = nullptr;
        // The catalogue's close (saves, asks, writes beside); false: the user stays.
        std::function<bool(CloseKind)> closeCatalogue;
        // What the next start needs: the file, the folder, the panes.
        std::function<void()> recordState;
        // The record list, the tray icon and the mini window go.
        std::function<void()> releaseOwned;
        // A load or a save runs up the stack.
        std::function<bool()> catalogueWorking;
    };

    void SetHost(Host host) { host_ = std::move(host); }

    // The one entry. Asked: inside a load, a save or a prompt the close waits for its end;
    // otherwise the catalogue closes (the user may stay) and the window is destroyed. Forced and
    // SessionEnd: the catalogue closes without the window staying, once.
    void Request(CloseKind kind);

    // A modal window, a load, a save or a prompt of the form runs a message loop of its own.
    void BeginModal() { ++modalDepth_; }
    void EndModal();
    bool InModal() const;
    // Commands wait too while a close is waiting for its turn.
    bool Busy() const { return pending_ || InModal(); }
    bool Pending() const { return pending_; }
    // The close has run (it runs once).
    bool Closed() const { return closed_; }
    bool Destroying() const { return destroying_; }
    void MarkDestroying() { destroying_ = true; }
    // Once the last load, save or prompt has returned, a waiting close is posted: the handler
    // that ran the prompt still has its own steps to finish on a whole window.
    void PostIfPending();

private:
    Host host_;
    int modalDepth_ = 0;
    bool pending_ = false;
    bool posted_ = false;
    bool closed_ = false;
    bool destroying_ = false;
};

}  // namespace torvane
