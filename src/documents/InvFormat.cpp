/*
 * Lets the user arrange the letterhead and shows the result on a scale panel before it is saved.
 * The constructor builds the panel and controls and connects them, so that when formShow loads the
 * company and the stored settings, setting a control also updates its labels. Font and logo
 * changes end in layoutPreview, which recomputes the geometry. chosenFormat turns the controls and
 * m_logoLeft back into a settings record, and AcceptBtnClick writes that to the folder formShow
 * read from.
 */
#include "InvFormat.h"

#include "company/CompanyLogo.h"

#include "platform/db/DataFiles.h"

#include <QPixmap>

namespace {

// The radio index and the stored word share this order, and alignmentOf counts on it too: 0 is
// centre, 1 left, 2 right.
const QStringList kPositions{QStringLiteral("Center"), QStringLiteral("Left"), QStringLiteral("Right")};
// Buttons, stored words and left edges run in parallel: index 1 is "Center", "CENTER" and 270
// pixels. Reordering one list means reordering all three. The order differs from kPositions, so
// the two indexes must not be mixed.
const QStringList kLogoButtons{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
const QStringList kLogoWords{QStringLiteral("LEFT"), QStringLiteral("CENTER"), QStringLiteral("RIGHT")};
constexpr int kLogoLefts[] = {5, 270, 510};

// The letterhead band is 190 mm wide and 47.4 mm high; the tops are those of the documents.
constexpr int kPanelWidth = 718;
constexpr int kPanelHeight = 184;
// Leaves 184 - 54 = 130 pixels below this top for the logo, the height loadLogo scales to.
constexpr int kLogoTop = 54;

// Even sizes from 8 to 30, both included. chosenFormat saves a size just when it is one of these,
// so 9 is not accepted.
QStringList sizeEntries()
{
    QStringList entries;
    for (int size = 8; size <= 30; size += 2)
        entries << QString::number(size);
    return entries;
}

// The default branch also takes -1, the index when no position button is chosen, and centres the
// text.
Qt::Alignment alignmentOf(int positionIndex)
{
    switch (positionIndex) {
    case 1:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// The panel becomes the label's parent and so deletes it. Vertical alignment stays at the top, so
// that the text starts exactly where layoutPreview puts the label.
QLabel *previewLabel(QWidget *panel, const QString &name, const QString &text, const QFont &font, Qt::Alignment align)
{
    auto *label = new QLabel(text, panel);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignTop);
    return label;
}

QFont arial(int size, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(size);
    f.setBold(bold);
    return f;
}

}  // namespace

TInvoiceFormatForm::TInvoiceFormatForm(QWidget *parent)
    : ui::Form(parent), CoyTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL"))
{
    setWindowTitle(QStringLiteral("Modify invoice and statement headers."));
    setHelpContext(1720);
    setEscapeCloses(true);  // as Exit: nothing is saved

    PreviewPanel = new QWidget;
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setFixedSize(kPanelWidth, kPanelHeight);
    // A plain widget does not paint its palette's window colour unless this is on, and the white
    // paper would not show.
    PreviewPanel->setAutoFillBackground(true);
    QPalette white = PreviewPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    PreviewPanel->setPalette(white);
    body()->addWidget(PreviewPanel);
    CoyNameLabel = previewLabel(PreviewPanel, QStringLiteral("CoyNameLabel"), QStringLiteral("Company name"), arial(14, true),
                                Qt::AlignHCenter);
    DescLabel = previewLabel(PreviewPanel, QStringLiteral("DescLabel"), QStringLiteral("Company description"),
                             arial(10, true), Qt::AlignHCenter);
    Address1Label = previewLabel(PreviewPanel, QStringLiteral("Address1Label"), QStringLiteral("Address 1"),
                                 arial(10, false), Qt::AlignRight);
    Address2Label = previewLabel(PreviewPanel, QStringLiteral("Address2Label"), QStringLiteral("Address 2"),
                                 arial(10, false), Qt::AlignRight);
    PhoneLabel = previewLabel(PreviewPanel, QStringLiteral("PhoneLabel"), QStringLiteral("Phone_Fax"), arial(10, false),
                              Qt::AlignRight);
    WebLabel = previewLabel(PreviewPanel, QStringLiteral("WebLabel"), QStringLiteral("Web address"), arial(10, false),
                            Qt::AlignRight);
    RuleLabel = previewLabel(PreviewPanel, QStringLiteral("RuleLabel"), QString(88, QLatin1Char('_')), arial(10, false),
                             Qt::AlignRight);
    QPalette grey = RuleLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(160, 160, 164));
    RuleLabel->setPalette(grey);
    LogoImage = new QLabel(PreviewPanel);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));

    auto *groups = addRow();
    CoyName = addTextControls(groups, QStringLiteral("  Company name  "), QStringLiteral("CoyName"),
                              QStringLiteral("  Position  "), true);
    Desc = addTextControls(groups, QStringLiteral("  Company description  "), QStringLiteral("Desc"),
                           QStringLiteral("  Position"), true);
    Addr = addTextControls(groups, QStringLiteral("  Address  "), QStringLiteral("Addr"), QStringLiteral("  Position  "),
                           false);
    LogoPosGroup = addRadioGroup(groups, QStringLiteral("  Logo position  "), QStringLiteral("LogoPosGroup"), kLogoButtons);
    if (auto *box = qobject_cast<QBoxLayout *>(LogoPosGroup->layout()))
        box->addStretch();

    auto *buttons = addRow();
    HelpHint = addLabel(buttons, QStringLiteral("F1 - help"), QStringLiteral("HelpHint"));
    QPalette red = HelpHint->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    HelpHint->setPalette(red);
    QFont bold = HelpHint->font();
    bold.setBold(true);
    HelpHint->setFont(bold);
    buttons->addStretch();
    AcceptBtn = addButton(buttons, QStringLiteral("Accept"), QStringLiteral("AcceptBtn"), [this] { AcceptBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // Needs both the labels and the controls, so it comes after they are made; it comes before
    // formShow so that loaded settings reach the preview through the same signals as a user's
    // clicks. The address controls drive four labels at once.
    connectPreview(CoyName, {CoyNameLabel});
    connectPreview(Desc, {DescLabel});
    connectPreview(Addr, {Address1Label, Address2Label, PhoneLabel, WebLabel});
    // An index outside the three buttons, such as -1 for none, leaves the logo where it is.
    connect(LogoPosGroup, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
        if (index >= 0 && index < 3)
            moveLogo(kLogoLefts[index]);
    });
    layoutPreview();
}

