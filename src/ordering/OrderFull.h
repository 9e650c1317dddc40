#pragma once

// The partial receipt ("Selected"): the order's lines ten at a time, each with its code,
// description, number on order and an editable "Provided" box. Each change of a line's provided
// number is posted when the user moves to another line (or presses "All", or closes the window)
// with the item's on hand and on order moved by the change, in one unit (ordering::receiveLine).
// bRun tells the order window that an item was updated.

#include "StockOrderContext.h"

#include "platform/ui/Form.h"

#include <QList>

class QGridLayout;
class QScrollArea;

class TOrderFullForm : public ui::Form {
    Q_OBJECT
public:
    explicit TOrderFullForm(QWidget *parent = nullptr);

    QString sOrdNo;
    int iCoyCode = 0;
    StockOrderContext *context = nullptr;
    // Result: a stock item was updated.
    bool bRun = false;
    // Whether a line was posted (with or without its item).
    bool linesChanged() const { return m_posted; }

    QScrollArea *ScrollBox1;
    QPushButton *AllBtn;   // "All"
    QPushButton *ExitBtn;  // "Exit"

    int lineCount() const { return int(m_rows.size()); }
    int currentLine() const { return m_current; }
    void setCurrentLine(int index);
    ui::NumberEdit *providedEdit(int index) const;
    // The line's texts as shown: code, description, on order.
    QStringList lineTexts(int index) const;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        qint64 recNo = 0;
        double units = 0.0;
        double provided = 0.0;  // as stored
        QLabel *code = nullptr;
        QLabel *desc = nullptr;
        QLabel *onOrder = nullptr;
        ui::NumberEdit *edit = nullptr;
    };
    void readLines();
    bool postLine(int index);
    void paintCurrent();
    void AllBtnClick();

    QWidget *m_panel = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<Row> m_rows;
    int m_current = -1;
    bool m_posted = false;
};
