#pragma once
// The main window's record commands: adding and deleting records, the macro menu and running
// its macros, opening a record's web address or a mail to it, and the settings dialog with the
// redisplay after it.
#include <windows.h>

#include "autoinput/typing_target.h"
#include "store/pass_item.h"

namespace torvane {

class TMainForm;

class RecordCommands {
public:
    explicit RecordCommands(TMainForm& form) : form_(form) {}

    void P_NewClick();
    void P_DeleteClick();
    void N_SetupClick();
    // Rebuilds the macro menu and the record commands' state for the record; null for none.
    void UpdateMacroMenu(TPassItem* record);
    // Runs macro number `number` of the macro menu (the property panel's own macro i is i + 5).
    void MacroExecute(int number);
    void SendToClick();
    void OpenWWWExecute();
    void OpenMailExecute();
    // The number of the macro that SendTo runs.
    int SendToMacro() const { return sendToMacro_; }
    // The record last handed to the macro menu; null for none.
    TPassItem* MacroMenuItem() const { return macroMenuItem_; }

private:
    void ReportMacroRun(SendOutcome outcome);

    TMainForm& form_;
    TPassItem* macroMenuItem_ = nullptr;
    int sendToMacro_ = 0;  // SendTo's tag
};

}  // namespace torvane
