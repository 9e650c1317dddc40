/*
 * Shows an order's lines in a scrolling panel and posts a line's received number when the user is
 * done with it. The first activation reads the lines through the context and builds a row of
 * widgets for each. Focus entering a box makes its row current, and that step posts the row just
 * left; "All" and closing post the current row. Every row remembers the number last posted, so an
 * untouched box writes nothing. The caller has to set the order number, company and context before
 * the window is first activated.
 */
#include "OrderFull.h"

#include "OrderPosting.h"

#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QEvent>
#include <QWheelEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
constexpr int kRowsShown = 10;
constexpr int kRowHeight = 26;

}  // namespace

TOrderFullForm::TOrderFullForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Processing order fulfillment for order: "));
    resize(760, kRowsShown * kRowHeight + 120);
    ScrollBox1 = add(body(), {}, QStringLiteral("ScrollBox1"), new QScrollArea);
    // Lets the panel grow with the window, which gives the stretching description column its spare
    // width.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setMinimumHeight(kRowsShown * kRowHeight + 30);
    m_panel = new QWidget;
    m_grid = new QGridLayout(m_panel);
    m_grid->setVerticalSpacing(2);
    const QStringList titles{QStringLiteral("Stock Code"), QStringLiteral("Description"), QStringLiteral("On order"),
                             QStringLiteral("Provided")};
    for (int c = 0; c < titles.size(); ++c) {
        auto *title = new QLabel(titles.at(c));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        m_grid->addWidget(title, 0, c);
    }
    m_grid->setColumnStretch(1, 1);
    ScrollBox1->setWidget(m_panel);
    // One line per wheel step.
    ScrollBox1->verticalScrollBar()->setSingleStep(kRowHeight);
    // Wheel events of a scroll area arrive at its viewport, so the filter has to sit there and not
    // on ScrollBox1.
    ScrollBox1->viewport()->installEventFilter(this);
    auto *buttons = addRow();
    AllBtn = addButton(buttons, QStringLiteral("All"), QStringLiteral("AllBtn"), [this] { AllBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TOrderFullForm::formActivate(bool first)
{
    // The lines are read once only: readLines appends to m_rows, so a second run would show every
    // line twice.
    if (!first)
        return;
    setWindowTitle(QStringLiteral("Processing order fulfillment for order: ") + sOrdNo);
    readLines();
}

void TOrderFullForm::readLines()
{
    if (!context)
        return;
    QList<ordering::OrderLine> lines;
    ordering::readOrderLines(context->db, context->order ? context->order->ordCoyNo : QString(), lines);
    for (const ordering::OrderLine &line : std::as_const(lines)) {
        Row row;
        row.recNo = line.recNo;
        row.units = line.lineUnits;
        row.provided = line.ordProv;
        // Grid row 0 holds the headings, so the line at index 0 goes to grid row 1, while its box
        // is named ProvidedEdit0.
        const int r = int(m_rows.size()) + 1;
        row.code = new QLabel(line.stockNo);
        row.desc = new QLabel(line.lineDesc);
        row.onOrder = new QLabel(ui::formatNumber(line.lineUnits, kAmountMask));
        row.onOrder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.edit = new ui::NumberEdit;
        row.edit->setObjectName(QStringLiteral("ProvidedEdit%1").arg(r - 1));
        row.edit->setText(ui::formatNumber(line.ordProv, kAmountMask));
        // The filter sees the box gain focus, which is how clicking or tabbing into it makes its
        // line current.
        row.edit->installEventFilter(this);
        for (QLabel *label : {row.code, row.desc, row.onOrder}) {
            // A label does not fill its background by itself; without this the colours set in
            // paintCurrent would not show.
            label->setAutoFillBackground(true);
            label->setMinimumHeight(kRowHeight - 4);
        }
        m_grid->addWidget(row.code, r, 0);
        m_grid->addWidget(row.desc, r, 1);
        m_grid->addWidget(row.onOrder, r, 2);
        m_grid->addWidget(row.edit, r, 3);
        // Added to a panel already on show: they are shown themselves.
        for (QWidget *w : std::initializer_list<QWidget *>{row.code, row.desc, row.onOrder, row.edit})
            w->show();
        m_rows.append(row);
    }
    // The empty row after the last line takes the spare height, which keeps a short order's lines
    // together at the top.
    m_grid->setRowStretch(int(m_rows.size()) + 1, 1);
    m_grid->activate();
    m_panel->adjustSize();
    setCurrentLine(m_rows.isEmpty() ? -1 : 0);
}

ui::NumberEdit *TOrderFullForm::providedEdit(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).edit : nullptr;
}

QStringList TOrderFullForm::lineTexts(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index);
    return {row.code->text(), row.desc->text(), row.onOrder->text()};
}

void TOrderFullForm::setCurrentLine(int index)
{
    if (index == m_current)
        return;
    // Moving to another line posts the change of the line left.
    if (m_current >= 0)
        postLine(m_current);
    // The move goes ahead even when the post was refused, as postLine has by then put the old
    // number back in the box.
    m_current = index;
    paintCurrent();
    if (index >= 0)
        ScrollBox1->ensureWidgetVisible(m_rows.at(index).edit);
}

void TOrderFullForm::paintCurrent()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        for (QLabel *label : {m_rows[i].code, m_rows[i].desc, m_rows[i].onOrder}) {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, i == m_current ? ui::colours::skyBlue() : palette().color(QPalette::Window));
            label->setPalette(p);
        }
    }
}

// Answers true when there was nothing to post as well as after a successful post; false means the
// user has seen a message.
bool TOrderFullForm::postLine(int index)
{
    if (!context || index < 0 || index >= m_rows.size())
        return true;
    Row &row = m_rows[index];
    const double provided = row.edit->value();
    if (money::roundCents(provided) == money::roundCents(row.provided) && provided == row.provided)
        return true;
    bool moved = false;
    // The whole new number is passed, not the difference, which receiveLine works out from the
    // stored line.
    const data::Outcome posted = ordering::receiveLine(context->db, iCoyCode, row.recNo, provided, &moved);
    if (!posted) {
        ui::showMessage(posted.text(), posted.beeps);
        row.edit->setText(ui::formatNumber(row.provided, kAmountMask));
        return false;
    }
    // Becomes the number the next comparison uses: after 2 is changed to 5 and posted, closing the
    // window does not post 5 again.
    row.provided = provided;
    m_posted = true;
    // A line whose code names no stock item is still posted, but leaves bRun as it was.
    if (moved)
        bRun = true;
    return true;
}

// Fills in the current line only: with 12 ordered its box becomes 12.00, which is posted at once.
void TOrderFullForm::AllBtnClick()
{
    if (m_current < 0)
        return;
    Row &row = m_rows[m_current];
    row.edit->setText(ui::formatNumber(row.units, kAmountMask));
    postLine(m_current);
}

bool TOrderFullForm::formCanClose()
{
    // An edit still open is posted first.
    postLine(m_current);
    return true;
}

bool TOrderFullForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        // A common wheel notch is 120 units, positive away from the user: -240 gives -2 steps and
        // moves the view down 52 pixels.
        const int steps = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() - steps * kRowHeight);
        // Ends the event here, or the scroll area would scroll a second time by its own rule.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).edit == watched) {
                setCurrentLine(i);
                break;
            }
        }
    }
    // The focus event is passed on, so the box still takes the focus in the usual way.
    return ui::Form::eventFilter(watched, event);
}
