/*
 * Gives the estimate line editors their common buttons, their adding or editing state and their
 * activity look-up. A derived form builds its fields, calls addButtons and supplies codesValid,
 * clearEntry and saveEntry. Save runs saveEntry, which reports a success through entrySaved. While
 * bAdding or bEditing is set, setButtons offers Cancel and, with valid codes, Save; otherwise it
 * offers Another and Exit.
 */
#include "EstimateLineForm.h"

#include "JobList.h"
#include "WorkshopTables.h"

#include "platform/db/Table.h"

#include <QHBoxLayout>

EstimateLineForm::EstimateLineForm(QWidget *parent) : ui::Form(parent)
{
    keepNoPlacement();
    setEscapeCloses(false);
    // Created without a place in the window; the derived form calls addButtons after its own
    // fields so that the row comes below them.
    SaveBtn = new QPushButton(QStringLiteral("&Save"));
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"));
    AnotherBtn = new QPushButton(QStringLiteral("&Another"));
    ExitBtn = new QPushButton(QStringLiteral("E&xit"));
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (bAdding || bEditing)
            saveEntry();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { leave(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { leave(); });
    connect(AnotherBtn, &QPushButton::clicked, this, [this] {
        bAdding = true;
        bEditing = false;
        clearEntry();
        setButtons();
    });
}

void EstimateLineForm::addButtons()
{
    auto *row = addRow();
    row->addStretch();
    add(row, {}, QStringLiteral("SaveBtn"), SaveBtn);
    add(row, {}, QStringLiteral("CancelBtn"), CancelBtn);
    add(row, {}, QStringLiteral("AnotherBtn"), AnotherBtn);
    add(row, {}, QStringLiteral("ExitBtn"), ExitBtn);
}

db::Database EstimateLineForm::database() const
{
    // Without a context the form still gets a connection, through the alias.
    return context ? context->db : db::Database::forAlias(QStringLiteral("KDW"));
}

qint64 EstimateLineForm::editedLine(db::Table *view) const
{
    // 0 stands for no line: the view is null, closed or empty.
    return view && view->isOpen() && !view->isEmpty() ? view->recNo() : 0;
}

void EstimateLineForm::setButtons()
{
    const bool entering = bAdding || bEditing;
    SaveBtn->setEnabled(entering && codesValid());
    CancelBtn->setEnabled(entering);
    AnotherBtn->setEnabled(!entering);
    ExitBtn->setEnabled(!entering);
}

void EstimateLineForm::entrySaved(qint64 recNo)
{
    m_savedLine = recNo;
    // Cleared before setButtons, which reads them to switch from Save and Cancel to Another and
    // Exit.
    bAdding = bEditing = false;
    clearEntry();
    setButtons();
}

void EstimateLineForm::leave()
{
    bCanClose = true;
    m_closing = true;
    // If the close is refused, m_closing is taken back, as the form is still in use.
    if (!close())
        m_closing = false;
}

// Hands back three widgets: the edit as the result, the picker button and name label through the
// references. No click handler is given to the picker here. The width is the most characters a
// code may have, not the size of the box.
QLineEdit *EstimateLineForm::codeRow(QFormLayout *fields, const QString &caption, const QString &name, int width,
                                     QPushButton *&picker, const QString &pickerName, QLabel *&found,
                                     const QString &foundName)
{
    auto *row = new QHBoxLayout;
    QLineEdit *edit = addEdit(row, {}, name);
    edit->setMaxLength(width);
    edit->setFixedWidth(150);
    picker = addButton(row, QStringLiteral("..."), pickerName);
    picker->setFixedWidth(32);
    found = addLabel(row, {}, foundName);
    found->setMinimumWidth(240);
    row->addStretch();
    fields->addRow(caption, row);
    return edit;
}

// True only for a code on file. The description is overwritten only then, so text already there
// survives an empty or unknown code.
bool EstimateLineForm::showActivity(QLineEdit *code, QLabel *name, QLineEdit *desc)
{
    const QString typed = code->text().trimmed();
    if (typed.isEmpty()) {
        name->clear();
        return false;
    }
    const auto found = jobs::activityName(database(), iCoyCode, typed);
    if (!found) {
        name->setText(QStringLiteral("Not found!"));
        return false;
    }
    name->setText(*found);
    desc->setText(*found);
    return true;
}

void EstimateLineForm::pickActivity(QLineEdit *code)
{
    TJobListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Outside adding and editing the list can be looked at but nothing chosen.
    picker.SelectButton->setEnabled(bAdding || bEditing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        code->setText(picker.CodeHolder);
}
