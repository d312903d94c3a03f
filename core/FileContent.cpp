// SPDX-FileCopyrightText: 2027 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileContent.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zettlon::platform {

namespace {

// Pieces made and not yet taken, at most.
constexpr std::size_t kAhead = 3;

// The pieces between the thread that makes them and the one that takes them.
struct THandOver {
    // Guards all the other fields while both threads run. Changed serves both directions, room in
    // Made and pieces in Made, so each waiter tests its own condition again.
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::string> Made;
    std::vector<std::string> Spare; // taken, to be filled again
    bool Done = false;              // nothing more is made
    bool Stop = false;              // nothing more is taken
    std::exception_ptr Failure;

    // Puts a full piece in line, and gives an empty one to fill next;
    // false where nothing more is taken.
    bool Give(std::string& piece)
    {
        std::unique_lock hold(Lock);
        // Holding the maker back here bounds the memory used when taking is slower than making.
        // Stop ends the wait too, or the maker would hang once the taker has quit.
        Changed.wait(hold, [&] { return Stop || Made.size() < kAhead; });
        if (Stop)
            return false;
        Made.push_back(std::move(piece));
        piece.clear();
        if (!Spare.empty()) {
            piece = std::move(Spare.back());
            Spare.pop_back();
        }
        Changed.notify_all();
        return true;
    }

    // The maker's last step, whether it failed or not; without Done the taker would wait for ever
    // on an empty queue.
    void Finish(std::exception_ptr failure)
    {
        const std::lock_guard hold(Lock);
        Failure = std::move(failure);
        Done = true;
        Changed.notify_all();
    }

    void Refuse()
    {
        const std::lock_guard hold(Lock);
        Stop = true;
        Changed.notify_all();
    }
};

// Runs on the maker's thread and cuts parts of any size into pieces of exactly pieceSize, the last
// perhaps shorter. With a pieceSize of 4, parts of 3 and 6 bytes give pieces of 4, 4 and 1.
// Exceptions are caught because one that leaves a thread's function ends the program.
void MakeInPieces(const TContent& content, std::size_t pieceSize, THandOver& line)
{
    std::exception_ptr failure;
    try {
        std::string piece;
        piece.reserve(pieceSize);
        bool taken = true;
        content([&](std::string_view part) {
            if (!taken)
                return false;
            while (!part.empty()) {
                // A full piece is handed over at once, so room is at least 1 here and the loop
                // moves on.
                const std::size_t room = pieceSize - piece.size();
                piece.append(part.substr(0, room));
                part.remove_prefix(std::min(room, part.size()));
                if (piece.size() == pieceSize) {
                    if (!(taken = line.Give(piece)))
                        return false;
                    piece.reserve(pieceSize);
                }
            }
            return true;
        });
        if (taken && !piece.empty())
            line.Give(piece);
    } catch (...) {
        failure = std::current_exception();
    }
    line.Finish(std::move(failure));
}

} // namespace

TContent MadeAhead(TContent content, std::size_t pieceSize)
{
    // With a size of 0 the loop in MakeInPieces would never shrink its part.
    if (pieceSize == 0)
        pieceSize = 1;
    // Each call has its own line and thread, and joins the thread before returning, so the
    // references given to it stay valid.
    return [content = std::move(content), pieceSize](const TPiece& take) {
        THandOver line;
        std::thread maker;
        try {
            maker = std::thread(MakeInPieces, std::cref(content), pieceSize, std::ref(line));
        } catch (const std::system_error&) {
            // No thread to be had (the system's limit): made where it is taken.
            content(take);
            return;
        }
        std::exception_ptr failure;
        try {
            for (;;) {
                std::string piece;
                {
                    std::unique_lock hold(line.Lock);
                    line.Changed.wait(hold, [&] { return line.Done || !line.Made.empty(); });
                    // Made is tested rather than Done, so pieces queued before Finish are still
                    // taken.
                    if (line.Made.empty())
                        break;
                    piece = std::move(line.Made.front());
                    line.Made.pop_front();
                    line.Changed.notify_all();
                }
                // Called without the lock, so the maker can queue further pieces meanwhile.
                const bool taken = take(piece);
                if (!taken) {
                    line.Refuse();
                    break;
                }
                piece.clear();
                const std::lock_guard hold(line.Lock);
                line.Spare.push_back(std::move(piece));
            }
        } catch (...) {
            failure = std::current_exception();
            // Refuse has to come before join, which would otherwise wait for a maker blocked in
            // Give.
            line.Refuse();
        }
        maker.join();
        if (failure)
            std::rethrow_exception(failure);
        // After the join no lock is needed to read Failure. An exception from take goes first.
        if (line.Failure)
            std::rethrow_exception(line.Failure);
    };
}

void TSaveContent::Pieces(const TPiece& piece) const
{
    if (FWhole)
        piece(FBytes);
    else
        (*FContent)(piece);
}

// The first call on unfinished content runs it and gathers the parts; from then on Pieces hands
// out FBytes as a single piece and the content is not run again.
std::string_view TSaveContent::Whole()
{
    if (!FWhole) {
        (*FContent)([this](std::string_view part) {
            FMade.append(part);
            return true;
        });
        FBytes = FMade;
        FWhole = true;
    }
    return FBytes;
}

} // namespace zettlon::platform
