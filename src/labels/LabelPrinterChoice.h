#pragma once

// The printer of the label windows (mailing, loyalty card, job and stock labels), chosen in one way:
// the list holds the machine's printers with the default one preselected, and labels print on
// the printer the window names - the default until "Select F2" makes the printer chosen in the
// list the labels' printer ("Current printer is:  " and its name). Leaving the window drops
// the choice, so the next label window starts on the default printer again.

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace report {
class Report;
struct PreviewOptions;
}  // namespace report

namespace labels {

class LabelPrinterChoice {
public:
    // Fills the list and the printer text; call once as the window opens.
    void start(QComboBox *list, QLabel *status);
    // "Select F2": the printer chosen in the list becomes the labels' printer.
    void select();
    // Leaving the window: the labels' printer is the default one again.
    void returnToDefault();
    // A label previewed, or printed at once on the labels' printer.
    // A preview's own Print proposes the labels' printer.
    void output(report::Report &labels, bool preview, const report::PreviewOptions &options,
                QWidget *parent) const;

    // The labels' printer: its name (empty when the machine has none) and its place in the list.
    QString printer() const { return m_printer; }
    int index() const { return m_index; }

    static QString defaultPrinterText(const QString &name);
    static QString currentPrinterText(const QString &name);
    static QString noDefaultPrinterText();

private:
    QComboBox *m_list = nullptr;
    QLabel *m_status = nullptr;
    QString m_printer;
    int m_index = -1;
};

}  // namespace labels
