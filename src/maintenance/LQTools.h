#pragma once

// The tools menu "Corvanes Tallyvane - Tools", the one entry to database maintenance and the
// exchange of transactions: seven large buttons on a panel at the left, over a picture that
// fills the window, and "Back" at the top right. Each button opens its window with the menu as
// opener and the menu stays open; the menu holds no connection of its own. The opener (the main
// window) sets iCoyCode and has closed its own tables while the menu is open.

#include "platform/ui/Form.h"

#include <QPushButton>

#include <functional>

class TLQToolsForm;

namespace maintenance {

struct ToolsMenuEntry {
    QString caption;
    QString name;
    std::function<void(TLQToolsForm &menu)> open;  // empty: not built yet, the button is disabled
};

// The buttons from top to bottom.
const QList<ToolsMenuEntry> &toolsMenuEntries();

}  // namespace maintenance

class TLQToolsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQToolsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QPushButton *BackupBtn;
    QPushButton *RecoverBtn;
    QPushButton *RepairBtn;
    QPushButton *ClearYearBtn;
    QPushButton *DefragBtn;
    QPushButton *ExportBtn;
    QPushButton *ImportBtn;
    QPushButton *BackBtn;

    QPushButton *button(const QString &name) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
};
