#pragma once

// The areas of the company operations window, one per button, in the order the buttons stand.
//
// Each subsystem wires its own area here (CoyOpsAreas.cpp) when its window lands: `open`
// creates the window with the main window as parent, copies the parameters (the company number
// `w.iCoyCode`, as the window wants it), runs it through ui::runModal and frees it. A button
// whose `open` is empty stays disabled. After an area returns, the main window reads its tables
// again and recomputes its totals, so an area needs no code for that.
//
//     {QStringLiteral("Banking"), QStringLiteral("BankingBtn"), [](TLQCoyOpsForm &w) {
//          TLQBankTransViewForm form(&w);
//          form.iCoyCode = w.iCoyCode;
//          ui::runModal(&form);
//      }},

#include <QList>
#include <QString>

#include <functional>

class TLQCoyOpsForm;

namespace startup {

using AreaOpener = std::function<void(TLQCoyOpsForm &mainWindow)>;

struct CoyOpsArea {
    QString caption;  // the button's caption, word for word
    QString name;     // the button's objectName
    AreaOpener open;  // empty: the area is not built yet
    // The main window closes all of its own tables while the area runs and opens them again
    // afterwards (the tools menu, whose maintenance windows need the data folder to themselves).
    bool closesTables = false;
};

QList<CoyOpsArea> &coyOpsAreas();

// The backup window TLQArchiveForm (no parameters), run when the window closes for a company
// that backs up on closing and the user has connected the backup media. While it is empty the
// question is not asked.
AreaOpener &backupOpener();

}  // namespace startup
