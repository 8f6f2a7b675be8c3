#pragma once
// The main window's data-file commands: it owns the open catalogue and the view the catalogue
// shows itself through, chooses files with the dialogs and keeps the dialogs' folders; the
// catalogue decides everything else.
#include <windows.h>

#include <memory>
#include <string>

#include "app/main_catalogue_view_win.h"
#include "store/catalogue.h"

namespace torvane {

class TMainForm;

class FileCommands {
public:
    explicit FileCommands(TMainForm& form) : form_(form), view_(form) {}

    // At start-up: the catalogue of fileName, not read yet.
    void Start(const std::string& fileName);
    // The catalogue goes (the close's last step).
    void Release() { catalogue_.reset(); }
    // Null before start-up and after the close.
    TCatalogue* Catalogue() { return catalogue_.get(); }
    // The full path of the data file: the target of Save and of the save at close.
    std::string CurrentFile() const { return catalogue_ ? catalogue_->FileName() : std::string(); }
    ICatalogueView& View() { return view_; }

    void Open1Click();
    // Open1Click once the file is chosen.
    void OpenDataFile(const std::string& fileName);
    void N_ReloadClick();
    void SaveBtnClick();
    void SaveAs2Click();
    // True when the record list was saved under fileName, which is then the current file.
    bool SaveDataFile(const std::string& fileName);
    void LoadDataFile();
    // When the window comes back to the user: a data file another program changed meanwhile
    // is read again, or merged and saved.
    void CheckFileOutside();
    void N_MoneyClick();

private:
    // Runs a catalogue call; a failure it did not expect (memory) shows its message.
    template <typename Call>
    void Guarded(Call call);
    void RememberOpenFolder();

    TMainForm& form_;
    MainCatalogueView view_;
    std::unique_ptr<TCatalogue> catalogue_;
    // The dialogs' starting folders, as the settings gave them at start.
    std::string openDialogDir_;
    std::string saveDialogDir_;
};

}  // namespace torvane
