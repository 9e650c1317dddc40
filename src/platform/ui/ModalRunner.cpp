/*
 * Shows a dialog modally, or hands it to an installed hook, then raises the activation of the form
 * that opened it and returns the result.
 */
#include "ModalRunner.h"

#include "Form.h"

#include <QPointer>

namespace ui {

namespace {
ModalHook &hook()
{
    static ModalHook h;
    return h;
}

// The form that opened a dialog: its nearest form ancestor, else the screen on top.
QPointer<QWidget> openerOf(QDialog *dialog)
{
    for (QWidget *w = dialog->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<Form *>(w))
            return w;
    return currentForm();
}
}  // namespace

ModalHook installModalHook(ModalHook h)
{
    ModalHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

int runModal(QDialog *dialog)
{
    if (!dialog)
        return mrCancel;
    // Found before the dialog shows, while the opener is still on top. Both pointers turn null if
    // their widget is destroyed meanwhile.
    const QPointer<QWidget> opener = openerOf(dialog);
    const QPointer<QDialog> alive = dialog;
    int result = mrCancel;
    if (hook()) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        if (auto *form = qobject_cast<Form *>(dialog))
            form->deliverPendingActivation();
        hook()(*dialog);
        if (alive && alive->isVisible())
            alive->close();
        // The qualified call skips any override of done(), so the dialog cannot refuse again.
        if (alive && alive->isVisible())
            alive->QDialog::done(mrCancel);  // refused its close box: the test has been told
        if (alive)
            result = alive->result();
    } else {
        result = dialog->exec();
        if (!alive)
            result = mrCancel;
    }
    // Rejected is 0, the same as mrNone; callers get mrCancel (2) instead.
    if (result == QDialog::Rejected)
        result = mrCancel;
    if (opener)
        raiseActivationOf(opener);
    return result;
}

}  // namespace ui
