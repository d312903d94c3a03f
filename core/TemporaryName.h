// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The hidden files a save writes before they take the target's name:
// ".zettlon-", twelve lower-case hexadecimal digits, ".tmp". One rule for the
// platforms' file code, whose names are narrow (Linux) or wide (Windows).

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zettlon::platform {

inline constexpr std::string_view kTemporaryPrefix = ".zettlon-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryDigits = 12;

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

} // namespace zettlon::platform
