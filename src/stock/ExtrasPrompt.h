#pragma once

// The extras prompt dialog of a stock item: the text the point of sale shows when the item is
// sold ("Text to display :" in the group "  Prompt   "). The item editor sets the caption and
// the text, shows it and, on OK, saves the text as the item's extras prompt row
// (stock/ItemSave.h). "Save" ends with OK, "Cancel " with Cancel.

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class TExtrasForm : public ui::Form {
    Q_OBJECT
public:
    explicit TExtrasForm(QWidget *parent = nullptr);

    QGroupBox *PromptGroup;   // "  Prompt   "
    QLineEdit *TextEdit;      // "Text to display :"
    QPushButton *SaveBtn;     // "Save"
    QPushButton *CancelBtn;   // "Cancel "
};
