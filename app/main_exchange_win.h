#pragma once
// The File menu's import and export: another program's export added to the records, and the
// records written for another program.
#include <string>

#include "exchange/formats.h"

namespace torvane {

class TMainForm;

class MainExchange {
public:
    explicit MainExchange(TMainForm& form) : form_(form) {}

    // The file dialogs, then ImportFile or ExportFile.
    void ImportClick();
    void ExportClick();
    // Reads the file, asks about characters it cannot store, adds the records and says how many
    // came in. Nothing changes when the file is refused or the question cancelled.
    void ImportFile(const std::string& fileName, exchange::Format format);
    // Asks first (the file holds the passwords in plain text), then writes the file.
    void ExportFile(const std::string& fileName, exchange::Format format);

private:
    TMainForm& form_;
};

}  // namespace torvane
