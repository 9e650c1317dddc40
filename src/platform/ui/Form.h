#pragma once

// The base of every screen.
//
// One unit, one form. Each screen is a class of its own (`TCoyChequeListForm`) deriving from
// ui::Form, with Q_OBJECT, in a unit named as the system names it. Its public fields keep their
// names and type letters (`int iCoyCode; QString sNoHolder; bool bSelected;`); its controls are
// public members carrying the same name as objectName() (`BitBtn1`), built in the constructor
// with the helpers below, so the screen reads top to bottom. The constructor is the form's
// create step; the other steps are the virtual functions formShow(), formActivate(),
// formCanClose() and formClose().
//
// Another screen is opened in one way: create it with the opener as parent, set its public
// fields, run it through ui::runModal, read its results, let it go (it is a local, or freed
// with its parent):
//
//     void TChqEntryForm::SelectChequeClick()
//     {
//         TCoyChequeListForm picker(this);
//         picker.iCoyCode = sActCoy.toInt();
//         picker.BitBtn1->setEnabled(mode == Browsing);
//         if (ui::runModal(&picker) != ui::mrOk)
//             return;
//         showPayment(picker.sNoHolder);
//     }
//
// A button that ends the form calls closeWith(ui::mrOk); "Exit" calls close(). Both run the
// close checks: refuseCloseWhile() guards and formCanClose(); then formClose() and the window
// placement is saved.
//
// What the base does for every screen:
// - Activation: formActivate(true) once after the first show; formActivate(false) each time a
//   dialog run from the screen (ui::runModal), a message box or a chooser returns, and when
//   raiseActivation() is called (report previews closing). Never re-entered while it runs.
// - Window placement: restored on show from KDWCash.ini in the program folder, section = the
//   class name without its leading "T", keys Left, Top, Width, Height (the position and size of
//   the window's inside, so it opens exactly where it was closed) and State when asked; saved
//   on close. Missing keys keep the design values, a position on no screen is not used;
//   keepNoPlacement() opts out (the window opens centred on its opener).
// - Keys: a button whose caption ends in a function key ("Add F2", "Delete F12") gets that key;
//   bindKey() adds others. A key acts only while its button is visible and enabled, exactly as
//   a click. F1 opens the form's help context (setHelpContext).
// - Escape is Exit: it closes the form through the close checks (a screen in the middle of an
//   edit refuses with its message), unless setEscapeCloses(false) (the main window). Return
//   presses the focused button, else the default button: the one the screen made default
//   (setDefault), else its "Select", "OK" or "Next >". A date box reads what was typed before
//   Return or a key of the screen acts.
// - Entry boxes: a box that holds at most n characters is wide enough for n typical characters
//   (up to 40); read-only boxes have the window's colour, whenever a screen makes them so.
// - Focus colouring (highlightOnFocus), a background colour, a status bar with panels.
//
// This header brings every control, message, chooser and format helper a screen uses.

#include "Choosers.h"
#include "Edits.h"
#include "Format.h"
#include "Grid.h"
#include "Messages.h"
#include "ModalRunner.h"
#include "Navigator.h"
#include "RecordMode.h"
#include "Search.h"
#include "StatusBar.h"

#include "platform/help/Help.h"
#include "platform/ini/IniFile.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;

