/*
 * Moves the text of one invoice line between its file and a memo box. formActivate reads the lines
 * once and joins them with line breaks; boxLines splits the box again and SaveText writes that
 * list. sCoyCode, sInvoice and iLineNo choose the text, so they must be set before the first
 * activation and stay unchanged until the save.
 */
#include "LQInvTxt.h"

#include "InvoiceLineTexts.h"

#include "platform/db/Database.h"

TInvTextForm::TInvTextForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Text for invoice item."));
    setHelpContext(10);
    setPlacementSection(QStringLiteral("InvTextForm"));
    resize(520, 320);
    Memo1 = addMemo(body(), {}, QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] {
        if (SaveText())
            closeWith(ui::mrOk);
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
}

void TInvTextForm::formActivate(bool first)
{
    if (!first)
        return;
    const invoicing::InvoiceLineTexts texts(db::Database::forAlias(QStringLiteral("KDW")).dataFolder(),
                                            sCoyCode.trimmed().toInt());
    const QStringList lines = texts.read(sInvoice, iLineNo);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->setFocus();
}

QStringList TInvTextForm::boxLines() const
{
    QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    // Only one closing line break is dropped: "a\nb\n" gives two lines, "a" and "b", while "a\n\n"
    // gives "a" and an empty line, so blank lines typed on purpose are kept.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool TInvTextForm::SaveText()
{
    invoicing::InvoiceLineTexts texts(db::Database::forAlias(QStringLiteral("KDW")).dataFolder(),
                                      sCoyCode.trimmed().toInt());
    if (!texts.write(sInvoice, iLineNo, boxLines())) {
        ui::error(texts.lastError());
        return false;
    }
    return true;
}
