#pragma once

// The window "Corvane Systems Tallyvane - system import error log.": the lines of the import's
// error log (sFileName, set by the opener) in a grid, numbered from 1 under "Error message.".

#include "platform/ui/Form.h"

#include <QPushButton>
#include <QTableWidget>

class TErrorLogForm : public ui::Form {
    Q_OBJECT
public:
    explicit TErrorLogForm(QWidget *parent = nullptr);

    QString sFileName;  // the log's full path

    QTableWidget *StringGrid1;
    QPushButton *ExitBtn;

    static QString cannotOpenText(const QString &path);

protected:
    void formShow() override;
};
