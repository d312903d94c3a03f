// SPDX-FileCopyrightText: 2027 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A file's content made piece by piece while it is written, for files too
// large to be held whole first (a table of a long series).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zettlon::platform {

// Takes one piece of the content; false where it cannot (the disk is full),
// and then no more pieces are made.
using TPiece = std::function<bool(std::string_view)>;

// Hands the whole content to piece, in order. A save may ask for the content
// more than once: it must be the same each time.
using TContent = std::function<void(const TPiece& piece)>;

// The content made on a thread of its own, in pieces of pieceSize bytes (the
// last one shorter), while the thread that asked for it takes the pieces
// made before: making and writing overlap. A few pieces are made ahead at
// most. An exception thrown while making reaches the one who asked. Where no
// thread can be started, the content is made on the thread that takes it.
TContent MadeAhead(TContent content, std::size_t pieceSize = std::size_t{1} << 20);

// What a save writes: bytes at hand, or content made while it is written and
// put together whole only where the save needs all of it at once.
class TSaveContent {
public:
    explicit TSaveContent(std::string_view bytes) : FBytes(bytes), FWhole(true) {}
    explicit TSaveContent(const TContent& content) : FContent(&content) {}
    TSaveContent(const TSaveContent&) = delete;
    TSaveContent& operator=(const TSaveContent&) = delete;

    // Hands the content over piece by piece, as a TContent does.
    void Pieces(const TPiece& piece) const;

    // The whole content, made at the first call.
    std::string_view Whole();

private:
    const TContent* FContent = nullptr;
    std::string_view FBytes;
    std::string FMade;
    bool FWhole = false;
};

} // namespace zettlon::platform
