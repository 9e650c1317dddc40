/*
 * Reads one quote line's text into a box when the window first activates and writes it back on
 * Save. Both go through jobs::QuoteLineTexts under the same quote and line number, so the opener
 * must fill in the four key fields before showing the window.
 */
#include "LQQuoteTxt.h"

#include "QuickQuotes.h"

#include "platform/ini/TextEncodings.h"

namespace {

// The text as the system's code page holds it: a character it lacks becomes "?".
QString inCodePage(const QString &text)
{
    QString held;
    // "5 Ω" is held as "5 ?", while "€" is in Windows-1252 and stays.
    for (const QChar c : text)
        held += ini::toWindows1252(QString(c)) ? c : QLatin1Char('?');
    return held;
}

}  // namespace

TQuoteTextForm::TQuoteTextForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Text for quote item."));
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    TextEdit = addEdit(body(), {}, QStringLiteral("TextEdit"));
    TextEdit->setMinimumWidth(480);
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    SaveBtn->setDefault(true);
}

void TQuoteTextForm::formActivate(bool first)
{
    // Later activations leave the box alone, or text typed but not yet saved would be replaced by
    // the stored one.
    if (!first)
        return;
    const QString text = jobs::QuoteLineTexts(sDataFolder, sCoyCode.toInt()).read(sQuote, iLineNo);
    if (!text.isEmpty())
        TextEdit->setText(text);
    TextEdit->setFocus();
}

void TQuoteTextForm::SaveBtnClick()
{
    // The file holds the system's code page: what it cannot hold is replaced.
    const QString text = inCodePage(TextEdit->text());
    jobs::QuoteLineTexts texts(sDataFolder, sCoyCode.toInt());
    // A failed write keeps the window open with the typed text still in the box.
    if (!texts.write(sQuote, iLineNo, text)) {
        ui::error(data::notSavedMessage(), 1);
        return;
    }
    closeWith(ui::mrOk);
}