// Builds one column of controls. Without withSize the size pointer stays null, and connectPreview,
// setControls and chosenFormat each test it before use. Object names are made from the given name,
// so "Desc" yields "DescSizeBox".
TInvoiceFormatForm::TextControls TInvoiceFormatForm::addTextControls(QBoxLayout *into, const QString &caption,
                                                                     const QString &name,
                                                                     const QString &positionCaption, bool withSize)
{
    TextControls c;
    c.group = addGroup(caption, name + QStringLiteral("Group"), into);
    QVBoxLayout *box = boxOf(c.group);
    if (withSize) {
        auto *fields = addFields(box);
        c.size = addCombo(fields, QStringLiteral("Size"), name + QStringLiteral("SizeBox"), sizeEntries());
        c.size->setEditable(true);
        // Keeps typed text out of the list; otherwise an entered 9 would become an entry and pass
        // chosenFormat's check.
        c.size->setInsertPolicy(QComboBox::NoInsert);
        c.size->setCurrentIndex(-1);
        // Zero stands for no size chosen, and the documents then keep their own size.
        c.size->setEditText(QStringLiteral("0"));
    }
    c.position = addRadioGroup(box, positionCaption, name + QStringLiteral("PosGroup"), kPositions);
    QGroupBox *style = addGroup(QStringLiteral("  Style  "), name + QStringLiteral("StyleGroup"), box);
    c.bold = addCheck(boxOf(style), QStringLiteral("Bold"), name + QStringLiteral("BoldBox"));
    c.italic = addCheck(boxOf(style), QStringLiteral("Italics"), name + QStringLiteral("ItalicBox"));
    c.underline = addCheck(boxOf(style), QStringLiteral("Underline"), name + QStringLiteral("UnderlineBox"));
    box->addStretch();
    return c;
}

