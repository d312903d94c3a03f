// SPDX-FileCopyrightText: 2027 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Content made while it is written: handed over whole and in order, made
// ahead of a slow taker but not far ahead, stopped where the file takes no
// more, and a file that is whole or as it was.

#include "FileContent.h"
#include "FileReplace.h"
#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace zettlon::platform;
using namespace testing_files;

namespace {

using FileContentTest = TempFolderTest;

// Piece i of a content: its own letters, so that a piece out of place shows.
std::string PieceOf(int i, size_t size)
{
    std::string piece(size, static_cast<char>('a' + i % 26));
    if (size > 0)
        piece.front() = static_cast<char>('A' + i % 26);
    return piece;
}

std::string Whole(int count, size_t size)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += PieceOf(i, size);
    return all;
}

// count pieces of size bytes; given counts the pieces handed over.
TContent Pieces(int count, size_t size, std::atomic<int>* given = nullptr)
{
    return [=](const TPiece& piece) {
        for (int i = 0; i < count; ++i) {
            if (given)
                ++*given;
            if (!piece(PieceOf(i, size)))
                return;
        }
    };
}

// What MadeAhead hands over, piece by piece.
std::vector<std::string> Taken(const TContent& content)
{
    std::vector<std::string> taken;
    content([&](std::string_view piece) {
        taken.emplace_back(piece);
        return true;
    });
    return taken;
}

} // namespace

TEST(MadeAheadTest, HandsOverTheSameBytesInPiecesOfItsSize)
{
    struct Case {
        int count;
        size_t size, pieceSize;
    };
    for (const Case c : {Case{0, 10, 64}, Case{1, 0, 64}, Case{1, 10, 4}, Case{1000, 7, 64}, Case{3, 200, 64},
                         Case{10, 64, 64}, Case{5, 1, 1}}) {
        const std::string name =
            std::to_string(c.count) + " x " + std::to_string(c.size) + " in " + std::to_string(c.pieceSize);
        const TContent made = MadeAhead(Pieces(c.count, c.size), c.pieceSize);
        // Asked for twice, as a save may: the same both times.
        for (int round = 0; round < 2; ++round) {
            const auto taken = Taken(made);
            std::string all;
            for (size_t i = 0; i < taken.size(); ++i) {
                all += taken[i];
                EXPECT_FALSE(taken[i].empty()) << name;
                if (i + 1 < taken.size())
                    EXPECT_EQ(taken[i].size(), c.pieceSize) << name << ", piece " << i;
                else
                    EXPECT_LE(taken[i].size(), c.pieceSize) << name;
            }
            EXPECT_EQ(all, Whole(c.count, c.size)) << name;
        }
    }
}

TEST(MadeAheadTest, IsMadeWhileTheTakerWritesButOnlyAFewPiecesAhead)
{
    std::atomic<int> given{0};
    const TContent made = MadeAhead(Pieces(10000, 100, &given), 1000);
    bool first = true;
    int ahead = 0;
    std::string all;
    made([&](std::string_view piece) {
        if (first) {
            first = false;
            // The taker is slow with its first piece: more is made meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (given < 30 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_GE(given, 30) << "nothing was made while the first piece was taken";
            // And then stops, a few pieces ahead, however long the taker takes.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ahead = given;
        }
        all += piece;
        return true;
    });
    // The piece being taken, three in line and one waiting for its place:
    // 50 pieces of 100 bytes.
    EXPECT_LE(ahead, 50);
    EXPECT_EQ(all, Whole(10000, 100));
}

TEST(MadeAheadTest, ATakerThatRefusesStopsTheMaking)
{
    std::atomic<int> given{0};
    int taken = 0;
    MadeAhead(Pieces(100000, 100, &given), 1000)([&](std::string_view) { return ++taken < 2; });
    EXPECT_EQ(taken, 2);
    EXPECT_LE(given, 60) << "the content was made on after the file took no more";
}

