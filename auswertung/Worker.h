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

    // Runs job on its own thread, then what it returns on this object's
    // thread, unless Cancel or a newer Run came first. The job may look at its
    // flag to stop early, and tells how far it is in thousandths.
    using TJob = std::function<std::function<void()>(const std::atomic<bool>& cancelled, std::atomic<int>& permille)>;
    void Run(TJob job);
    void Cancel();
    bool Busy() const { return FBusy; }
    // How far the newest job is, in thousandths.
    int Permille() const { return FPermille ? FPermille->load() : 0; }

signals:
    void Started();
    void Ended();

private:
    struct TRunning {
        QThread* Thread;
        std::shared_ptr<std::atomic<bool>> Cancelled;
    };
    std::vector<TRunning> FRunning;
    std::shared_ptr<std::atomic<int>> FPermille;
    unsigned FGeneration = 0;
    bool FBusy = false;
};

} // namespace zettlon::auswertung
