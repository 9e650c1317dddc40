#pragma once

// Cases about rights (a folder that cannot be written, a read-only disk) on a test run as root,
// which passes every permission check, and work that must run however a case ends.
//
//     tvtest::asOrdinaryUser([&] { QVERIFY(!copy(into, readOnlyFolder)); });
//     const tvtest::Afterwards restore([&] { QFile::setPermissions(folder, rights); });

#include <functional>

namespace tvtest {

// Runs `work` with the rights of an ordinary user: a test run as root takes the ordinary user's
// ids for this thread alone (the raw system calls, not the library's, which would change every
// thread) and keeps root as the saved id to come back to.
void asOrdinaryUser(const std::function<void()> &work);

// Runs its work when it goes out of scope, however the case ends.
struct Afterwards {
    std::function<void()> work;
    explicit Afterwards(std::function<void()> w) : work(std::move(w)) {}
    ~Afterwards() { work(); }
    Afterwards(const Afterwards &) = delete;
    Afterwards &operator=(const Afterwards &) = delete;
};

}  // namespace tvtest