// The lambdas hold copies of the label list and of the control pointers, since both parameters are
// gone when the signals arrive.
void TInvoiceFormatForm::connectPreview(const TextControls &c, const QList<QLabel *> &labels)
{
    connect(c.position, &ui::RadioGroup::itemIndexChanged, this, [labels](int index) {
        for (QLabel *label : labels)
            label->setAlignment(alignmentOf(index) | Qt::AlignTop);
    });
    if (c.size) {
        // Reads the size from the list entry, so an index of -1 has none to give and the fonts
        // stay as they are.
        connect(c.size, &QComboBox::currentIndexChanged, this, [this, labels, combo = c.size](int index) {
            if (index < 0)
                return;
            for (QLabel *label : labels) {
                QFont f = label->font();
                f.setPointSize(combo->itemText(index).toInt());
                label->setFont(f);
            }
            layoutPreview();
        });
    }
    // The three boxes together make the text's style, whichever of them changed.
    const auto applyStyle = [this, labels, c] {
        // Each label's current font is copied and changed, so the size chosen earlier survives a
        // style change.
        for (QLabel *label : labels) {
            QFont f = label->font();
            f.setBold(c.bold->isChecked());
            f.setItalic(c.italic->isChecked());
            f.setUnderline(c.underline->isChecked());
            label->setFont(f);
        }
        layoutPreview();
    };
    for (QCheckBox *box : {c.bold, c.italic, c.underline})
        connect(box, &QCheckBox::toggled, this, applyStyle);
}

// Labels span the full 718 pixels, so alignment alone decides where the text stands. The height
// comes from the size hint, which follows the font; any font change therefore has to be followed
// by this call or larger text is cut.
void TInvoiceFormatForm::layoutPreview()
{
    const auto place = [](QLabel *label, int top) {
        label->setGeometry(0, top, kPanelWidth, label->sizeHint().height());
    };
    place(CoyNameLabel, 0);
    place(DescLabel, 32);
    place(Address1Label, 73);
    place(Address2Label, 96);
    place(PhoneLabel, 119);
    place(WebLabel, 142);
    place(RuleLabel, 160);
    LogoImage->move(m_logoLeft, kLogoTop);
    LogoImage->adjustSize();
    // The labels cover the full width and would otherwise lie over the logo where they overlap.
    LogoImage->raise();
}

// Keeps the left edge in m_logoLeft, from where layoutPreview places the picture and chosenFormat
// saves it.
void TInvoiceFormatForm::moveLogo(int left)
{
    m_logoLeft = left;
    layoutPreview();
}

// Fills the preview first and the controls second. When the company cannot be found, the sample
// texts from the constructor remain and the settings are loaded all the same.
void TInvoiceFormatForm::formShow()
{
    // The lookup by iCoyCode goes through this index, so it is chosen before the table is
    // searched.
    CoyTable.setIndexName(QStringLiteral("COYCODE"));
    if (CoyTable.open() && CoyTable.findKey(iCoyCode)) {
        const auto coy = [this](const char *field) { return CoyTable.str(QLatin1String(field)); };
        CoyNameLabel->setText(coy("BUSNAME"));
        DescLabel->setText(coy("COYDESC"));
        Address1Label->setText(coy("ADDRESS1") + QLatin1Char(' ') + coy("ADDRESS2"));
        Address2Label->setText(coy("ADDRESS3"));
        // Unlike the documents' phone line, no blank after "Fax :".
        QString phone = QStringLiteral("Phone : ") + coy("PHONENO");
        if (!coy("FAXNO").isEmpty())
            phone += QLatin1Char(' ') + QStringLiteral("Fax :") + coy("FAXNO");
        PhoneLabel->setText(phone);
        WebLabel->setText(coy("SIGNAME"));
    }

    const documents::InvoiceFormat format = documents::readInvoiceFormat(CoyTable.database().dataFolder());
    setControls(CoyName, format.coyName);
    setControls(Desc, format.desc);
    setControls(Addr, format.addr);
    // A LogoPos that is not a whole number is passed over: the logo keeps its own place and
    // the other settings still load.
    if (const auto left = format.logoLeft()) {
        // A word not in the list gives -1, so no button is chosen, yet the stored left edge is
        // still used.
        const int button = int(kLogoWords.indexOf(format.logoLoc));
        const QSignalBlocker quiet(LogoPosGroup);  // the file's LogoPos holds, not the button's
        LogoPosGroup->setItemIndex(button);
        moveLogo(*left);
    }
    // The picture changes the size of the logo label, hence the layout after it.
    loadLogo();
    layoutPreview();
}

