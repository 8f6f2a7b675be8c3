#include "app/close_sequence_win.h"

namespace torvane {

void TCloseSequence::Request(CloseKind kind) {
    if (kind == CloseKind::Asked) {
        if (!host_.window || destroying_) return;
        if (InModal()) {
            pending_ = true;
            posted_ = false;
            return;
        }
        pending_ = posted_ = false;
    }
    if (!closed_) {
        host_.recordState();
        if (!host_.closeCatalogue(kind)) return;
        closed_ = true;
    }
    if (kind == CloseKind::Asked) {
        destroying_ = true;
        // Hidden first, so the application window's task-bar button goes with it. WM_DESTROY
        // comes back here, forced, and frees what the window owns.
        ShowWindow(host_.window, SW_HIDE);
        DestroyWindow(host_.window);
        return;
    }
    // A load, a save or a prompt further up the stack still works on them; the destructor
    // frees them after it.
    if (!InModal()) host_.releaseOwned();
}

void TCloseSequence::EndModal() {
    --modalDepth_;
    PostIfPending();
}

bool TCloseSequence::InModal() const {
    // A modal window of ours disables the window, also one shown without a scope.
    return modalDepth_ > 0 || (host_.catalogueWorking && host_.catalogueWorking()) ||
           (host_.window && !IsWindowEnabled(host_.window));
}

void TCloseSequence::PostIfPending() {
    if (!pending_ || posted_ || closed_ || InModal() || !host_.window) return;
    posted_ = true;
    PostMessageW(host_.window, WM_CLOSE, 0, 0);
}

}  // namespace torvane
