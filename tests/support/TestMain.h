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
