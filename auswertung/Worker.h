// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Work off the window's thread: a job runs on a thread of its own, its
// result is handed back on the window's thread, and a job that is cancelled
// or overtaken by a newer one hands back nothing.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace zettlon::auswertung {

class TWorker : public QObject {
    Q_OBJECT
public:
    explicit TWorker(QObject* parent = nullptr);
    // Waits for the jobs still running, which are told to stop.
    ~TWorker() override;

    // Runs job on its own thread, then done on this object's thread, unless
    // Cancel or a newer Run came first. The job may look at its flag to stop
    // early.
    using TJob = std::function<std::function<void()>(const std::atomic<bool>& cancelled)>;
    void Run(TJob job);
    void Cancel();
    bool Busy() const { return FBusy; }

signals:
    void Started();
    void Ended();

private:
    struct TRunning {
        QThread* Thread;
        std::shared_ptr<std::atomic<bool>> Cancelled;
    };
    std::vector<TRunning> FRunning;
    unsigned FGeneration = 0;
    bool FBusy = false;
};

} // namespace zettlon::auswertung