namespace ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // ---- closing
    // Ends the form with a result, as a button with that modal result does. False when the
    // close checks refused.
    bool closeWith(int result);
    void done(int result) override;
    void reject() override;
    void accept() override;
    // The screen's own reason to stay open while it is adding or editing, with its message
    // ("Must save or cancel before exiting!" as an error box).
    void refuseCloseWhile(std::function<bool()> busy, const QString &message, MsgKind kind = MsgKind::Error);
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }

    // ---- activation
    void raiseActivation();
    // Raises the first activation now when a show left it pending (the runner and tests).
    void deliverPendingActivation();
    bool activationPending() const { return m_activationPending; }

    // ---- window placement
    // The section in KDWCash.ini: the class name without its leading "T" unless set.
    QString placementSection() const;
    void setPlacementSection(const QString &section) { m_section = section; }
    void keepNoPlacement() { m_keepsPlacement = false; }
    bool keepsPlacement() const { return m_keepsPlacement; }
    // Also keep the window state (key State: 0 normal, 2 maximised).
    void setPlacementKeepsState(bool keeps) { m_keepsState = keeps; }
    // KDWCash.ini, for the form-specific keys a screen keeps beside its placement.
    static ini::IniFile settings();

    // ---- help
    void setHelpContext(int context, help::Book book = help::Book::Main);
    int helpContext() const { return m_helpContext; }
    void showHelp();

    // ---- keys
    void bindKey(int key, QAbstractButton *button);
    void bindKey(int key, std::function<void()> action);
    // Acts on a key pressed anywhere in the form; true when it was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // The function key a caption names at its end ("Save F4" -> Qt::Key_F4), else 0.
    static int captionKey(const QString &caption);

    // ---- look
    // Entry boxes that turn sky blue while they have the focus.
    void highlightOnFocus(std::initializer_list<QWidget *> widgets);
    void setBackground(const QColor &colour);
    // Gives an entry box the look of its state: sky blue while focused (highlightOnFocus), the
    // window's colour while read-only.
    void showBoxLook(QWidget *box);
    // The status bar at the foot of the form (made on first use).
    StatusBar *statusBar();

    // ---- building: each helper names the control, adds it to `into` (a box or form layout;
    // with a caption a label goes before it) and returns it.
    QVBoxLayout *body() const { return m_body; }
    QHBoxLayout *addRow(QBoxLayout *into = nullptr);
    QFormLayout *addFields(QBoxLayout *into = nullptr);
    // A group box, a tab control and its pages each hold a vertical box: boxOf(group).
    QGroupBox *addGroup(const QString &caption, const QString &name, QBoxLayout *into = nullptr);
    QTabWidget *addTabs(QLayout *into, const QString &name);
    QWidget *addPage(QTabWidget *tabs, const QString &caption, const QString &name);
    static QVBoxLayout *boxOf(QWidget *container);
    QLabel *addLabel(QLayout *into, const QString &text, const QString &name = {});
    QPushButton *addButton(QLayout *into, const QString &caption, const QString &name,
                           std::function<void()> onClick = {});
    QLineEdit *addEdit(QLayout *into, const QString &caption, const QString &name);
    NumberEdit *addNumberEdit(QLayout *into, const QString &caption, const QString &name);
    DateEdit *addDateEdit(QLayout *into, const QString &caption, const QString &name);
    QCheckBox *addCheck(QLayout *into, const QString &caption, const QString &name);
    QComboBox *addCombo(QLayout *into, const QString &caption, const QString &name, const QStringList &items = {});
    RadioGroup *addRadioGroup(QLayout *into, const QString &caption, const QString &name, const QStringList &items);
    QPlainTextEdit *addMemo(QLayout *into, const QString &caption, const QString &name);
    Grid *addGrid(QLayout *into, const QString &name);
    Navigator *addNavigator(QLayout *into, const QString &name);
    // Any widget: named, captioned, added.
    template <typename W>
    W *add(QLayout *into, const QString &caption, const QString &name, W *widget)
    {
        place(into, caption, name, widget);
        return widget;
    }

protected:
    // The life-cycle steps.
    virtual void formShow() {}
    virtual void formActivate(bool first) { Q_UNUSED(first) }
    virtual bool formCanClose() { return true; }
    virtual void formClose() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Guard {
        std::function<bool()> busy;
        QString message;
        MsgKind kind;
    };
    struct Binding {
        int key;
        QPointer<QAbstractButton> button;
        std::function<void()> action;
    };

    bool closeChecksPass();
    // Reads what the focused date box holds; false when it refused the entry.
    bool commitFocusedEntry();
    void prepareControls();
    static bool isReadOnlyBox(const QWidget *w);
    void finishClose(int result);
    void restorePlacement();
    void savePlacement();
    void place(QLayout *into, const QString &caption, const QString &name, QWidget *widget);

    QVBoxLayout *m_root = nullptr;
    QVBoxLayout *m_body = nullptr;
    StatusBar *m_statusBar = nullptr;
    std::vector<Guard> m_guards;
    std::vector<Binding> m_bindings;
    QList<QPointer<QWidget>> m_highlighted;
    QString m_section;
    bool m_keepsPlacement = true;
    bool m_keepsState = false;
    bool m_escapeCloses = true;
    bool m_prepared = false;
    bool m_closing = false;
    bool m_activationPending = false;
    bool m_activatedOnce = false;
    bool m_inActivation = false;
    int m_helpContext = 0;
    help::Book m_helpBook = help::Book::Main;
};

// The screen on top: the form shown last that is still visible (null when none is).
Form *currentForm();
// Raises the activation of the form a widget belongs to.
void raiseActivationOf(QWidget *widget);
// Whether a window with exactly this caption is open (the busy tests of previews and labels).
bool isWindowOpen(const QString &caption);

}  // namespace ui
