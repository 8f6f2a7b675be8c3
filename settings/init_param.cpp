/*
 * Reads and writes the settings file key by key through TInitFile. LoadParams stores the path it
 * is given, so that SaveParams, which the destructor also calls, writes back to the same file.
 * LoadParams must run first: until then path_ is empty and SaveParams writes nothing.
 */
#include "settings/init_param.h"

#include <algorithm>

#include "settings/init_file.h"

namespace torvane {

namespace {

constexpr int32_t kDefaultAlermDate = 7;
constexpr int32_t kDefaultKeyDelay = 50;
constexpr int32_t kDefaultKeyPause = 500;
const char kDefaultItemList[] = "UGDL";

}  // namespace

TInitParam::TInitParam(IFileOps& fileOps) : fileOps_(fileOps) {}

TInitParam::~TInitParam() {
    // The end of the run has nobody left to tell about a failed write.
    try {
        // An exception leaving a destructor ends the program through std::terminate. For that
        // reason anything SaveParams throws is caught and dropped, along with its error text.
        std::string ignored;
        SaveParams(ignored);
    } catch (...) {
    }
}

void TInitParam::LoadParams(const std::string& path) {
    path_ = path;
    const TInitFile file(path_, fileOps_);
    OpenDir = file.ReadString("OPENDIR", "");
    SaveDir = file.ReadString("SAVEDIR", "");
    LastOpen = file.ReadString("LASTOPEN", "");
    PropView = file.ReadBool("PROPVIEW", false);
    WindowHide = file.ReadBool("WINDOWHIDE", true);
    AddEnter = file.ReadBool("ADDENTER", false);
    AlermDate = file.ReadInteger("ALERMDATE", kDefaultAlermDate);
    // Out-of-range values are pulled to the nearest bound: a stored KEYDELAY of 0 is read as 10,
    // and one of 100000 as 1000.
    KeyDelay = std::clamp(file.ReadInteger("KEYDELAY", kDefaultKeyDelay), kKeyDelayMin, kKeyDelayMax);
    KeyPause = std::clamp(file.ReadInteger("KEYPAUSE", kDefaultKeyPause), kKeyPauseMin, kKeyPauseMax);
    StartFor = file.ReadBool("STARTFOR", false);
    StatusBar = file.ReadBool("STATUSBAR", true);
    LastNode = file.ReadString("LASTNODE", "");
    NotifyTop = file.ReadBool("NOTIFYTOP", true);
    ItemList = file.ReadString("ITEMLIST", kDefaultItemList);
}

bool TInitParam::SaveParams(std::string& error) {
    // Without a path there is no file to write, so this counts as success and error is left as it
    // was.
    if (path_.empty()) return true;
    TInitFile file(path_, fileOps_);
    file.WriteString("OPENDIR", OpenDir);
    file.WriteString("SAVEDIR", SaveDir);
    file.WriteString("LASTOPEN", LastOpen);
    file.WriteBool("PROPVIEW", PropView);
    file.WriteBool("WINDOWHIDE", WindowHide);
    file.WriteBool("ADDENTER", AddEnter);
    file.WriteInteger("ALERMDATE", AlermDate);
    file.WriteInteger("KEYDELAY", KeyDelay);
    file.WriteInteger("KEYPAUSE", KeyPause);
    file.WriteBool("STARTFOR", StartFor);
    file.WriteBool("STATUSBAR", StatusBar);
    file.WriteString("LASTNODE", LastNode);
    file.WriteBool("NOTIFYTOP", NotifyTop);
    file.WriteString("ITEMLIST", ItemList);
    // The result of UpdateFile becomes the method's result, with error holding its reason when it
    // fails.
    return file.UpdateFile(error);
}

}  // namespace torvane
