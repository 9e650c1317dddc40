#pragma once

// What the stock item editor (TStockMainForm) works inside: the stock items window that opens it
// hands it this context, and tests build it directly.
//
//     stock::ItemEditorContext context;
//     context.database = connection;            // the window's connection to the books
//     context.iCoyCode = 1;
//     context.mode = stock::EditorMode::Editing;
//     context.itemRecNo = currentItem.recNo;    // the window's current item (edit, view)
//     context.bookShop = stock::bookShopMode(connection, 1);
//     TStockMainForm editor(this);
//     editor.context = context;
//     ui::runModal(&editor);
//     if (editor.bUpDated) ...re-read the list...
//
// The company's items, lines and groups, suppliers and detail rows are read through the
// connection; its data folder holds the editor's files (LongDesc.ini, PubList.txt) and the
// images folder.

#include "platform/db/Database.h"

#include <QString>

namespace stock {

enum class EditorMode { Adding, Editing, Viewing };

struct ItemEditorContext {
    db::Database database;
    int iCoyCode = 0;
    EditorMode mode = EditorMode::Adding;
    // The access level: "New stock :" is offered in edit mode at level 1 (the stock items
    // window always passes 1).
    int iAccess = 1;
    // The window's shop modes.
    bool bookShop = false;     // STKCNTRL.BOOKLIST = 1: title, author, publisher, edition
    bool clothing = false;     // the point of sale's clothing shop: style, distributor, colour
    bool packageMode = true;   // the window offers "Package items"
    bool layByMode = false;    // the window offers "Items on layby"
    // The current item (MATERIALS record number) in edit and view mode.
    qint64 itemRecNo = 0;

    QString dataFolder() const { return database.dataFolder(); }
};

}  // namespace stock
