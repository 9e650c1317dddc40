#pragma once

// Test classes of one test executable register themselves with TV_TEST_CLASS(Class); the shared
// main runs every one of them (or those named in TV_TEST_CLASS=Name,Name) and fails when any
// case fails. It pins the locale to English (New Zealand); CTest pins the time zone and the
// offscreen platform.

#include <QObject>

#include <functional>
#include <memory>

namespace tvtest {

using Factory = std::function<std::unique_ptr<QObject>()>;
void registerTestClass(const char *name, Factory factory);

template <typename T>
struct Registrar {
    explicit Registrar(const char *name)
    {
        registerTestClass(name, [] { return std::make_unique<T>(); });
    }
};

}  // namespace tvtest

#define TV_TEST_CLASS(Class) static const tvtest::Registrar<Class> tvRegistrar##Class(#Class);

namespace tvtest {

// Another desktop in a process of its own: the test executable started again with
// TV_TEST_DESKTOP=<name> runs the function registered under that name instead of its tests and
// exits with its result (a test that kills a desktop in the middle of a post).
void registerDesktop(const char *name, std::function<int()> desktop);

struct DesktopRegistrar {
    DesktopRegistrar(const char *name, std::function<int()> desktop) { registerDesktop(name, std::move(desktop)); }
};

}  // namespace tvtest

#define TV_TEST_DESKTOP_CONCAT(a, b) a##b
#define TV_TEST_DESKTOP_NAME(line) TV_TEST_DESKTOP_CONCAT(tvDesktop, line)
#define TV_TEST_DESKTOP(name, function) \
    static const tvtest::DesktopRegistrar TV_TEST_DESKTOP_NAME(__LINE__)(#name, function);
