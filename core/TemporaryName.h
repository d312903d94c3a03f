// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The hidden files a save writes before they take the target's name:
// ".zettlon-", twelve lower-case hexadecimal digits, ".tmp"; the copy that
// keeps a file's old content while it is written in place; and the folders a
// run has looked through for what interrupted saves left. One rule for the
// platforms' file code, whose names are narrow (Linux) or wide (Windows).

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string_view>

namespace zettlon::platform {

inline constexpr std::string_view kTemporaryPrefix = ".zettlon-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryDigits = 12;

// ".zettlon-kopie-", sixteen lower-case hexadecimal digits that name the
// file, ".txt": never a name of a series, never removed for its age.
inline constexpr std::string_view kCopyPrefix = ".zettlon-kopie-";

template <typename Char>
bool IsTemporaryName(std::basic_string_view<Char> name)
{
    const auto holds = [&name](std::size_t at, std::string_view part) {
        return std::equal(part.begin(), part.end(), name.begin() + at,
                          [](char a, Char b) { return static_cast<Char>(a) == b; });
    };
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !holds(0, kTemporaryPrefix) || !holds(name.size() - kTemporarySuffix.size(), kTemporarySuffix))
        return false;
    const auto digits = name.begin() + kTemporaryPrefix.size();
    return std::all_of(digits, digits + kTemporaryDigits,
                       [](Char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A folder as the file system knows it: the volume, the folder's number there
// and when it was made. A folder removed and made anew may get the old one's
// number, never its time of making. Where the system keeps no such time
// apart, the place: a number made of the folder's path.
struct TFolderIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Number = 0;
    std::int64_t BornSeconds = 0;
    std::int64_t BornFraction = 0;
    std::uint64_t Place = 0;
    auto operator<=>(const TFolderIdentity&) const = default;
};

// True at the first call for a folder in a run, false after that.
inline bool FirstLookInRun(const TFolderIdentity& folder)
{
    static std::mutex guard;
    static std::set<TFolderIdentity> lookedThrough;
    const std::lock_guard<std::mutex> lock(guard);
    return lookedThrough.insert(folder).second;
}

} // namespace zettlon::platform
