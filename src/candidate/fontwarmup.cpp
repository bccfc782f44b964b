#include "candidate/fontwarmup.h"

#include <QFontDatabase>

#include <memory>
#include <thread>

namespace {
std::unique_ptr<std::thread> s_worker;
} // namespace

void start_font_warmup()
{
    if (s_worker)
        return;
    s_worker = std::make_unique<std::thread>([] {
        // Making the database fills it: fontconfig's set-up and the list of
        // font families, under Qt's font database lock.
        const QFontDatabase database;
        (void)database;
    });
}

void finish_font_warmup()
{
    if (!s_worker)
        return;
    s_worker->join();
    s_worker.reset();
}
