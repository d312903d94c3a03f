// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Worker.h"

#include <QPointer>
#include <QThread>

#include <algorithm>

namespace zettlon::auswertung {

TWorker::TWorker(QObject* parent) : QObject(parent)
{
}

TWorker::~TWorker()
{
    for (auto& running : FRunning)
        running.Cancelled->store(true);
    for (auto& running : FRunning) {
        running.Thread->wait();
        delete running.Thread;
    }
}

void TWorker::Run(TJob job)
{
    for (auto& running : FRunning)
        running.Cancelled->store(true);
    const unsigned generation = ++FGeneration;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::function<void()>>();
    FPermille = std::make_shared<std::atomic<int>>(0);
    QThread* thread = QThread::create(
        [job = std::move(job), cancelled, done, permille = FPermille] { *done = job(*cancelled, *permille); });
    FRunning.push_back({thread, cancelled});
    // The thread's end is signalled to this object's thread, where its result is taken.
    connect(thread, &QThread::finished, this, [this, thread, cancelled, done, generation] {
        FRunning.erase(std::remove_if(FRunning.begin(), FRunning.end(),
                                      [thread](const TRunning& r) { return r.Thread == thread; }),
                       FRunning.end());
        // "finished" comes from the thread just before it ends: wait for its
        // end, so that no thread of ours is still ending when the program ends
        // (on Windows the system stops such a thread where it stands).
        thread->wait();
        thread->deleteLater();
        if (generation != FGeneration || cancelled->load())
            return;
        FBusy = false;
        if (*done)
            (*done)();
        emit Ended();
    });
    FBusy = true;
    emit Started();
    thread->start();
}

void TWorker::Cancel()
{
    for (auto& running : FRunning)
        running.Cancelled->store(true);
    ++FGeneration;
    if (FBusy) {
        FBusy = false;
        emit Ended();
    }
}

} // namespace zettlon::auswertung
