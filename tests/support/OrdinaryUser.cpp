/*
 * Switches effective ids around a callback, using QCOMPARE to check each switch.
 */
#include "OrdinaryUser.h"

#include <QTest>

#include <sys/syscall.h>
#include <unistd.h>

namespace tvtest {

void asOrdinaryUser(const std::function<void()> &work)
{
    if (::geteuid() != 0) {
        work();
        return;
    }
    constexpr long nobody = 65534;
    // The group goes first, because without root's user id it could no longer be changed; the way
    // back restores the user first.
    QCOMPARE(::syscall(SYS_setresgid, nobody, nobody, 0L), 0L);
    QCOMPARE(::syscall(SYS_setresuid, nobody, nobody, 0L), 0L);
    work();
    QCOMPARE(::syscall(SYS_setresuid, 0L, 0L, 0L), 0L);
    QCOMPARE(::syscall(SYS_setresgid, 0L, 0L, 0L), 0L);
}

}  // namespace tvtest
