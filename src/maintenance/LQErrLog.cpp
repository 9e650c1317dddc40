/*
 * Shows a text file line by line in a read-only grid with a line number beside each message. The
 * constructor builds the empty grid; formShow reads the file named in sFileName, so the opener has
 * to set that before showing the window. A file that cannot be read gives a message and leaves the
 * grid empty.
 */
#include "LQErrLog.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/TextEncodings.h"

#include <QDir>
#include <QHeaderView>

QString TErrorLogForm::cannotOpenText(const QString &path)
{
    return QStringLiteral("The error log ") + QDir::toNativeSeparators(path) + QStringLiteral(" cannot be opened.");
}

TErrorLogForm::TErrorLogForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvane Systems Tallyvane - system import error log."));
    // No title-bar buttons, as every maintenance window: "Exit" leaves it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(640, 420);
    StringGrid1 = add(body(), {}, QStringLiteral("StringGrid1"), new QTableWidget(0, 2));
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Error message.")});
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setColumnWidth(0, 64);
    StringGrid1->setColumnWidth(1, 504);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Horizontal lines only.
    StringGrid1->setShowGrid(false);
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget::item { border-bottom: 1px solid palette(mid); }"));
    auto *buttons = addRow();
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    ExitBtn->setDefault(true);
}

void TErrorLogForm::formShow()
{
    // Drops the rows of an earlier showing, so that a failed read cannot leave old messages under
    // a new file name.
    StringGrid1->setRowCount(0);
    // Through the files layer: the log of books on a server is a row there.
    const std::optional<QByteArray> bytes = db::files::read(sFileName);
    if (!bytes) {
        ui::ask(ui::MsgKind::Error, cannotOpenText(sFileName), {ui::Answer::Ok});
        return;
    }
    QString text = ini::decodeText(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line break at the end of the file would otherwise add a blank numbered row: "a\r\nb\r\n"
    // splits into "a", "b" and "", and two rows remain. An empty file splits into one empty string
    // and gives no rows.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The rows must exist first, since setItem ignores a row outside the table.
    StringGrid1->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        auto *number = new QTableWidgetItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(i, 0, number);
        StringGrid1->setItem(i, 1, new QTableWidgetItem(lines.at(i)));
    }
}