// Signals are left on here, so each setting that changes a control also restyles the preview.
void TInvoiceFormatForm::setControls(const TextControls &c, const documents::LetterheadText &layout)
{
    c.position->setItemIndex(int(kPositions.indexOf(layout.pos)));
    if (c.size) {
        // A size not in the list selects nothing, which empties the edit field; setting the text
        // afterwards makes the stored number visible. With 14 the entry is selected and the
        // preview font follows.
        c.size->setCurrentIndex(c.size->findText(QString::number(layout.size)));
        c.size->setEditText(QString::number(layout.size));
    }
    // A style word that cannot be read leaves the three boxes as they are.
    if (const auto style = documents::styleOf(layout.style)) {
        c.bold->setChecked(style->bold);
        c.italic->setChecked(style->italic);
        c.underline->setChecked(style->underline);
    }
}

// Two files play a part: the logo bitmap's existence decides whether the logo and its position
// group are shown, while the picture in the preview comes from the path recorded for the company.
void TInvoiceFormatForm::loadLogo()
{
    const bool hasLogo = db::files::exists(company::logoBitmapFile());
    LogoImage->setVisible(hasLogo);
    LogoPosGroup->setVisible(hasLogo);
    if (!hasLogo)
        return;
    const QString recorded = company::recordedLogo(iCoyCode);
    if (recorded.isEmpty())
        return;
    // The recorded picture is a file of the desktop or, for books on a server, one of theirs.
    QPixmap picture;
    if (const std::optional<QByteArray> bytes = db::files::read(recorded))
        picture.loadFromData(*bytes);
    // Covers a file that could not be read as well as one whose bytes are no picture.
    if (picture.isNull()) {
        ui::showMessage(documents::logoNotFoundText(recorded), 1);
        return;
    }
    // The preview keeps inside the band; the documents print the picture at its own size.
    const QSize room(kPanelWidth - 5, kPanelHeight - kLogoTop);
    // The room is 713 by 130 pixels. A picture of 1426 by 200 is halved to 713 by 100, keeping its
    // proportions; one that fits is not enlarged.
    LogoImage->setPixmap(picture.width() > room.width() || picture.height() > room.height()
                             ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : picture);
}

// Reads the controls and changes nothing, so it can be called at any time. A group without a
// chosen button gives an empty word.
documents::InvoiceFormat TInvoiceFormatForm::chosenFormat() const
{
    const auto text = [](const TextControls &c) {
        documents::LetterheadText t;
        const int position = c.position->itemIndex();
        t.pos = position >= 0 ? kPositions.value(position) : QString();
        // Only an entry of the list counts; a typed size that is not one saves 0.
        if (c.size && c.size->findText(c.size->currentText()) >= 0)
            t.size = c.size->currentText().toInt();
        t.style = documents::styleWord({c.bold->isChecked(), c.italic->isChecked(), c.underline->isChecked()});
        return t;
    };
    documents::InvoiceFormat f;
    f.coyName = text(CoyName);
    f.desc = text(Desc);
    f.addr = text(Addr);
    const int logo = LogoPosGroup->itemIndex();
    f.logoLoc = logo >= 0 ? kLogoWords.value(logo) : QString();
    // The saved edge is the one in use, which may come from the file and differ from 5, 270 and
    // 510. An edge of 0 is written as empty.
    f.logoPos = m_logoLeft != 0 ? QString::number(m_logoLeft) : QString();
    return f;
}

void TInvoiceFormatForm::AcceptBtnClick()
{
    QString error;
    if (!documents::writeInvoiceFormat(CoyTable.database().dataFolder(), chosenFormat(), &error))
        ui::error(error);
}
