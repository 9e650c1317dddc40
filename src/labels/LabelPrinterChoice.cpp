/*
 * Keeps the printer that labels go to apart from the row highlighted in the list: moving in the
 * list changes nothing until select() takes the highlighted row over. start() has to come first,
 * because it stores the two widgets the other calls work on; before it, select() and
 * returnToDefault() do nothing. output() uses the stored name for preview and print alike.
 */
#include "labels/LabelPrinterChoice.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Choosers.h"

#include <QComboBox>
#include <QLabel>

namespace labels {

QString LabelPrinterChoice::defaultPrinterText(const QString &name)
{
    return QStringLiteral("Current default printer is : ") + name;
}

QString LabelPrinterChoice::currentPrinterText(const QString &name)
{
    return QStringLiteral("Current printer is:  ") + name;
}

QString LabelPrinterChoice::noDefaultPrinterText() { return QStringLiteral("No default printer set."); }

void LabelPrinterChoice::start(QComboBox *list, QLabel *status)
{
    m_list = list;
    m_status = status;
    m_list->clear();
    m_list->addItems(ui::printerNames());
    // Needs the filled list, because the default printer is looked up in it by name.
    returnToDefault();
}

void LabelPrinterChoice::select()
{
    // With no row highlighted the printer chosen earlier stays in force.
    if (!m_list || m_list->currentIndex() < 0)
        return;
    m_index = m_list->currentIndex();
    m_printer = m_list->currentText();
    m_status->setText(currentPrinterText(m_printer));
}

void LabelPrinterChoice::returnToDefault()
{
    if (!m_list)
        return;
    const QString name = ui::defaultPrinterName();
    // The list shows the printer the labels go to: the default one, else the first there is.
    m_index = name.isEmpty() ? -1 : m_list->findText(name);
    if (m_index < 0 && m_list->count() > 0)
        m_index = 0;
    m_list->setCurrentIndex(m_index);
    // A default printer wins; without one the first listed printer is used, although the status
    // line says that no default is set. A list of A and B without a default gives index 0 and
    // printer A; an empty list gives -1 and an empty name.
    m_printer = !name.isEmpty() ? name : m_index >= 0 ? m_list->itemText(m_index) : QString();
    m_status->setText(name.isEmpty() ? noDefaultPrinterText() : defaultPrinterText(name));
}

}  // namespace labels

namespace labels {

void LabelPrinterChoice::output(report::Report &labels, bool preview, const report::PreviewOptions &options,
                                QWidget *parent) const
{
    labels.setPrinterName(m_printer);
    if (preview)
        report::preview(labels, parent, options);
    else
        report::printOn(labels.render(), m_printer, parent);
}

}  // namespace labels
