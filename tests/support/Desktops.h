#pragma once

// Several desktops on one data folder, in one test process: a second connection of the data
// folder stands for the other desktop, and a hook lets it act at the one moment that decides a
// race, just before this desktop's next write transaction begins. Whatever a routine looked at
// before that moment may be stale; only what it checks inside its transaction holds.
//
//     const db::Database other = tvtest::otherDesktop(app);
//     tvtest::JustBeforeNextWrite race(app.database(), [&] { post the same line on `other`; });
//     post the line on app.database();      // must see the other desktop's line
//     QVERIFY(race.ran());

#include "platform/db/Database.h"

#include <functional>

namespace tvtest {

class AppDatabase;

// A connection of its own to the fixture's data folder, as another program would have.
db::Database otherDesktop(AppDatabase &app);

class JustBeforeNextWrite {
public:
    JustBeforeNextWrite(const db::Database &db, std::function<void()> other);
    ~JustBeforeNextWrite();
    JustBeforeNextWrite(const JustBeforeNextWrite &) = delete;
    JustBeforeNextWrite &operator=(const JustBeforeNextWrite &) = delete;

    bool ran() const { return m_ran; }

private:
    db::Database m_db;
    std::function<void()> m_other;
    bool m_ran = false;
};

// A desktop killed at the moment its next unit of work would commit: `look` runs then (to see
// what the files beside the database hold at that moment), and the commit is turned into a
// rollback, as the engine leaves a transaction whose process died before it committed. On
// SQLite the commit itself is refused; on a server the connection's server process ends just
// before the commit is sent, as it does when a desktop dies with its transaction open, so the
// server rolls it back, and the connection is made again for the next unit.
//
//     tvtest::KilledAtCommit kill(app.database(), [&] { textsAtCommit = readTexts(); });
//     deleteInvoice(app.database(), ...);   // fails: nothing committed
//     QVERIFY(kill.ran());
class KilledAtCommit {
public:
    KilledAtCommit(const db::Database &db, std::function<void()> look);
    ~KilledAtCommit();
    KilledAtCommit(const KilledAtCommit &) = delete;
    KilledAtCommit &operator=(const KilledAtCommit &) = delete;

    bool ran() const { return m_ran; }

private:
    static int onCommit(void *self);
    void onServerStatement(const QString &sql);

    db::Database m_db;
    std::function<void()> m_look;
    bool m_ran = false;
    bool m_writing = false;  // on a server: a write transaction of the connection is open
};

}  // namespace tvtest
