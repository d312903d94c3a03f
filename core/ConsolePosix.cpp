// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Console.h"

#include "FileRead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace zettlon::platform {

// Picks the file descriptor of the stream and works on it directly, keeping no state between
// calls. WriteStream goes round until the view is empty, so empty input succeeds without a system
// call.
bool WriteStream(TStream stream, std::string_view bytes, std::string& reason)
{
    const int fd = stream == TStream::Output ? STDOUT_FILENO : STDERR_FILENO;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), std::min<size_t>(bytes.size(), SSIZE_MAX));
        if (written < 0) {
            // A signal came before any byte went out, so the same bytes are offered again.
            if (errno == EINTR)
                continue;
            reason = ErrorText(errno);
            return false;
        }
        // write may take fewer bytes than offered.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool IsTerminal(TStream stream)
{
    return isatty(stream == TStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

} // namespace zettlon::platform
