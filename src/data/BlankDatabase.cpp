#include "BlankDatabase.h"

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

static bool writeAgreement(const QString &folder, db::Error &error)
{
    const QString path = QDir(folder).filePath(agreementFileName());
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(agreementText().toUtf8()) < 0
        || !file.commit()) {
        error = {QStringLiteral("The agreement file %1 could not be written: %2").arg(path, file.errorString()), {}};
        return false;
    }
    return true;
}

bool fillBlankDatabase(db::Database &database, db::Error &error)
{
    db::Table control(database, QStringLiteral("LQCNTRL"));
    if (!control.open()) {
        error = control.lastError();
        return false;
    }
    // Every other field keeps its empty value (blank text, 0, no date).
    control.insert();
    control.setValue(QStringLiteral("COYCODE"), 1);
    control.setValue(QStringLiteral("BUSNAME"), QStringLiteral("Name"));
    if (!control.post()) {
        error = control.lastError();
        control.cancel();
        return false;
    }
    return writeAgreement(database.dataFolder(), error);
}

}  // namespace data