TEST(MadeAheadTest, AFailureOnEitherSideReachesTheCaller)
{
    const TContent failing = [](const TPiece& piece) {
        for (int i = 0; i < 50; ++i)
            piece(PieceOf(i, 100));
        throw std::bad_alloc();
    };
    std::string all;
    EXPECT_THROW(MadeAhead(failing, 1000)([&](std::string_view piece) {
                     all += piece;
                     return true;
                 }),
                 std::bad_alloc);
    EXPECT_EQ(all, Whole(50, 100).substr(0, 5000)) << "what was made before the failure still came in order";

    std::atomic<int> given{0};
    EXPECT_THROW(MadeAhead(Pieces(100000, 100, &given),
                           1000)([](std::string_view) -> bool { throw std::runtime_error("Schreibfehler"); }),
                 std::runtime_error);
    EXPECT_LE(given, 60) << "the content was made on after the taker failed";
}

#ifndef _WIN32
TEST(MadeAheadTest, WhereNoThreadCanBeStartedTheContentIsMadeAllTheSame)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Every new thread asks for a stack larger than the machine has.
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t{1} << 42);
        pthread_setattr_default_np(&huge);
        pthread_t probe;
        if (pthread_create(
                &probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
            pthread_join(probe, nullptr);
            _exit(3);
        }
        std::string all;
        try {
            MadeAhead(Pieces(100, 1000), 4096)([&](std::string_view piece) {
                all += piece;
                return true;
            });
        } catch (...) {
            _exit(2);
        }
        _exit(all == Whole(100, 1000) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "this system starts threads with stacks of 4 TiB";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: it failed, 1: the content came otherwise";
}
#endif

TEST_F(FileContentTest, ContentMadeWhileWrittenIsTheWholeFile)
{
    const fs::path target = Folder / "tabelle.csv";
    const std::string expected = Whole(3000, 999);
    std::atomic<int> asked{0};
    const auto pieces = Pieces(3000, 999);
    const TContent made = MadeAhead(
        [&](const TPiece& piece) {
            ++asked;
            pieces(piece);
        },
        64 * 1024);
    for (const bool existed : {false, true}) {
        if (existed)
            Put(target, kOld);
        asked = 0;
        EXPECT_EQ(ReplaceFileDurably(target, made).Result, TReplaceResult::Done);
        EXPECT_EQ(Read(target), expected);
        EXPECT_EQ(asked, 1) << "a file replaced by rename is written as the content is made, once";
        EXPECT_EQ(Entries(Folder), std::set<std::string>{"tabelle.csv"});
    }
    // A second name has the file written in place: the content is made whole first.
    Put(target, kOld);
    fs::create_hard_link(target, Folder / "zweiter Name.csv");
    EXPECT_EQ(ReplaceFileDurably(target, made).Result, TReplaceResult::Done);
    EXPECT_EQ(Read(target), expected);
    EXPECT_EQ(Read(Folder / "zweiter Name.csv"), expected);
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"tabelle.csv", "zweiter Name.csv"}));
}

TEST_F(FileContentTest, ContentThatCannotBeMadeLeavesTheFileAsItWas)
{
    const fs::path target = Folder / "tabelle.csv";
    const TContent failing = [](const TPiece& piece) {
        for (int i = 0; i < 200; ++i)
            piece(PieceOf(i, 1000));
        throw std::bad_alloc();
    };
    for (const bool existed : {false, true}) {
        if (existed)
            Put(target, kOld);
        EXPECT_THROW(ReplaceFileDurably(target, MadeAhead(failing, 4096)), std::bad_alloc);
        EXPECT_EQ(fs::exists(target), existed);
        if (existed) {
            EXPECT_EQ(Read(target), kOld);
        }
        EXPECT_EQ(Entries(Folder), existed ? std::set<std::string>{"tabelle.csv"} : std::set<std::string>{})
            << "no temporary file is left";
    }
}
