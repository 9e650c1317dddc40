#include "BlankDatabase.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace data {

QString agreementFileName() { return QStringLiteral("License.txt"); }

QString agreementText()
{
    return QStringLiteral(
        "Tallyvane licence agreement\n"
        "\n"
        "Please read this agreement before you set up Tallyvane. Ticking \"I agree\" means that you\n"
        "accept it.\n"
        "\n"
        "1. You may install Tallyvane and use it to keep the books of your own businesses, on as\n"
        "   many desktops of those businesses as need it.\n"
        "2. You may not sell, hire out or give away copies of Tallyvane. Copies kept as backups are\n"
        "   allowed.\n"
        "3. Your books are yours. Tallyvane keeps them in the data folder you choose; back that\n"
        "   folder up regularly and keep a copy away from the computer.\n"
        "4. Tallyvane helps you keep your accounts and prepare your GST returns. You remain\n"
        "   responsible for the figures you file: check them, or have your accountant check them.\n"
        "5. Tallyvane is supplied as it is. Corvane Systems is not liable for any loss that comes\n"
        "   from its use, except where the law does not allow this limit.\n");
}

// Written beside the tables by the connection that makes them (on a server, in the same
// transaction as the blank books).
static bool writeAgreement(const db::Database &database, db::Error &error)
{
    QString why;
    if (db::files::read(database, agreementFileName(), &why))
        return true;
    if (!why.isEmpty() || !db::files::write(database, agreementFileName(), agreementText().toUtf8(), &why)) {
        error = {QStringLiteral("The agreement file %1 could not be written: %2")
                     .arg(database.dataFolder() + QLatin1Char('/') + agreementFileName(), why),
                 {}};
        return false;
    }
    return true;
}

QList<std::pair<QString, QVariant>> blankCompanyDefaults()
{
    return {{QStringLiteral("NOMINUTES"), 60}, {QStringLiteral("GSTPERCENT"), 15.0}, {QStringLiteral("GSTPERIOD"), 2}};
}

bool fillBlankDatabase(db::Database &database, db::Error &error)
{
    db::Table control(database, QStringLiteral("LQCNTRL"));
    if (!control.open()) {
        error = control.lastError();
        return false;
    }
    // Every other field keeps its empty value (blank text, 0, no date), except the three that
    // the company's first save refuses at 0: a charged hour of 60 minutes, and New Zealand's
    // GST rate and two-monthly period, ready for when the company registers for GST.
    control.insert();
    control.setValue(QStringLiteral("COYCODE"), 1);
    control.setValue(QStringLiteral("BUSNAME"), QStringLiteral("Name"));
    for (const auto &[field, value] : blankCompanyDefaults())
        control.setValue(field, value);
    if (!control.post()) {
        error = control.lastError();
        control.cancel();
        return false;
    }
    return writeAgreement(database, error);
}

}  // namespace data
