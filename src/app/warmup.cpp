#include "app/warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>

#include <memory>
#include <thread>

namespace {
std::unique_ptr<std::thread> s_worker;
} // namespace

void start_warmup()
{
    if (s_worker)
        return;
    s_worker = std::make_unique<std::thread>([] {
        // The bus first: it is needed sooner, and connecting is mostly
        // waiting for the bus daemon's answers.
        (void)QDBusConnection::sessionBus().isConnected();
        // Making the database fills it: fontconfig's set-up and the list of
        // font families, under Qt's font database lock.
        const QFontDatabase database;
        (void)database;
    });
}

void finish_warmup()
{
    if (!s_worker)
        return;
    s_worker->join();
    s_worker.reset();
}
