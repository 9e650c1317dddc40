/*
 * Deletes the transactions of a date range through maintenance::clearTransactions and keeps the
 * window open, with its buttons off, while that runs. The constructor fills both date boxes from
 * proposedRange and ties closing to m_running. ClearTransactions reads the boxes, puts the
 * question, runs the deletion and reports the ClearingOutcome. Books that do not open are turned
 * into a failed outcome of the same type, so one path shows and logs both kinds of failure.
 */
#include "LQClrYr.h"

#include "YearClearing.h"

#include "platform/db/Database.h"
#include "platform/db/Failures.h"

#include <QGuiApplication>

namespace {
const QString kDateMask = QStringLiteral("dd mmm yyyy");
}

// January to March belong to the financial year that began the April before, hence the step back.
// On 10 February 2024 thisYearStart is 2023 and the range runs from 1 April 2016 to 31 March 2017.
std::pair<QDate, QDate> TClearPrevYearForm::proposedRange(const QDate &today)
{
    const int thisYearStart = today.month() <= 3 ? today.year() - 1 : today.year();
    return {QDate(thisYearStart - 7, 4, 1), QDate(thisYearStart - 6, 3, 31)};
}

QString TClearPrevYearForm::questionText(const QDate &from, const QDate &to)
{
    return QStringLiteral("Delete every company's transactions dated from ") + ui::formatDate(from, kDateMask)
           + QStringLiteral(" to ") + ui::formatDate(to, kDateMask)
           + QStringLiteral("?\n\nBank transactions, journal lines, payments, invoices, supplier charges, receipts, "
                            "notes and write-offs of those dates are deleted; invoices still owing and supplier "
                            "charges not fully paid are kept. Balances and totals stay as they are. This cannot be "
                            "undone: back the system up first.");
}

TClearPrevYearForm::TClearPrevYearForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Clearing previous year's transactions."));
    // No title-bar buttons: "Exit" leaves the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1150);
    resize(520, 200);

    auto *dates = addRow();
    Label1 = addLabel(dates, QStringLiteral("Clear transactions between : "), QStringLiteral("Label1"));
    StartDatePicker = add(dates, {}, QStringLiteral("StartDatePicker"), new ui::DateEdit);
    Label2 = addLabel(dates, QStringLiteral("and :"), QStringLiteral("Label2"));
    EndDatePicker = add(dates, {}, QStringLiteral("EndDatePicker"), new ui::DateEdit);
    dates->addStretch();
    for (ui::DateEdit *d : {StartDatePicker, EndDatePicker})
        d->setMask(kDateMask);
    const auto [from, to] = proposedRange(QDate::currentDate());
    StartDatePicker->setDate(from);
    EndDatePicker->setDate(to);

    body()->addSpacing(8);
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    body()->addStretch();
    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    ClearBtn = addButton(buttons, QStringLiteral("Clear"), QStringLiteral("ClearBtn"), [this] { ClearTransactions(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, clearingText(), ui::MsgKind::Information);
}

void TClearPrevYearForm::ClearTransactions()
{
    const QDate from = StartDatePicker->date();
    const QDate to = EndDatePicker->date();
    if (!from.isValid() || !to.isValid())
        return;
    // The question is put only when the dates are in order, and any answer but Yes leaves before
    // anything is touched.
    if (from <= to && ui::ask(ui::MsgKind::Confirmation, questionText(from, to), {ui::Answer::Yes, ui::Answer::No})
                          != ui::Answer::Yes)
        return;
    StatusLabel->setText(clearingText());
    // setText only schedules a paint, and the deletion below holds up the event loop; without
    // repaint() the waiting text might not appear until the work is over.
    StatusLabel->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ClearBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    m_running = true;
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    maintenance::ClearingOutcome done;
    if (!books.isOpen()) {
        done.ok = false;
        done.failedStep = maintenance::clearingStepNames().first();
        done.error = db::Database::lastOpenError();
    } else {
        done = maintenance::clearTransactions(books, from, to);
    }
    // Reset before the messages below, so that the window can be closed again on success and on
    // failure alike.
    m_running = false;
    ClearBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    if (done.ok) {
        StatusLabel->setText(finishedText());
        return;
    }
    StatusLabel->setText(failedText(done.failedStep));
    db::logFailure(done.error);
    // The text promises that nothing was deleted, so clearTransactions must leave the books as
    // they were whenever it returns ok as false.
    ui::error(failedText(done.failedStep) + QStringLiteral(" Nothing was deleted.\n") + done.error.cause(), 1);
}
