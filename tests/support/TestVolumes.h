#pragma once

// Disks for tests, in place of the machine's volumes while it lives: a folder made by the test
// stands for a volume of a given size, whose free space is its size less the files in it, and
// the disk in it can be changed for another (the files of the one taken out are kept aside, as
// on a shelf). Paths outside the test's volumes are measured on the machine.
//
//     tvtest::TestVolumes volumes;
//     volumes.addVolume(stick, 600 * 1024, QStringLiteral("STICK"));
//     script.answer(TLQArchiveForm::replaceDiskText(0, 1), ui::Answer::Ok);   // and meanwhile:
//     volumes.changeDisk(stick, QStringLiteral("disk 0"), QStringLiteral("disk 1"));

#include "platform/files/Volumes.h"

#include <QMap>
#include <QString>

namespace tvtest {

class TestVolumes : public files::VolumeService {
public:
    TestVolumes();
    ~TestVolumes() override;
    TestVolumes(const TestVolumes &) = delete;
    TestVolumes &operator=(const TestVolumes &) = delete;

    // A volume mounted at `root` (made when missing) of `capacity` bytes.
    void addVolume(const QString &root, qint64 capacity, const QString &name = {});
    // A drive with nothing in it: listed, but not ready.
    void setReady(const QString &root, bool ready);
    // Takes the disk out of `root`, keeping its files as the disk `out`, and puts in the disk
    // `in` (a new, empty one the first time its name is used).
    void changeDisk(const QString &root, const QString &out, const QString &in);
    // Where the files of a disk that is out lie.
    QString shelf(const QString &root, const QString &disk) const;
    // The bytes the files in a folder take on a disk (whole blocks of 4 KiB).
    static qint64 bytesIn(const QString &folder);

    QList<files::Volume> volumes() override;
    files::Volume volumeOf(const QString &path) override;

private:
    struct Disk {
        qint64 capacity = 0;
        QString name;
        bool ready = true;
    };
    files::Volume measure(const QString &root, const Disk &disk) const;

    QMap<QString, Disk> m_volumes;
    files::VolumeService *m_previous;
};

}  // namespace tvtest
